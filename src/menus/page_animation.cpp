#include "menus/page_animation.h"

#include "platform/tween.h"

namespace Stompvale {

namespace {
constexpr float kSlideOffsetY = -700;  // where the background sits off screen, below the page
constexpr float kSlideSeconds = 0.5f;
constexpr float kRevealDelaySeconds = 0.4f;
constexpr float kGrowSeconds = 0.25f;
constexpr double kButtonIntervalSeconds = 0.1;
}  // namespace

void PageAnimation::OnCreate() {
  canvas = GetComponent<Canvas>();
  if (BG) bgRest_ = BG->Tf().LocalPosition();
  for (std::size_t i = 0; i < Buttons.size(); ++i)
    RestingScale(i);
  // A page opened before it was ever active is created inside Open, which shows it.
  if (!opening_) Hide();
  HideButtons();
}

void PageAnimation::Open(bool isPausePage) {
  Show();
  // Opening again mid-slide or mid-reveal starts over from the closed layout; otherwise the
  // slide would end where it was caught and the buttons would grow to a partial scale.
  StopMotion();
  HideButtons();
  if (BG) {
    Tweens::MoveLocalYFrom(*BG, kSlideOffsetY, kSlideSeconds).SetEase(Ease::BackOut).SetRealTime();
  }
  if (isPausePage) {
    ShowButtonWithOutDelay();
  } else {
    reveal_ = StartRoutine(ShowButtons(kRevealDelaySeconds));
  }
  IsActive = true;
}

void PageAnimation::Close() {
  if (!IsActive) return;  // closed, or already sliding out
  IsActive = false;
  // No button may pop up on a page that is sliding out, nor, for a page that keeps its object
  // active behind its canvas, once it is closed.
  StopRoutine(reveal_);
  if (!BG) {
    ResetPage();
    return;
  }
  Tweens::Cancel(*BG);
  Tweens::MoveLocalY(*BG, kSlideOffsetY, kSlideSeconds)
      .SetEase(Ease::BackIn)
      .SetRealTime()
      .SetOnComplete([page = Ref<PageAnimation>(this)] {
        if (page) page->ResetPage();
      });
}

void PageAnimation::ShowButtonWithOutDelay() {
  for (const Ref<GameObject>& button : Buttons) {
    if (button) button->SetActive(true);
  }
}

void PageAnimation::ResetPage() {
  HideButtons();
  if (BG) BG->Tf().SetLocalPosition(bgRest_);
  Hide();
}

Routine PageAnimation::ShowButtons(float delay) {
  co_await WaitSeconds(delay);
  for (std::size_t i = 0; i < Buttons.size(); ++i) {
    GameObject* button = Buttons[i].Get();
    if (!button) continue;
    const Vector3 scale = RestingScale(i);
    Tweens::Cancel(*button);
    button->Tf().SetLocalScale(scale);
    Tweens::ScaleFrom(*button, {0, scale.y, scale.z}, kGrowSeconds)
        .SetEase(Ease::BackOut)
        .SetRealTime();
    button->SetActive(true);
    co_await WaitSeconds(kButtonIntervalSeconds);
  }
}

void PageAnimation::Show() {
  opening_ = true;
  if (!canvas) Owner().SetActive(true);
  opening_ = false;
  if (canvas) canvas->SetEnabled(true);
}

void PageAnimation::Hide() {
  if (canvas) {
    canvas->SetEnabled(false);
  } else {
    Owner().SetActive(false);
  }
}

void PageAnimation::HideButtons() {
  for (const Ref<GameObject>& button : Buttons) {
    if (button) button->SetActive(false);
  }
}

void PageAnimation::StopMotion() {
  StopRoutine(reveal_);
  if (BG) {
    Tweens::Cancel(*BG);
    BG->Tf().SetLocalPosition(bgRest_);
  }
  for (std::size_t i = 0; i < Buttons.size(); ++i) {
    if (GameObject* button = Buttons[i].Get()) {
      Tweens::Cancel(*button);
      button->Tf().SetLocalScale(RestingScale(i));
    }
  }
}

Vector3 PageAnimation::RestingScale(std::size_t button) {
  // Buttons added after creation rest at the scale they had when first seen.
  while (buttonScales_.size() <= button) {
    const GameObject* b = Buttons[buttonScales_.size()].Get();
    buttonScales_.push_back(b ? b->Tf().LocalScale() : Vector3::one);
  }
  return buttonScales_[button];
}

}  // namespace Stompvale
