// The virtual axes and buttons of one engine, and the HUD stick that writes them from a finger or
// the keyboard.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/key_bindings.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace Stompvale {
namespace {

constexpr std::array<std::string_view, 2> kAxes = {"Horizontal", "Vertical"};
constexpr std::array<std::string_view, 1> kButtons = {"Jump"};

class VirtualInputState : public EngineSystem {
 public:
  std::array<float, kAxes.size()> axes{};
  std::array<bool, kButtons.size()> buttons{};
  // Went down since the previous physics step: a press that is over before any step ran is
  // still seen by the next one.
  std::array<bool, kButtons.size()> pressedForStep{};

  void AfterPhysicsStep() override { pressedForStep.fill(false); }
  void EndFrame() override {
    // A press on the pause page is the page's, not the dinosaur's once play resumes.
    if (Time::Scale() == 0) pressedForStep.fill(false);
  }
};

VirtualInputState* State() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<VirtualInputState>() : nullptr;
}

template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : int(it - names.begin());
}

bool Lifted(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

// ---- VirtualInput ----

float VirtualInput::GetAxis(std::string_view name) {
  const VirtualInputState* state = State();
  const int i = IndexOf(kAxes, name);
  return state && i >= 0 ? state->axes[std::size_t(i)] : 0;
}

void VirtualInput::SetAxis(std::string_view name, float value) {
  VirtualInputState* state = State();
  const int i = IndexOf(kAxes, name);
  if (state && i >= 0)
    state->axes[std::size_t(i)] = std::isnan(value) ? 0 : std::clamp(value, -1.0f, 1.0f);
}

bool VirtualInput::GetButton(std::string_view name) {
  const VirtualInputState* state = State();
  const int i = IndexOf(kButtons, name);
  if (!state || i < 0) return false;
  const std::size_t b = std::size_t(i);
  return state->buttons[b] || (Time::InPhysicsStep() && state->pressedForStep[b]);
}

void VirtualInput::SetButton(std::string_view name, bool down) {
  VirtualInputState* state = State();
  const int i = IndexOf(kButtons, name);
  if (!state || i < 0) return;
  const std::size_t b = std::size_t(i);
  if (down && !state->buttons[b]) state->pressedForStep[b] = true;
  state->buttons[b] = down;
}

std::span<const std::string_view> VirtualInput::AxisNames() {
  return kAxes;
}

std::span<const std::string_view> VirtualInput::ButtonNames() {
  return kButtons;
}

// ---- Joystick ----

void Joystick::OnFrame() {
  // A stick under a hidden canvas is as good as gone: the tutorial hides it to stop the walk.
  if (!Ui::IsShown(*this)) {
    if (fingerId_ >= 0 || keysHeld_) Release();
    return;
  }
  if (fingerId_ < 0) TakeFinger();
  if (fingerId_ >= 0) {
    FollowFinger();
  } else {
    FollowKeys();
  }
}

void Joystick::OnDisable() {
  // A hidden stick lets go: the dinosaur must not keep walking from a stick nobody can see.
  if (fingerId_ >= 0 || keysHeld_) Release();
}

void Joystick::TakeFinger() {
  const UiRect* rect = GetComponent<UiRect>();
  if (!rect) return;
  const UiBounds bounds = rect->CanvasBounds();
  for (int i = 0; i < Input::TouchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    if (touch.phase == TouchPhase::Began && bounds.Contains(Ui::ScreenToCanvas(touch.position))) {
      fingerId_ = touch.fingerId;
      keysHeld_ = false;
      return;
    }
  }
}

void Joystick::FollowFinger() {
  const UiRect* rect = GetComponent<UiRect>();
  // The first touch of the finger is the one that took the stick: after a lift and a new landing
  // in one frame, the lift comes first.
  for (int i = 0; rect && i < Input::TouchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    if (touch.fingerId != fingerId_) continue;
    if (Lifted(touch.phase)) break;
    MoveKnob(Ui::ScreenToCanvas(touch.position) - rect->CanvasBounds().Center());
    return;
  }
  Release();
}

void Joystick::FollowKeys() {
  const bool up = KeyBindings::Held(KeyAction::Forward) || Input::GetKey(Key::Up);
  const bool down = KeyBindings::Held(KeyAction::Back) || Input::GetKey(Key::Down);
  if (up || down) {
    keysHeld_ = true;
    MoveKnob({0, (float(up) - float(down)) * std::max(radius, 1.0f)});
  } else if (keysHeld_) {
    // Only the end of a key press lets go, so axes set by someone else stay as they were.
    Release();
  }
}

void Joystick::MoveKnob(Vector2 canvasOffset) {
  const float reach = std::max(radius, 1.0f);
  const Vector2 offset = Vector2::ClampMagnitude(canvasOffset, reach);
  VirtualInput::SetAxis("Horizontal", offset.x / reach);
  VirtualInput::SetAxis("Vertical", offset.y / reach);
  GameObject* knobObject = knob.Get();
  if (!knobObject) return;
  // The knob sits in the stick's frame, which the stick's own scale and its parents' stretch.
  Vector2 scale = Vector2::one;
  if (const UiRect* rect = GetComponent<UiRect>()) {
    const Vector2 shown = rect->CanvasBounds().Size();
    if (rect->size.x != 0 && shown.x != 0) scale.x = shown.x / std::fabs(rect->size.x);
    if (rect->size.y != 0 && shown.y != 0) scale.y = shown.y / std::fabs(rect->size.y);
  }
  Transform& tf = knobObject->Tf();
  tf.SetLocalPosition({offset.x / scale.x, offset.y / scale.y, tf.LocalPosition().z});
}

void Joystick::Release() {
  fingerId_ = -1;
  keysHeld_ = false;
  MoveKnob(Vector2::zero);
}

}  // namespace Stompvale
