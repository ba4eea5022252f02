#pragma once
// A scene's sound object: the music and ambience from the "sound" entry of a data file (a theme's
// levels file, or menu_sound.json for the menus), the level jingles and the button click, under
// one SoundManager, which starts what its scene plays.

#include <string_view>

namespace Stompvale {

void BuildSceneSound(std::string_view soundFile);

// The menus' file.
inline constexpr std::string_view kMenuSoundFile = "menu_sound.json";

}  // namespace Stompvale
