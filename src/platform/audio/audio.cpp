// Sources playing clips on the audio clock, and the global pause. Headless keeps only the time;
// the window's mixer plays what the sources say they are playing.

#include <cmath>

#include "platform/audio/audio_system.h"

namespace Stompvale {
namespace {

AudioSystem* TheAudio() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<AudioSystem>() : nullptr;
}

}  // namespace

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

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> /*oneShot*/, float /*volumeScale*/) {
  // One-shots leave the source's own state alone, and headless has nothing to mix them into.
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

}  // namespace Stompvale
