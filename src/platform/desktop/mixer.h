#pragma once
// Plays the game's sounds through an SDL audio device: every playing audio source and one-shot,
// mixed from their synthesised clips at their volume and pitch, held while the game's audio is
// paused. Used by the window only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Stompvale {

class Engine;
struct AudioClip;

// One sound being played: a source's clip or a one-shot.
struct MixVoice {
  const AudioClip* clip = nullptr;
  float volume = 1;  // 0 and up; the sum is soft-clipped
  float pitch = 1;   // playing speed, 0 and up: 2 is an octave up and half as long
  bool loop = false;
  double position = 0;  // in the clip's samples
  bool ended = false;   // played to its end; stays silent
};

// Adds the voices, each resampled by its pitch to `rate` samples a second, into `out`
// (interleaved frames of `channels`, overwritten; every channel the same) and moves them on. The
// sum is soft-clipped to -1 to 1. Paused: silence, and the voices keep their places.
void MixVoices(std::span<MixVoice> voices, std::span<float> out, int channels, int rate,
               bool paused);
// Leaves quiet sums alone and bends loud ones smoothly towards -1 or 1.
float SoftClip(float x);

// A sound that plays now, as the main thread sees it once a frame.
struct MixEntry {
  const void* source = nullptr;  // the audio source; null for a one-shot
  uint64_t oneShot = 0;          // the one-shot's number, for one-shots
  double startedAt = 0;          // on the audio clock: a new start is a new voice
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  double seconds = 0;  // into the clip now
};

// The audio thread's voices, carried from one frame's entries to the next so that a sound plays
// on smoothly however the frames fall between the device's buffers. Fixed in size: the audio
// thread never allocates.
class VoiceSet {
 public:
  static constexpr std::size_t kMaxVoices = 96;

  // The entries become the voices (the first kMaxVoices of them). One that was already playing
  // for the same source and start keeps its place; a new one starts where the game says it is.
  // The entries' clips must outlive the next Take.
  void Take(std::span<const MixEntry> entries);
  void Mix(std::span<float> out, int channels, int rate, bool paused) {
    MixVoices(std::span(voices_.data(), count_), out, channels, rate, paused);
  }
  std::span<const MixVoice> Voices() const { return std::span(voices_.data(), count_); }

 private:
  struct Key {
    const void* source = nullptr;
    uint64_t oneShot = 0;
    double startedAt = 0;
    bool operator==(const Key&) const = default;
  };
  std::array<MixVoice, kMaxVoices> voices_{}, taken_{};
  std::array<Key, kMaxVoices> keys_{}, takenKeys_{};
  std::size_t count_ = 0;
};

class Mixer {
 public:
  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Opens the default output device; false with `error` set when there is none (the game then
  // runs silent).
  bool Open(std::string& error);
  // Once a frame on the main thread: hands the audio thread what plays now.
  void Update(Engine& engine);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Stompvale
