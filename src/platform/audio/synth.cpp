// The synthesiser behind the game's sounds: a few waveforms, one envelope that keeps the ends
// silent, and a generator of its own so that making sounds never moves the game's random draws.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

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

double NoteHz(float rootHz, int semitones) {
  return double(AudibleHz(rootHz)) * std::exp2(double(semitones) / 12);
}

// A plucked note of `seconds` into `out`: a hollow square-ish wave that dies away.
void AddPluck(std::span<float> out, double hz, double rate, float gain) {
  const double step = kTwoPi * std::min(hz, rate / 6) / rate;  // its third harmonic stays audible
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / rate;
    const double x = step * double(i);
    const double wave = std::sin(x) + 0.3 * std::sin(3 * x) + 0.15 * std::sin(5 * x);
    out[i] += float(wave * std::exp(-5 * t) * std::min(1.0, t * 200) * gain);
  }
}

// A soft triangle under the bar, fading to half by its end.
void AddBass(std::span<float> out, double hz, double rate, float gain) {
  const double cycles = hz / rate;
  const double n = double(std::max<std::size_t>(out.size(), 1));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double phase = cycles * double(i);
    const double triangle = 4 * std::abs(phase - std::floor(phase + 0.5)) - 1;
    const double fade = (1 - 0.5 * double(i) / n) * std::min(1.0, double(i) / (0.01 * rate));
    out[i] += float(triangle * fade * gain);
  }
}

// A kick: a thump gliding down from 110 Hz.
void AddKick(std::span<float> out, double rate, float gain) {
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / rate;
    out[i] += float(std::sin(phase) * std::exp(-18 * t) * gain);
    phase += kTwoPi * (45 + 65 * std::exp(-30 * t)) / rate;
  }
}

void AddHat(std::span<float> out, NoiseSource& noise, double rate, float gain) {
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] += noise.Next() * float(std::exp(-120 * double(i) / rate)) * gain;
}

// The part of `samples` from `start` seconds for `seconds`, cut at the end.
std::span<float> Slice(std::vector<float>& samples, double rate, double start, double seconds) {
  const std::size_t from = std::min(samples.size(), std::size_t(std::lround(start * rate)));
  const std::size_t count =
      std::min(samples.size() - from, std::size_t(std::lround(seconds * rate)));
  return std::span(samples).subspan(from, count);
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

std::shared_ptr<const AudioClip> Synth::Tune(std::string name, const TuneScore& score) {
  const double beat = 60.0 / std::clamp(double(Finite(score.beatsPerMinute)), 20.0, 400.0);
  const std::size_t beats = score.melody.empty() ? score.bass.size() * 4 : score.melody.size();
  AudioClip clip = Blank(std::move(name), float(double(beats) * beat));
  const double rate = clip.sampleRate;
  NoiseSource noise(clip.name);
  for (std::size_t b = 0; b < beats; ++b) {
    const double at = double(b) * beat;
    if (b < score.melody.size() && score.melody[b] != TuneScore::kRest)
      AddPluck(Slice(clip.samples, rate, at, beat * 2), NoteHz(score.rootHz, score.melody[b]), rate,
               0.35f);
    if (b % 4 == 0 && !score.bass.empty()) {
      const int note = score.bass[(b / 4) % score.bass.size()];
      if (note != TuneScore::kRest)
        AddBass(Slice(clip.samples, rate, at, beat * 4), NoteHz(score.rootHz, note - 12), rate,
                0.3f);
    }
    if (!score.drums) continue;
    if (b % 2 == 0) AddKick(Slice(clip.samples, rate, at, 0.25), rate, 0.5f);
    AddHat(Slice(clip.samples, rate, at + beat / 2, 0.05), noise, rate, 0.08f);
  }
  for (float& sample : clip.samples)
    sample = std::tanh(sample);
  return Finish(std::move(clip), score.volume);
}

std::shared_ptr<const AudioClip> Synth::Ambience(std::string name, float seconds,
                                                 float swellSeconds, float brightness,
                                                 float volume) {
  AudioClip clip = Blank(std::move(name), seconds);
  NoiseSource noise(clip.name);
  const double rate = clip.sampleRate;
  // A one-pole low-pass: its cut-off runs from 80 Hz to 4 kHz with the brightness.
  const double cutoff = 80 * std::pow(50.0, std::clamp(double(Finite(brightness)), 0.0, 1.0));
  const double alpha = 1 - std::exp(-kTwoPi * cutoff / rate);
  const double swell = std::max(double(Finite(swellSeconds, 1)), 0.1);
  // The filter warms up before the clip begins, so it doesn't open with a swell of its own.
  double level = 0;
  for (int i = 0; i < int(rate / 4); ++i)
    level += alpha * (noise.Next() - level);
  const double gain = 1 / std::sqrt(alpha / (2 - alpha));  // back to unit loudness
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    level += alpha * (noise.Next() - level);
    const double t = double(i) / rate;
    const double ebb = 0.55 + 0.45 * std::sin(kTwoPi * t / swell);
    clip.samples[i] = float(std::tanh(level * gain * 0.3 * ebb));
  }
  return Finish(std::move(clip), volume);
}

}  // namespace Stompvale
