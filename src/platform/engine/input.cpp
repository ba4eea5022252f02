#include "platform/input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <string>

#include "platform/runtime.h"
#include "platform/time.h"

namespace Stompvale {
namespace {

constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
constexpr std::size_t kPadButtons = static_cast<std::size_t>(GamepadButton::Count);

struct TouchSlot {
  Touch touch;
  // Landed and lifted before any frame saw it: it reads Began now and Ended in the next frame,
  // so a quick tap is never lost.
  bool liftPending = false;
};

// One engine's keys and fingers. Presses and releases are kept twice: for the frame callbacks,
// until the frame ends, and for the physics-step callbacks, until a step has run, since a frame
// may have no step or several.
class InputState : public EngineSystem {
 public:
  std::bitset<kKeys> held, frameDown, frameUp, stepDown, stepUp;
  std::bitset<kPadButtons> padHeld, padFrameDown, padStepDown;
  Vector2 padStick = Vector2::zero;
  std::array<TouchSlot, Input::kMaxTouches> touches;
  int touchCount = 0;
  std::string typed;

  void AfterPhysicsStep() override { ForgetStepPresses(); }
  void EndFrame() override;

 private:
  void ForgetStepPresses() {
    stepDown.reset();
    stepUp.reset();
    padStepDown.reset();
  }
  void AdvanceTouches();
};

InputState* State() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<InputState>() : nullptr;
}

bool Lifted(const TouchSlot& slot) {
  const TouchPhase phase = slot.touch.phase;
  return slot.liftPending || phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

// The finger's touch that is still down; a finger that lifted this frame and landed again has
// two, the lifted one reported before the new one.
TouchSlot* Down(InputState& s, int fingerId) {
  for (int i = 0; i < s.touchCount; ++i) {
    TouchSlot& slot = s.touches[std::size_t(i)];
    if (slot.touch.fingerId == fingerId && !Lifted(slot)) return &slot;
  }
  return nullptr;
}

void InputState::EndFrame() {
  frameDown.reset();
  frameUp.reset();
  padFrameDown.reset();
  typed.clear();
  // A press on the pause page is the page's: the dinosaur must not act on it once play resumes.
  if (Time::Scale() == 0) ForgetStepPresses();
  AdvanceTouches();
}

void InputState::AdvanceTouches() {
  // Touches reported as lifted leave; the rest stand still until the backend says otherwise.
  int kept = 0;
  for (int i = 0; i < touchCount; ++i) {
    TouchSlot slot = touches[std::size_t(i)];
    const TouchPhase phase = slot.touch.phase;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) continue;
    slot.touch.phase = slot.liftPending ? TouchPhase::Ended : TouchPhase::Stationary;
    slot.touch.deltaPosition = Vector2::zero;
    slot.liftPending = false;
    touches[std::size_t(kept++)] = slot;
  }
  touchCount = kept;
}

constexpr std::array<std::string_view, kKeys> kNames = {
    "A",         "B",         "C",          "D",           "E",
    "F",         "G",         "H",          "I",           "J",
    "K",         "L",         "M",          "N",           "O",
    "P",         "Q",         "R",          "S",           "T",
    "U",         "V",         "W",          "X",           "Y",
    "Z",         "Num0",      "Num1",       "Num2",        "Num3",
    "Num4",      "Num5",      "Num6",       "Num7",        "Num8",
    "Num9",      "Space",     "Return",     "Escape",      "Tab",
    "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",   "RightAlt",  "Up",         "Down",        "Left",
    "Right",     "F1",        "F2",         "F3",          "F4",
    "F5",        "F6",        "F7",         "F8",          "F9",
    "F10",       "F11",       "F12",        "Keypad0"};

std::size_t Index(Key key) {
  return static_cast<std::size_t>(key);
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeys; ++i) {
    if (kNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

std::string_view KeyName(Key key) {
  return Index(key) < kKeys ? kNames[Index(key)] : "";
}

bool Input::GetKey(Key key) {
  const InputState* s = State();
  return s && s->held.test(Index(key));
}
bool Input::GetKeyDown(Key key) {
  const InputState* s = State();
  return s && (Time::InPhysicsStep() ? s->stepDown : s->frameDown).test(Index(key));
}
bool Input::GetKeyUp(Key key) {
  const InputState* s = State();
  return s && (Time::InPhysicsStep() ? s->stepUp : s->frameUp).test(Index(key));
}

bool Input::GetPadButton(GamepadButton button) {
  const InputState* s = State();
  const auto i = static_cast<std::size_t>(button);
  return s && i < kPadButtons && s->padHeld.test(i);
}

bool Input::GetPadButtonDown(GamepadButton button) {
  const InputState* s = State();
  const auto i = static_cast<std::size_t>(button);
  return s && i < kPadButtons && (Time::InPhysicsStep() ? s->padStepDown : s->padFrameDown).test(i);
}

Vector2 Input::PadStick() {
  const InputState* s = State();
  return s ? s->padStick : Vector2::zero;
}

std::string_view Input::TypedText() {
  const InputState* s = State();
  return s ? std::string_view(s->typed) : std::string_view();
}

void Input::TypeText(std::string_view text) {
  if (InputState* s = State()) s->typed += text;
}

int Input::TouchCount() {
  const InputState* s = State();
  return s ? s->touchCount : 0;
}

Touch Input::GetTouch(int index) {
  const InputState* s = State();
  if (!s || index < 0 || index >= s->touchCount) return {};
  return s->touches[std::size_t(index)].touch;
}

void Input::SetKey(Key key, bool down) {
  InputState* s = State();
  const std::size_t i = Index(key);
  if (!s || i >= kKeys || s->held.test(i) == down) return;
  s->held.set(i, down);
  (down ? s->frameDown : s->frameUp).set(i);
  (down ? s->stepDown : s->stepUp).set(i);
}

void Input::SetPadButton(GamepadButton button, bool down) {
  InputState* s = State();
  const auto i = static_cast<std::size_t>(button);
  if (!s || i >= kPadButtons || s->padHeld.test(i) == down) return;
  s->padHeld.set(i, down);
  if (down) {
    s->padFrameDown.set(i);
    s->padStepDown.set(i);
  }
}

void Input::SetPadStick(Vector2 stick) {
  auto axis = [](float value) { return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0; };
  if (InputState* s = State()) s->padStick = {axis(stick.x), axis(stick.y)};
}

void Input::SetTouch(int fingerId, Vector2 position) {
  InputState* s = State();
  if (!s || fingerId < 0 || !std::isfinite(position.x) || !std::isfinite(position.y)) return;
  if (TouchSlot* slot = Down(*s, fingerId)) {
    Touch& t = slot->touch;
    if (t.position == position) return;
    // A finger that moves in the frame it landed still reads Began, from where it is now.
    if (t.phase != TouchPhase::Began) {
      t.phase = TouchPhase::Moved;
      t.deltaPosition += position - t.position;
    }
    t.position = position;
    return;
  }
  if (s->touchCount == kMaxTouches) return;
  s->touches[std::size_t(s->touchCount++)] = {{fingerId, TouchPhase::Began, position, {}}, false};
}

void Input::ReleaseTouch(int fingerId) {
  InputState* s = State();
  TouchSlot* slot = s ? Down(*s, fingerId) : nullptr;
  if (!slot) return;
  if (slot->touch.phase == TouchPhase::Began) {
    slot->liftPending = true;
  } else {
    slot->touch.phase = TouchPhase::Ended;
  }
}

}  // namespace Stompvale
