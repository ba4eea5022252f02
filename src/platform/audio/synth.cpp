// The synthesiser behind the game's sounds: a few waveforms, one envelope that keeps the ends
// silent, and a generator of its own so that making sounds never moves the game's random draws.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/audio.h"
#include "platform/log.h"

namespace Stompvale {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr float kAttackSeconds = 0.005f;
constexpr float kDecaySeconds = 0.03f;

// Xorshift, seeded from the clip's name: two noises differ, one noise is the same every run.
class NoiseSource {
 public:
  explicit NoiseSource(std::string_view seedText) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : seedText)
      hash = (hash ^ uint8_t(c)) * 16777619u;
    state_ = hash ? hash : 1;
  }
  // Uniform in [-1, 1].
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(double(state_) / double(UINT32_MAX) * 2 - 1);
  }

 private:
  uint32_t state_;
};

float Finite(float value, float fallback = 0) {
  return std::isfinite(value) ? value : fallback;
}

float AudibleHz(float hz) {
  return std::clamp(Finite(hz), 0.0f, Synth::kSampleRate / 2.0f);
}

AudioClip Blank(std::string name, float seconds) {
  seconds = Finite(seconds);
  if (seconds > Synth::kMaxSeconds) {
    Log::Warn("The sound '{}' asked for {} s; it is cut to {} s", name, seconds,
              Synth::kMaxSeconds);
    seconds = Synth::kMaxSeconds;
  }
  AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = Synth::kSampleRate;
  clip.samples.resize(std::size_t(std::lround(std::max(seconds, 0.0f) * float(clip.sampleRate))));
  clip.length = float(clip.samples.size()) / float(clip.sampleRate);
  return clip;
}

// Fades in and out linearly and scales by the volume; the first and last samples are silent.
std::shared_ptr<const AudioClip> Finish(AudioClip clip, float volume) {
  const std::size_t n = clip.samples.size();
  const float rate = float(clip.sampleRate);
  const float attack = std::max(1.0f, std::min(kAttackSeconds * rate, float(n) / 2));
  const float decay = std::max(1.0f, std::min(kDecaySeconds * rate, float(n) / 2));
  const float gain = std::clamp(Finite(volume), 0.0f, 1.0f);
  for (std::size_t i = 0; i < n; ++i) {
    const float in = float(i) / attack, out = float(n - 1 - i) / decay;
    clip.samples[i] *= gain * std::min({1.0f, in, out});
  }
  return std::make_shared<const AudioClip>(std::move(clip));
}

}  // namespace

std::shared_ptr<const AudioClip> Synth::Tone(std::string name, float hz, float seconds,
                                             float volume) {
  AudioClip clip = Blank(std::move(name), seconds);
  const double step = kTwoPi * AudibleHz(hz) / clip.sampleRate;
  for (std::size_t i = 0; i < clip.samples.size(); ++i)
    clip.samples[i] = float(std::sin(step * double(i)));
  return Finish(std::move(clip), volume);
}

std::shared_ptr<const AudioClip> Synth::Noise(std::string name, float seconds, float volume) {
  AudioClip clip = Blank(std::move(name), seconds);
  NoiseSource noise(clip.name);
  for (float& sample : clip.samples)
    sample = noise.Next();
  return Finish(std::move(clip), volume);
}

std::shared_ptr<const AudioClip> Synth::Roar(std::string name, float seconds, float baseHz) {
  AudioClip clip = Blank(std::move(name), seconds);
  NoiseSource noise(clip.name);
  const float base = AudibleHz(baseHz);
  const double n = double(std::max<std::size_t>(clip.samples.size(), 1));
  double phase = 0;  // in cycles of the fundamental
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    const double t = double(i) / n;  // 0 to 1 through the roar
    // The pitch falls by a third as the breath runs out; a fast flutter gives the rasp.
    const double hz = base * (1.2 - 0.4 * t);
    phase += hz / clip.sampleRate;
    const double saw = 2 * (phase - std::floor(phase)) - 1;
    const double sub = std::sin(kTwoPi * phase * 0.5);
    const double flutter = 0.7 + 0.3 * std::sin(kTwoPi * 18 * double(i) / clip.sampleRate);
    const double swell = std::min(1.0, t * 5) * (1 - 0.5 * t);
    const double voice = (0.5 * saw + 0.4 * sub + 0.3 * noise.Next()) * flutter * swell;
    clip.samples[i] = float(std::tanh(2 * voice));  // a soft clip keeps it loud but in range
  }
  return Finish(std::move(clip), 0.9f);
}

std::shared_ptr<const AudioClip> Synth::Sweep(std::string name, float fromHz, float toHz,
                                              float seconds) {
  AudioClip clip = Blank(std::move(name), seconds);
  const double from = AudibleHz(fromHz), to = AudibleHz(toHz);
  const double n = double(std::max<std::size_t>(clip.samples.size(), 1));
  double phase = 0;  // radians, summed so the glide has no jumps
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    clip.samples[i] = float(std::sin(phase));
    phase += kTwoPi * (from + (to - from) * double(i) / n) / clip.sampleRate;
  }
  return Finish(std::move(clip), 0.8f);
}

}  // namespace Stompvale
