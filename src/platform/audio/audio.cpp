// Sources playing clips on the audio clock, the global pause and the ring of recent one-shots.
// Headless keeps only the time; the window's mixer plays what the sources say they are playing.

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/audio_system.h"

namespace Stompvale {
namespace {

AudioSystem* TheAudio() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<AudioSystem>() : nullptr;
}

}  // namespace

void AudioSystem::AddOneShot(OneShot shot) {
  // The ring's slots are reused, so steady play with footsteps every few frames allocates nothing.
  oneShots_[oneShotCount_ % kOneShotRing] = std::move(shot);
  ++oneShotCount_;
}

const OneShot* AudioSystem::RecentOneShot(uint64_t index) const {
  if (index >= oneShotCount_ || oneShotCount_ - index > kOneShotRing) return nullptr;
  return &oneShots_[index % kOneShotRing];
}

void AudioSystem::Frame() {
  // Game time drives sound: a time scale of 0 holds it just like the pause does.
  if (!paused_) micros_ += Engine::Current()->GetClock().frameGameMicros;
}

// ---- AudioSource ----

void AudioSource::Play() {
  // A source that is off can't start, or it would sound the moment it comes back on.
  AudioSystem* audio = TheAudio();
  startedAt_ = clip && audio && IsActiveAndEnabled() ? audio->Now() : -1;
}

void AudioSource::Stop() {
  startedAt_ = -1;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  // Like Play, a source that is off stays silent. A shot fired while the sound is paused is
  // dropped: held back, it would burst out when the sound came back on, long after its moment.
  // One-shots leave the source's own state alone.
  AudioSystem* audio = TheAudio();
  if (!oneShot || !audio || audio->Paused() || !IsActiveAndEnabled()) return;
  audio->AddOneShot(
      {std::move(oneShot), audio->VolumeOf(*this) * volumeScale, pitch, audio->Now()});
}

bool AudioSource::IsPlaying() const {
  if (startedAt_ < 0 || !clip || !IsActiveAndEnabled()) return false;
  if (loop) return true;
  const AudioSystem* audio = TheAudio();
  // Compared as clip seconds, so that a pitch of 0 holds the clip instead of dividing by it.
  return audio && (audio->Now() - startedAt_) * std::fabs(pitch) < clip->length;
}

float AudioSource::PlayedSeconds() const {
  if (!IsPlaying()) return 0;
  const double played = (TheAudio()->Now() - startedAt_) * std::fabs(pitch);
  if (!loop) return float(played);
  return clip->length > 0 ? float(std::fmod(played, double(clip->length))) : 0;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

// ---- AudioListener ----

void AudioListener::SetPaused(bool paused) {
  if (AudioSystem* audio = TheAudio()) audio->SetPaused(paused);
}

bool AudioListener::Paused() {
  const AudioSystem* audio = TheAudio();
  return audio && audio->Paused();
}

void AudioListener::SetVolume(AudioChannel channel, float volume) {
  // A bad value from a settings file must neither silence nor blow up the mix.
  const float safe = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  if (AudioSystem* audio = TheAudio()) audio->SetVolume(channel, safe);
}

float AudioListener::Volume(AudioChannel channel) {
  const AudioSystem* audio = TheAudio();
  return audio ? audio->Volume(channel) : 1;
}

}  // namespace Stompvale
