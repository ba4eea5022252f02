#pragma once
// The music and effects volumes a desktop player sets on the settings page, kept as stored
// settings in whole percent and applied to the game's sound.

namespace Stompvale {

struct SoundSettings {
  static constexpr int kStep = 10;  // percent a tap on - or + moves a volume

  // 0 to 100; 100 when never set, and a stored value out of range is brought into it.
  static int MusicPercent();
  static int EffectsPercent();
  // Moves a volume by `steps` taps, stores it and applies it at once.
  static void StepMusic(int steps);
  static void StepEffects(int steps);
  // The stored volumes onto the sound: each scene that starts applies them.
  static void Apply();
};

}  // namespace Stompvale
