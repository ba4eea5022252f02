#include "menus/animate_button.h"

#include <algorithm>

#include "platform/tween.h"

namespace Stompvale {

namespace {

// A page's reveal grows its buttons from zero width, and a button's first activation may come
// in the middle of it: a flattened axis takes the size of the others, or 1 when all are flat.
Vector3 Unflattened(Vector3 scale) {
  const float largest = std::max({scale.x, scale.y, scale.z});
  const float fill = largest > 0 ? largest : 1;
  for (float* axis : {&scale.x, &scale.y, &scale.z}) {
    if (*axis == 0) *axis = fill;
  }
  return scale;
}

}  // namespace

// Taken once: each later enabling may find the button mid-reveal or mid-pulse.
void AnimateButton::OnCreate() {
  restingScale_ = Unflattened(Tf().LocalScale());
}

void AnimateButton::OnEnable() {
  // The pulse owns the scale from here; a reveal still running would fight it.
  Tweens::Cancel(Owner());
  Tf().SetLocalScale(restingScale_);
  Tweens::ScaleFrom(Owner(), restingScale_ * kPulseScale, kLegSeconds)
      .SetEase(Ease::Spring)
      .SetPingPong();
}

void AnimateButton::OnDisable() {
  Tweens::Cancel(Owner());
}

}  // namespace Stompvale
