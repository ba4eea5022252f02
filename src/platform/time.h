#pragma once
// The game's clocks: frame time, game time (scaled), real time and the fixed physics step.
// Read by every component; the pause page sets the time scale.

#include <cstdint>

namespace Stompvale {

struct Time {
  static constexpr float kPhysicsStep = 0.02f;

  // Scaled length of this frame; inside a physics step, the step's length.
  static float Delta();
  static float UnscaledDelta();
  static float FixedDelta() { return kPhysicsStep; }
  // Seconds of game time since the engine started; in a physics step, the step's time.
  static double GameTime();
  static double RealTime();
  static float Scale();
  // 0 freezes game time: frame time, physics steps, timed calls and game-time routines stop.
  static void SetScale(float scale);
  static uint64_t FrameCount();
  static bool InPhysicsStep();
};

}  // namespace Stompvale
