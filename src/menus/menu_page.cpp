/*
 * Hides the main menu's buttons at creation and slides them in one after another when Open is
 * called. OnCreate must run first, as it records the resting heights that ShowButtons returns the
 * buttons to.
 */
#include "menus/menu_page.h"

#include "platform/tween.h"

namespace Stompvale {

namespace {
constexpr float kFromY = -1000;
constexpr float kSlideSeconds = 0.25f;
constexpr double kIntervalSeconds = 0.1;
constexpr float kOpenDelaySeconds = 0.4f;
}  // namespace

void MenuPage::OnCreate() {
  restY_.clear();
  for (const Ref<GameObject>& button : Buttons) {
    // An empty entry still stores a 0, which keeps restY_ in step with Buttons.
    restY_.push_back(button ? button->Tf().LocalPosition().y : 0);
    if (button) button->SetActive(false);
  }
}

void MenuPage::Open() {
  StartRoutine(ShowButtons(kOpenDelaySeconds));
}

Routine MenuPage::ShowButtons(float delay) {
  co_await WaitSeconds(delay);
  for (std::size_t i = 0; i < Buttons.size(); ++i) {
    GameObject* button = Buttons[i].Get();
    // An empty entry is skipped without using up an interval.
    if (!button) continue;
    // Each flies to where it was laid out, however often the menu is revealed.
    Vector3 at = button->Tf().LocalPosition();
    at.y = i < restY_.size() ? restY_[i] : at.y;
    button->Tf().SetLocalPosition(at);
    Tweens::Cancel(*button);
    Tweens::MoveLocalYFrom(*button, kFromY, kSlideSeconds).SetEase(Ease::BackOut).SetRealTime();
    button->SetActive(true);
    co_await WaitSeconds(kIntervalSeconds);
  }
}

}  // namespace Stompvale
