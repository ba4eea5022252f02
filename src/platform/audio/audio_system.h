#pragma once
// The audio clock of one engine, the global pause and the recent one-shots: sources measure how
// far they have played on this clock, which stands still while the game's sound is paused, and
// the window's mixer reads what they play from here.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/audio.h"
#include "platform/runtime.h"

namespace Stompvale {

// A clip played over a source, kept for the mixer.
struct OneShot {
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;      // the source's volume times the shot's own scale
  float pitch = 1;       // the source's pitch when the shot started
  double startedAt = 0;  // on the audio clock
};

class AudioSystem : public EngineSystem {
 public:
  // Enough for every footstep, crash and pick-up that can sound at once; an older shot still
  // sounding when this many newer ones have started is cut off.
  static constexpr std::size_t kOneShotRing = 32;

  // Seconds of audio time since the engine started.
  double Now() const { return double(micros_) / 1e6; }
  bool Paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }
  float Volume(AudioChannel channel) const { return volumes_[std::size_t(channel)]; }
  void SetVolume(AudioChannel channel, float volume) { volumes_[std::size_t(channel)] = volume; }
  // What a source plays at: its own volume on its channel's.
  float VolumeOf(const AudioSource& source) const {
    return source.volume * Volume(source.music ? AudioChannel::Music : AudioChannel::Effects);
  }

  void AddOneShot(OneShot shot);
  // How many one-shots have started on this engine; the mixer reads the recent ones by number.
  uint64_t OneShotCount() const { return oneShotCount_; }
  // The one-shot numbered `index` (from 0, in starting order); null when it hasn't started or
  // newer ones have pushed it out of the ring.
  const OneShot* RecentOneShot(uint64_t index) const;
  // When the source's clip began on the audio clock; negative when it isn't playing. With the
  // source it tells one play of a clip from the next.
  static double StartedAt(const AudioSource& source) { return source.startedAt_; }

  void Frame() override;

 private:
  int64_t micros_ = 0;  // whole microseconds, so that sums of frames stay exact
  bool paused_ = false;
  std::array<float, 2> volumes_{1, 1};  // by channel
  std::array<OneShot, kOneShotRing> oneShots_{};
  uint64_t oneShotCount_ = 0;
};

}  // namespace Stompvale
