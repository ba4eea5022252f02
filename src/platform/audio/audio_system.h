#pragma once
// The audio clock of one engine and the global pause: sources measure how far they have played
// on this clock, which stands still while the game's sound is paused.

#include <cstdint>

#include "platform/audio.h"
#include "platform/runtime.h"

namespace Stompvale {

class AudioSystem : public EngineSystem {
 public:
  // Seconds of audio time since the engine started.
  double Now() const { return double(micros_) / 1e6; }
  bool Paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }

  void Frame() override;

 private:
  int64_t micros_ = 0;  // whole microseconds, so that sums of frames stay exact
  bool paused_ = false;
};

}  // namespace Stompvale
