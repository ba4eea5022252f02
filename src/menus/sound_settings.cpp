/*
 * Reads and steps both volumes through helpers keyed by setting name, so they share one range and
 * default; a step is stored first, and Apply then reads both back from the settings.
 */
#include "menus/sound_settings.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/settings.h"

namespace Stompvale {

namespace {
constexpr const char* kMusicKey = "MusicVolume";
constexpr const char* kEffectsKey = "EffectsVolume";

int Percent(const char* key) {
  return std::clamp(Settings::GetInt(key, 100), 0, 100);
}

void Step(const char* key, int steps) {
  // Clamped again after the step: 95 and one tap up give 100, not 105.
  Settings::SetInt(key, std::clamp(Percent(key) + steps * SoundSettings::kStep, 0, 100));
  SoundSettings::Apply();
}
}  // namespace

int SoundSettings::MusicPercent() {
  return Percent(kMusicKey);
}

int SoundSettings::EffectsPercent() {
  return Percent(kEffectsKey);
}

void SoundSettings::StepMusic(int steps) {
  Step(kMusicKey, steps);
}

void SoundSettings::StepEffects(int steps) {
  Step(kEffectsKey, steps);
}

void SoundSettings::Apply() {
  // The cast comes before the division, since 70 / 100 in whole numbers would be 0.
  AudioListener::SetVolume(AudioChannel::Music, float(MusicPercent()) / 100);
  AudioListener::SetVolume(AudioChannel::Effects, float(EffectsPercent()) / 100);
}

}  // namespace Stompvale
