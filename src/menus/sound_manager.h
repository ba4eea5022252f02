#pragma once
// The scene's sound: its music and ambience, picked when the scene is made, and the level
// jingles and the button click that game flow asks for by name. Every scene with sound has one.

#include <memory>

#include "platform/audio.h"
#include "platform/engine.h"

namespace Stompvale {

class SoundManager : public Component {
 public:
  static inline SoundManager* Instance = nullptr;

  std::shared_ptr<const AudioClip> MenuBG;
  std::shared_ptr<const AudioClip> SelectionBG;
  std::shared_ptr<const AudioClip> DesertThemeMusic;
  Ref<AudioSource> BGSource;
  Ref<AudioSource> LevelComplete;
  Ref<AudioSource> LevelFail;
  Ref<AudioSource> ButtonSource;
  Ref<AudioSource> CityThemeAmbience;
  Ref<AudioSource> EgyptThemeAmbience;
  Ref<AudioSource> SeaThemeAmbience;

  // Music and ambience stop so the jingle is heard alone.
  void PlayLevelCompleteSound();
  void PlayLevelFailSound();
  void PlayButtonSound();
  // The selected level's theme ambience, and in the desert its music too.
  void SelectAmbience();

  // The scene's music starts here, so the fields must be set before the object is activated.
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void SilenceScene();
};

}  // namespace Stompvale
