// The sound device's side of the game: a snapshot of what plays, taken once a frame on the main
// thread, and the audio thread mixing it. One mutex guards the hand-over; the audio thread only
// swaps buffers under it and never allocates or frees.

#include "platform/desktop/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/scene.h"

namespace Stompvale {

float SoftClip(float x) {
  // Linear up to the knee, then a tanh that meets it with the same slope, so that quiet sounds
  // are untouched and loud sums round off instead of cracking.
  constexpr float kKnee = 0.5f;
  const float size = std::fabs(x);
  if (size <= kKnee) return x;
  return std::copysign(kKnee + (1 - kKnee) * std::tanh((size - kKnee) / (1 - kKnee)), x);
}

void MixVoices(std::span<MixVoice> voices, std::span<float> out, int channels, int rate,
               bool paused) {
  std::fill(out.begin(), out.end(), 0.0f);
  if (paused || channels < 1 || rate <= 0) return;
  const std::size_t width = std::size_t(channels);
  const std::size_t frames = out.size() / width;
  for (MixVoice& voice : voices) {
    if (voice.ended) continue;
    if (!voice.clip || voice.clip->samples.empty() || voice.clip->sampleRate <= 0) {
      voice.ended = true;
      continue;
    }
    const std::vector<float>& samples = voice.clip->samples;
    const double size = double(samples.size());
    const double step = double(voice.pitch) * voice.clip->sampleRate / rate;
    for (std::size_t frame = 0; frame < frames; ++frame) {
      if (voice.position >= size) {
        if (!voice.loop) {
          voice.ended = true;
          break;
        }
        voice.position = std::fmod(voice.position, size);
      }
      const auto i = std::size_t(voice.position);
      const float t = float(voice.position - double(i));
      // Past the last sample a clip fades into silence, or into its start when it loops.
      const float next = i + 1 < samples.size() ? samples[i + 1] : voice.loop ? samples[0] : 0;
      out[frame * width] += voice.volume * (samples[i] + (next - samples[i]) * t);
      voice.position += step;
    }
  }
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const float sample = SoftClip(out[frame * width]);
    for (std::size_t c = 0; c < width; ++c)
      out[frame * width + c] = sample;
  }
}

void VoiceSet::Take(std::span<const MixEntry> entries) {
  const std::size_t count = std::min(entries.size(), kMaxVoices);
  for (std::size_t n = 0; n < count; ++n) {
    const MixEntry& entry = entries[n];
    const Key key{entry.source, entry.oneShot, entry.startedAt};
    MixVoice& voice = taken_[n];
    const auto* old = std::find(keys_.begin(), keys_.begin() + std::ptrdiff_t(count_), key);
    if (old != keys_.begin() + std::ptrdiff_t(count_)) {
      // The device has played on since the game looked; its place is the truer one.
      voice = voices_[std::size_t(old - keys_.begin())];
    } else {
      voice = MixVoice{};
      const int rate = entry.clip ? entry.clip->sampleRate : 0;
      voice.position = std::max(0.0, entry.seconds * rate);
    }
    voice.clip = entry.clip.get();
    voice.volume = entry.volume;
    voice.pitch = entry.pitch;
    voice.loop = entry.loop;
    takenKeys_[n] = key;
  }
  voices_.swap(taken_);
  keys_.swap(takenKeys_);
  count_ = count;
}

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for a footstep to land on time

// A pitch or volume from game code, made safe to step by.
float NotNegative(float x) {
  return std::isfinite(x) ? std::fabs(x) : 0;
}

}  // namespace

struct Mixer::State {
  SDL_AudioDeviceID device = 0;
  bool audioStarted = false;

  // Main thread only.
  std::vector<AudioSource*> sources;
  std::vector<MixEntry> building;

  // Under `lock`. The buffers only ever trade places, so the clips are let go on the main
  // thread when it refills them, never on the audio thread.
  std::mutex lock;
  std::vector<MixEntry> pending;
  bool fresh = false;
  bool paused = false;

  // Audio thread only.
  std::vector<MixEntry> live;
  VoiceSet voices;

  State() {
    building.reserve(VoiceSet::kMaxVoices);
    pending.reserve(VoiceSet::kMaxVoices);
    live.reserve(VoiceSet::kMaxVoices);
  }

  static void Fill(void* user, Uint8* stream, int bytes) {
    State& state = *static_cast<State*>(user);
    bool paused;
    {
      std::lock_guard<std::mutex> hold(state.lock);
      if (state.fresh) {
        state.live.swap(state.pending);
        state.fresh = false;
        // Under the lock: once it is let go, the main thread may free the clips of the buffer
        // that the voices played from until now.
        state.voices.Take(state.live);
      }
      paused = state.paused;
    }
    state.voices.Mix(
        std::span(reinterpret_cast<float*>(stream), std::size_t(bytes) / sizeof(float)), kChannels,
        kRate, paused);
  }

  void Collect(Engine& engine) {
    constexpr std::size_t kMaxSources = VoiceSet::kMaxVoices - AudioSystem::kOneShotRing;
    building.clear();
    sources.clear();
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
      for (const auto& root : scene->Roots())
        root->GetComponentsInChildren(sources);
    }
    const AudioSystem& audio = engine.System<AudioSystem>();
    for (const AudioSource* source : sources) {
      if (building.size() == kMaxSources) break;
      if (!source->IsPlaying()) continue;
      building.push_back({source, 0, AudioSystem::StartedAt(*source), source->clip,
                          NotNegative(audio.VolumeOf(*source)), NotNegative(source->pitch),
                          source->loop, source->PlayedSeconds()});
    }
    const uint64_t count = audio.OneShotCount();
    const uint64_t first =
        count > AudioSystem::kOneShotRing ? count - AudioSystem::kOneShotRing : 0;
    for (uint64_t n = first; n < count; ++n) {
      const OneShot& shot = *audio.RecentOneShot(n);
      const float pitch = NotNegative(shot.pitch);
      const double seconds = (audio.Now() - shot.startedAt) * pitch;
      if (seconds >= shot.clip->length) continue;  // over; the device has let it go too
      building.push_back({nullptr, n + 1, shot.startedAt, shot.clip, NotNegative(shot.volume),
                          pitch, false, seconds});
    }
  }
};

Mixer::Mixer() : state_(std::make_unique<State>()) {}

Mixer::~Mixer() {
  // Closing waits for the audio thread to leave the callback, so the state outlives its use.
  if (state_->device) SDL_CloseAudioDevice(state_->device);
  if (state_->audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Mixer::Open(std::string& error) {
  if (state_->device) return true;
  if (!state_->audioStarted) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("no audio driver: ") + SDL_GetError();
      return false;
    }
    state_->audioStarted = true;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = &State::Fill;
  want.userdata = state_.get();
  // No changes allowed: SDL converts to whatever the device really takes, so the callback
  // always fills the format it asked for.
  SDL_AudioSpec got{};
  state_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (!state_->device) {
    error = std::string("can't open the audio device: ") + SDL_GetError();
    return false;
  }
  SDL_PauseAudioDevice(state_->device, 0);  // opened paused: start the callback
  return true;
}

void Mixer::Update(Engine& engine) {
  if (!state_->device) return;
  state_->Collect(engine);
  const bool paused = engine.System<AudioSystem>().Paused();
  std::lock_guard<std::mutex> hold(state_->lock);
  // What comes back is either a snapshot the device never took or the one it played until its
  // last callback; either way the next Collect lets its clips go here, on the main thread.
  state_->pending.swap(state_->building);
  state_->fresh = true;
  state_->paused = paused;
}

}  // namespace Stompvale
