// The keys' and the gamepad's focus: which button it is on, moving it by direction, clicking it
// and going back.

#include <climits>
#include <cmath>
#include <exception>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui/ui_system.h"

namespace Stompvale {
namespace {

using UiParts::TheUi;

// The stick moves the focus once when pushed past the first mark, and again only after it has
// come back inside the second.
constexpr float kStickPush = 0.5f, kStickRest = 0.3f;
// A button sideways of the direction counts this much more than one straight ahead.
constexpr float kAcrossWeight = 2;

Vector2 CenterOf(const Button& button) {
  const UiRect* rect = button.GetComponent<UiRect>();
  return rect ? rect->CanvasBounds().Center() : Vector2::zero;
}

bool OnCanvas(const Button& button, const Canvas& canvas) {
  return UiParts::OuterCanvas(button) == &canvas;
}

// The direction the arrows, the d-pad or a fresh push of the stick ask for this frame, y up.
Vector2 AskedDirection(UiSystem& ui) {
  struct Way {
    Key key;
    GamepadButton pad;
    Vector2 direction;
  };
  static constexpr Way kWays[] = {{Key::Up, GamepadButton::Up, {0, 1}},
                                  {Key::Down, GamepadButton::Down, {0, -1}},
                                  {Key::Left, GamepadButton::Left, {-1, 0}},
                                  {Key::Right, GamepadButton::Right, {1, 0}}};
  for (const Way& way : kWays) {
    if (Input::GetKeyDown(way.key) || Input::GetPadButtonDown(way.pad)) return way.direction;
  }
  const Vector2 stick = Input::PadStick();
  const float push = std::max(std::fabs(stick.x), std::fabs(stick.y));
  if (push < kStickRest) ui.stickPushed = false;
  if (ui.stickPushed || push < kStickPush) return Vector2::zero;
  ui.stickPushed = true;
  if (std::fabs(stick.x) >= std::fabs(stick.y)) return {stick.x > 0 ? 1.0f : -1.0f, 0};
  return {0, stick.y > 0 ? 1.0f : -1.0f};
}

// The page that says where the focus starts and what going back does on the canvas.
FocusPage* PageOf(const UiSystem& ui, const Canvas& canvas) {
  FocusPage* page = nullptr;
  for (const Ref<FocusPage>& ref : ui.focusPages) {
    FocusPage* candidate = ref.Get();
    if (candidate && Ui::IsShown(*candidate) && UiParts::OuterCanvas(*candidate) == &canvas)
      page = candidate;
  }
  return page;
}

Button* StartOf(const UiSystem& ui, const Canvas& canvas) {
  if (const FocusPage* page = PageOf(ui, canvas)) {
    Button* first = page->first.Get();
    if (first && first->IsClickable() && OnCanvas(*first, canvas)) return first;
  }
  // The top left one: reading order.
  Button* best = nullptr;
  Vector2 bestAt;
  for (const Ref<Button>& ref : ui.buttons) {
    Button* button = ref.Get();
    if (!button || !button->IsClickable() || !OnCanvas(*button, canvas)) continue;
    const Vector2 at = CenterOf(*button);
    if (!best || at.y > bestAt.y + 1 || (std::fabs(at.y - bestAt.y) <= 1 && at.x < bestAt.x)) {
      best = button;
      bestAt = at;
    }
  }
  return best;
}

// The nearest clickable button of the canvas beyond `from` in the direction.
Button* NextFrom(const UiSystem& ui, const Button& from, const Canvas& canvas, Vector2 direction) {
  const Vector2 origin = CenterOf(from);
  Button* best = nullptr;
  float bestScore = 0;
  for (const Ref<Button>& ref : ui.buttons) {
    Button* button = ref.Get();
    if (!button || button == &from || !button->IsClickable() || !OnCanvas(*button, canvas))
      continue;
    const Vector2 offset = CenterOf(*button) - origin;
    const float ahead = Vector2::Dot(offset, direction);
    if (ahead < 1) continue;
    const float across = std::fabs(offset.x * direction.y - offset.y * direction.x);
    const float score = ahead + kAcrossWeight * across;
    if (!best || score < bestScore) {
      best = button;
      bestScore = score;
    }
  }
  return best;
}

void GoBack(const UiSystem& ui, const Canvas& canvas) {
  const FocusPage* page = PageOf(ui, canvas);
  if (!page) return;
  if (Button* back = page->back.Get()) {
    back->Click();
    return;
  }
  if (!page->onBack) return;
  // A copy, since going back may close the page and destroy it.
  const std::function<void()> onBack = page->onBack;
  try {
    onBack();
  } catch (const std::exception& e) {
    Log::Error("Going back from '{}' failed: {}", page->Owner().Path(), e.what());
  }
}

}  // namespace

void UiSystem::BeginFrame(double /*realSeconds*/) {
  const Vector2 direction = AskedDirection(*this);
  const bool confirm = Input::GetKeyDown(Key::Return) || Input::GetPadButtonDown(GamepadButton::A);
  const bool press = confirm || Input::GetKeyDown(Key::Space);
  const bool back = Input::GetKeyDown(Key::Escape) || Input::GetPadButtonDown(GamepadButton::B);
  const Canvas* canvas = Ui::NavigationCanvas();
  // A page opened over the focused button takes the keys: the focus doesn't stay behind it.
  Button* current = Ui::FocusedButton();
  if (current && (!canvas || !OnCanvas(*current, *canvas))) {
    focused = nullptr;
    current = nullptr;
  }
  if (!canvas) return;
  if (back) {
    GoBack(*this, *canvas);
  } else if (!current) {
    // The first key shows where the focus is; it moves or clicks from the next. Space, which is
    // also the jump, only clicks a focus already shown.
    if (confirm || direction != Vector2::zero) Ui::Focus(StartOf(*this, *canvas));
  } else if (press) {
    current->Click();
  } else if (direction != Vector2::zero) {
    if (Button* next = NextFrom(*this, *current, *canvas, direction)) Ui::Focus(next);
  }
}

Button* Ui::FocusedButton() {
  UiSystem* ui = TheUi();
  if (!ui) return nullptr;
  Button* button = ui->focused.Get();
  if (button && !button->IsClickable()) ui->focused = nullptr;
  return ui->focused.Get();
}

void Ui::Focus(Button* button) {
  UiSystem* ui = TheUi();
  if (!ui) return;
  ui->focused = button && button->IsClickable() ? button : nullptr;
  if (!ui->focused) return;
  for (GameObject* o = button->Owner().Parent(); o; o = o->Parent()) {
    if (ScrollView* strip = o->GetComponent<ScrollView>(); strip && strip->Enabled())
      strip->Show(button->Owner());
  }
}

const Canvas* Ui::NavigationCanvas() {
  const UiSystem* ui = TheUi();
  if (!ui) return nullptr;
  const Canvas* best = nullptr;
  for (const Ref<Button>& ref : ui->buttons) {
    const Button* button = ref.Get();
    if (!button || !button->IsClickable()) continue;
    const Canvas* canvas = UiParts::OuterCanvas(*button);
    if (!canvas || !canvas->navigable) continue;
    // Of one order, the canvas of the button enabled last, which a tap takes first too.
    if (!best || canvas->sortingOrder >= best->sortingOrder) best = canvas;
  }
  return best;
}

}  // namespace Stompvale
