#include "bot/hands.h"

#include <algorithm>
#include <cmath>

namespace Stompvale::Bot {
namespace {

// The finger drags in the upper right of the screen, clear of the stick on the left and of the
// HUD's buttons below and in the corner: landing on a control would take it for the stick.
constexpr double kLeft = 700, kRight = 1150, kTop = 120, kBottom = 330;
constexpr int kFinger = 1;

}  // namespace

void Hands::Hold(const std::string& key, bool down) {
  if (down == held_.contains(key)) return;
  if (down) {
    held_.insert(key);
    Step({{"hold", key}});
  } else {
    held_.erase(key);
    Step({{"release", key}});
  }
}

void Hands::Push(double forward) {
  const double value = std::clamp(forward, -1.0, 1.0);
  if (value == push_) return;
  push_ = value;
  Step({{"axis", "Vertical"}, {"value", value}});
}

void Hands::Drag(double degrees, double aimPixels) {
  const double turn = std::clamp(degrees, -kTurnPerFrame, kTurnPerFrame);
  if (std::fabs(turn) < 0.5 && aimPixels == 0) return;
  if (!finger_) {
    // A finger's first frame lands it and carries no move.
    finger_ = Finger{(kLeft + kRight) / 2, (kTop + kBottom) / 2};
  } else {
    const Finger to{finger_->x + turn * kPixelsPerDegree, finger_->y + aimPixels};
    if (to.x < kLeft || to.x > kRight || to.y < kTop || to.y > kBottom) return Lift();
    finger_ = to;
  }
  Step({{"touch", kFinger}, {"x", finger_->x}, {"y", finger_->y}});
}

void Hands::Lift() {
  if (!finger_) return;
  finger_.reset();
  Step({{"lift", kFinger}});
}

void Hands::Tap(const std::string& button) {
  Step({{"click", button}});
}

void Hands::TapKey(const std::string& key) {
  if (held_.contains(key)) return;
  Hold(key, true);
  tapped_.insert(key);
}

void Hands::EndTaps() {
  for (const std::string& key : std::exchange(tapped_, {}))
    Hold(key, false);
}

void Hands::LetGo() {
  for (const std::string& key : std::set<std::string>(held_))
    Hold(key, false);
  tapped_.clear();
  Push(0);
  Lift();
}

}  // namespace Stompvale::Bot
