// The keyboard and gamepad stand-ins of one engine, applied as its frame begins.

#include "platform/controls.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/joystick.h"
#include "platform/key_bindings.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace Stompvale {
namespace {

// The turning finger lands afresh before its position grows large enough to lose pixel steps.
constexpr Vector2 kTurnLanding{0, -1000};
constexpr float kTurnSpan = 100000;
constexpr std::size_t kClickPadButtons = 3;  // A, B and X

class ControlsSystem : public EngineSystem {
 public:
  ControlBindings bindings;
  bool padJump = false, padJumpPressed = false;
  std::array<bool, kClickPadButtons> padPressed{};
  float padTurn = 0;

  void BeginFrame(double realSeconds) override {
    ApplyJump();
    ApplyTurn(float(realSeconds));
    ApplyClicks();
  }

 private:
  void ApplyJump() {
    const bool pressed = KeyBindings::Pressed(KeyAction::Jump) || padJumpPressed;
    const bool held = KeyBindings::Held(KeyAction::Jump) || padJump;
    padJumpPressed = false;
    // A press over within the frame still reaches the button, which keeps it for the next
    // physics step. The button is written only on a change, so a script's own Jump stays.
    if (pressed) VirtualInput::SetButton("Jump", true);
    if (pressed || held != jumpHeld_) VirtualInput::SetButton("Jump", held);
    jumpHeld_ = held;
  }

  void ApplyTurn(float realSeconds) {
    const float direction = float(KeyBindings::Held(KeyAction::TurnRight)) -
                            float(KeyBindings::Held(KeyAction::TurnLeft)) + padTurn;
    if (direction == 0 || std::fabs(turnAt_.x - kTurnLanding.x) > kTurnSpan) {
      if (turnDown_) Input::ReleaseTouch(Controls::kTurnFinger);
      turnDown_ = false;
      return;
    }
    // It lands in one frame and moves from the next, as a finger's first frame carries no move.
    if (turnDown_) {
      turnAt_.x += direction * Controls::kTurnPixelsPerSecond * realSeconds;
    } else {
      turnAt_ = kTurnLanding;
      turnDown_ = true;
    }
    Input::SetTouch(Controls::kTurnFinger, turnAt_);
  }

  void ApplyClicks() {
    for (const auto& [key, path] : bindings.keyClicks) {
      if (Input::GetKeyDown(key)) Click(path);
    }
    for (std::size_t i = 0; i < kClickPadButtons; ++i) {
      if (padPressed[i] && i < bindings.padButtonClicks.size()) Click(bindings.padButtonClicks[i]);
    }
    padPressed.fill(false);
  }

  static void Click(const std::string& path) {
    Engine* engine = Engine::Current();
    GameObject* object = engine && !path.empty() ? engine->Find(path) : nullptr;
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (button) button->Click();
  }

  bool jumpHeld_ = false;
  bool turnDown_ = false;
  Vector2 turnAt_ = kTurnLanding;
};

ControlsSystem* State() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<ControlsSystem>() : nullptr;
}

}  // namespace

void Controls::Install(Engine& engine, ControlBindings bindings) {
  engine.System<ControlsSystem>().bindings = std::move(bindings);
}

void Controls::SetPadButton(PadButton button, bool down) {
  ControlsSystem* state = State();
  if (!state) return;
  if (button == PadButton::Y) {
    state->padJumpPressed = state->padJumpPressed || (down && !state->padJump);
    state->padJump = down;
  } else if (down) {
    state->padPressed[std::size_t(button)] = true;
  }
}

void Controls::SetPadTurn(float value) {
  if (ControlsSystem* state = State())
    state->padTurn = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0;
}

}  // namespace Stompvale
