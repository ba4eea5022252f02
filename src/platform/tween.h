#pragma once
// Tweens: an object's local position (or one axis of it) or its scale moved over a time along an
// easing curve. Pages slide and reveal buttons with them, the clock slides in, the help arrow
// swings.

#include <cstdint>
#include <functional>

#include "platform/engine.h"
#include "platform/math.h"

namespace Stompvale {

enum class Ease : uint8_t {
  Linear,
  BackIn,   // pulls back a little before it goes
  BackOut,  // overshoots a little and settles
  Spring,   // overshoots and rings out
};

// The value of the curve at t in [0, 1]: 0 at 0 and 1 at 1 for every curve.
float Evaluate(Ease ease, float t);

// A running tween, for setting its options right after it is made. Reads as empty once the tween
// has finished or been cancelled; the setters then do nothing.
class TweenRef {
 public:
  TweenRef() = default;
  TweenRef(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}

  TweenRef& SetEase(Ease ease);
  // Back and forth between the start and the end without end; it never completes.
  TweenRef& SetPingPong();
  // Runs on real time, so it keeps moving while the game's time scale is 0.
  TweenRef& SetRealTime(bool realTime = true);
  // Called once the end is reached and set; not called when the tween is cancelled.
  TweenRef& SetOnComplete(std::function<void()> onComplete);

  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// Every tween starts at once: a "from" tween puts the object at its start value in the call
// itself. It advances with each frame's time from the next frame on (game time unless set to
// real time), runs whether or not its object is active, and is dropped with its object.
struct Tweens {
  static TweenRef MoveLocal(GameObject& object, Vector3 to, float seconds);
  static TweenRef MoveLocalX(GameObject& object, float to, float seconds);
  static TweenRef MoveLocalY(GameObject& object, float to, float seconds);
  // From the given value to where the object is now.
  static TweenRef MoveLocalFrom(GameObject& object, Vector3 from, float seconds);
  static TweenRef MoveLocalXFrom(GameObject& object, float from, float seconds);
  static TweenRef MoveLocalYFrom(GameObject& object, float from, float seconds);
  static TweenRef ScaleTo(GameObject& object, Vector3 to, float seconds);
  // From the given scale to the object's scale now; ScaleFromZero starts at (0, 0, 0).
  static TweenRef ScaleFrom(GameObject& object, Vector3 from, float seconds);
  static TweenRef ScaleFromZero(GameObject& object, float seconds);

  // Stops every tween on the object where it stands, without completion callbacks.
  static void Cancel(GameObject& object);
  static bool IsTweening(const GameObject& object);
};

}  // namespace Stompvale
