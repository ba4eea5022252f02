#pragma once
// The scene's sounds that game flow asks for by name: the level jingles and the button click.
// Each level scene carries one; the music of the scenes comes with the sound pass.

#include "platform/audio.h"
#include "platform/engine.h"

namespace Stompvale {

class SoundManager : public Component {
 public:
  static inline SoundManager* Instance = nullptr;

  Ref<AudioSource> LevelComplete;
  Ref<AudioSource> LevelFail;
  Ref<AudioSource> ButtonSource;

  void PlayLevelCompleteSound() { Play(LevelComplete); }
  void PlayLevelFailSound() { Play(LevelFail); }
  void PlayButtonSound() { Play(ButtonSource); }

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

 private:
  static void Play(const Ref<AudioSource>& source) {
    if (source) source->Play();
  }
};

}  // namespace Stompvale
