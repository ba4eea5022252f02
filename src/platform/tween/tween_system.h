#pragma once
// The running tweens of one engine, in reusable slots checked by generation, advanced once a
// frame. Reached by the Tweens operations and TweenRef through Engine::System.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/runtime.h"
#include "platform/tween.h"

namespace Stompvale {

enum class TweenProperty : uint8_t { Position, PositionX, PositionY, Scale };

struct Tween {
  Ref<GameObject> target;
  TweenProperty property = TweenProperty::Position;
  Vector3 from, to;  // axis tweens keep their values in x
  int64_t durationMicros = 0;
  int64_t elapsedMicros = 0;
  uint64_t madeInFrame = 0;  // it first advances in the frame after this one
  std::function<void()> onComplete;
  uint32_t generation = 1;
  Ease ease = Ease::Linear;
  bool running = false;
  bool pingPong = false;
  bool realTime = false;
};

class TweenSystem : public EngineSystem {
 public:
  TweenRef Start(GameObject& object, TweenProperty property, Vector3 from, Vector3 to,
                 float seconds);
  // The running tween behind a reference, or null once it has finished or been cancelled.
  Tween* Find(uint32_t slot, uint32_t generation);
  void Cancel(const GameObject& object);
  bool IsTweening(const GameObject& object) const;

  void Frame() override;

 private:
  void Release(std::size_t slot);

  std::vector<Tween> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace Stompvale
