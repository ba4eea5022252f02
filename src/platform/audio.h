#pragma once
// Sound as the game sees it: clips and the synthesiser that makes them, sources that play them,
// and the global pause that the sound switch and the pause page use. The window mixes what the
// sources play; headless only keeps time.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace Stompvale {

// A sound, made once and shared by the sources that play it.
struct AudioClip {
  std::string name;
  float length = 1;  // seconds at pitch 1; samples.size() / sampleRate when there are any
  std::vector<float> samples{};  // mono, -1 to 1
  int sampleRate = 22050;        // samples per second
};

// A short tune that loops: a melody of one note a beat over one bass note a bar, with a kick on
// the first and third beats of a bar and a hat between the beats.
struct TuneScore {
  static constexpr int kRest = -100;  // a melody or bass entry that is silent

  float beatsPerMinute = 110;
  float rootHz = 220;       // the key: melody and bass notes are semitones from it
  std::vector<int> melody;  // one entry a beat; the tune lasts as many beats as this has
  std::vector<int> bass;    // one entry a bar of four beats, played an octave down, repeated
  bool drums = true;
  float volume = 0.5f;
};

// The game's sounds, made from numbers at start-up. Each fades in and out over a few milliseconds
// so that it starts and ends in silence, and the same arguments always give the same samples.
// Frequencies are kept below half the sample rate; volumes are 0 to 1; a length that is not
// positive gives an empty clip, and one longer than kMaxSeconds is cut to it.
struct Synth {
  static constexpr int kSampleRate = 22050;
  static constexpr float kMaxSeconds = 60;

  static std::shared_ptr<const AudioClip> Tone(std::string name, float hz, float seconds,
                                               float volume = 1);
  // White noise from a generator seeded by the name: footsteps, crashes, blasts.
  static std::shared_ptr<const AudioClip> Noise(std::string name, float seconds, float volume = 1);
  // A growl around baseHz that swells and falls in pitch: the dinosaurs' voices.
  static std::shared_ptr<const AudioClip> Roar(std::string name, float seconds, float baseHz = 90);
  // A tone gliding from one frequency to another: jingles and pick-ups.
  static std::shared_ptr<const AudioClip> Sweep(std::string name, float fromHz, float toHz,
                                                float seconds);
  // A looping tune: the scenes' music.
  static std::shared_ptr<const AudioClip> Tune(std::string name, const TuneScore& score);
  // Noise through a soft filter that swells and ebbs every `swellSeconds`: wind over sand, surf,
  // the hum of a city. `brightness` from 0 (a low rumble) to 1 (a hiss). Loops without a seam
  // when `seconds` is a whole number of swells.
  static std::shared_ptr<const AudioClip> Ambience(std::string name, float seconds,
                                                   float swellSeconds, float brightness,
                                                   float volume = 1);
};

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;  // starts playing when the object is first enabled
  float volume = 1;
  float pitch = 1;
  bool music = false;  // on the music channel; otherwise on the effects channel

  // Starts the clip from its beginning (again, if it was playing).
  void Play();
  void Stop();
  // A clip played over whatever the source plays; it doesn't change the source's own state.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
  // Playing until the clip's length, divided by the pitch, has passed in game time (a looping
  // source until stopped). The global pause holds the time; stopping or disabling ends it.
  bool IsPlaying() const;
  // Seconds into the clip; 0 when not playing.
  float PlayedSeconds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  double startedAt_ = -1;  // audio time at which the clip began; negative: not playing
};

enum class AudioChannel : unsigned char { Effects, Music };

struct AudioListener {
  // Pauses or resumes every sound of the game at once.
  static void SetPaused(bool paused);
  static bool Paused();
  // Every source on the channel plays at its own volume times this, 0 to 1 (1 at the start).
  static void SetVolume(AudioChannel channel, float volume);
  static float Volume(AudioChannel channel);
};

}  // namespace Stompvale
