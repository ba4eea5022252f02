#pragma once
// A level scene's sound object: the theme's music and ambience from the "sound" entry of its
// levels file, the level jingles and the button click, under one SoundManager.

#include <string_view>

namespace Stompvale {

void BuildLevelSound(std::string_view levelsFile);

}  // namespace Stompvale
