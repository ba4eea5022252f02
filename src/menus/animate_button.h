#pragma once
// A button that pulses while it is shown: from a little larger than its resting size down to it
// and back, without end. Menu and page buttons that call for a tap carry one.

#include "platform/engine.h"
#include "platform/math.h"

namespace Stompvale {

class AnimateButton : public Component {
 public:
  static constexpr float kPulseScale = 1.15f;
  static constexpr float kLegSeconds = 0.75f;

  Vector3 RestingScale() const { return restingScale_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 restingScale_ = Vector3::one;
};

}  // namespace Stompvale
