#pragma once
// Sound as the game sees it: clips, sources that play them, and the global pause that the sound
// switch and the pause page use. The window mixes what the sources play; headless only keeps time.

#include <memory>
#include <string>

#include "platform/engine.h"

namespace Stompvale {

// A sound, made once and shared by the sources that play it.
struct AudioClip {
  std::string name;
  float length = 1;  // seconds at pitch 1
};

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;  // starts playing when the object is first enabled
  float volume = 1;
  float pitch = 1;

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

struct AudioListener {
  // Pauses or resumes every sound of the game at once.
  static void SetPaused(bool paused);
  static bool Paused();
};

}  // namespace Stompvale
