#include "platform/desktop/window_input.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/desktop/key_map.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace Stompvale {
namespace {

constexpr int kMouseFinger = 0;
constexpr int kFirstTouchFinger = 1, kLastTouchFinger = WindowInput::kTurnFinger - 1;
// A resting stick never reads exactly zero.
constexpr float kStickDeadZone = 0.25f;
// The stand-in drag finger lands above the screen, where no control can be under it, and lands
// afresh before its position grows large enough to lose pixel steps.
constexpr Vector2 kTurnLanding{0, -1000};
constexpr float kTurnSpan = 100000;

float StickValue(int16_t raw) {
  const float value = std::max(-1.f, float(raw) / 32767.f);
  if (std::fabs(value) < kStickDeadZone) return 0;
  return std::copysign((std::fabs(value) - kStickDeadZone) / (1 - kStickDeadZone), value);
}

int CanvasOrder(const Button& button) {
  // The outermost canvas is the one a button's rectangle is measured in, and the one sorted.
  const Canvas* outer = nullptr;
  for (const GameObject* o = &button.Owner(); o; o = o->Parent()) {
    if (const Canvas* canvas = o->GetComponent<Canvas>()) outer = canvas;
  }
  return outer ? outer->sortingOrder : 0;
}

// The clickable button under a screen point, from the highest canvas; of overlapping buttons on
// one canvas the one enabled last, which was made over the others.
Button* ButtonAt(Vector2 screenPoint) {
  std::vector<Button*> buttons;
  Ui::ClickableButtons(buttons);
  const Vector2 point = Ui::ScreenToCanvas(screenPoint);
  Button* best = nullptr;
  int bestOrder = INT_MIN;
  for (Button* button : buttons) {
    const UiRect* rect = button->GetComponent<UiRect>();
    if (!rect || !rect->CanvasBounds().Contains(point)) continue;
    const int order = CanvasOrder(*button);
    if (order >= bestOrder) {
      best = button;
      bestOrder = order;
    }
  }
  return best;
}

void ClickPath(Engine& engine, const std::string& path) {
  if (path.empty()) return;
  GameObject* object = engine.Find(path);
  Button* button = object ? object->GetComponent<Button>() : nullptr;
  if (button) button->Click();
}

}  // namespace

WindowInput::WindowInput(const WindowBindings& bindings, UiRenderer* ui)
    : bindings_(bindings), ui_(ui) {}

WindowInput::~WindowInput() {
  for (const auto& [id, pad] : pads_)
    SDL_GameControllerClose(pad);
}

void WindowInput::SetSizes(Vector2 windowPoints, Vector2 drawablePixels) {
  if (windowPoints.x < 1 || windowPoints.y < 1) return;
  pixelsPerPoint_ = {drawablePixels.x / windowPoints.x, drawablePixels.y / windowPoints.y};
  drawable_ = drawablePixels;
}

Vector2 WindowInput::MousePoint(int x, int y) const {
  return {float(x) * pixelsPerPoint_.x, float(y) * pixelsPerPoint_.y};
}

Vector2 WindowInput::TouchPoint(float x, float y) const {
  return {x * drawable_.x, y * drawable_.y};
}

void WindowInput::Handle(const SDL_Event& event, Engine& engine) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!event.key.repeat)
        if (const auto key = KeyFromScancode(event.key.keysym.scancode))
          KeyChange(*key, event.type == SDL_KEYDOWN, engine);
      break;
    // SDL also reports each touch as a mouse and may report the mouse as a touch: each device
    // is taken from its own events only.
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        mouseDown_ = true;
        FingerDown(kMouseFinger, MousePoint(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
        FingerMove(kMouseFinger, MousePoint(event.motion.x, event.motion.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (mouseDown_ && event.button.button == SDL_BUTTON_LEFT &&
          event.button.which != SDL_TOUCH_MOUSEID) {
        mouseDown_ = false;
        FingerUp(kMouseFinger, MousePoint(event.button.x, event.button.y));
      }
      break;
    case SDL_FINGERDOWN:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      if (auto finger = TouchFinger(event.tfinger.fingerId, true)) {
        FingerDown(*finger, TouchPoint(event.tfinger.x, event.tfinger.y));
      }
      break;
    case SDL_FINGERMOTION:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      if (auto finger = TouchFinger(event.tfinger.fingerId, false)) {
        FingerMove(*finger, TouchPoint(event.tfinger.x, event.tfinger.y));
      }
      break;
    case SDL_FINGERUP:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      if (auto finger = TouchFinger(event.tfinger.fingerId, false)) {
        FingerUp(*finger, TouchPoint(event.tfinger.x, event.tfinger.y));
        touchFingers_.erase(event.tfinger.fingerId);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        Log::Info("Gamepad connected: {}",
                  SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto pad = pads_.find(event.cdevice.which); pad != pads_.end()) {
        SDL_GameControllerClose(pad->second);
        pads_.erase(pad);
        Log::Info("Gamepad disconnected");
        // What it held is let go, or the dinosaur would walk on by itself.
        SetPadMove(Vector2::zero);
        padTurn_ = 0;
        padJump_ = false;
        SetJump();
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      PadButton(SDL_GameControllerButton(event.cbutton.button),
                event.type == SDL_CONTROLLERBUTTONDOWN, engine);
      break;
    case SDL_CONTROLLERAXISMOTION:
      PadAxis(SDL_GameControllerAxis(event.caxis.axis), event.caxis.value);
      break;
    default:
      break;
  }
}

void WindowInput::KeyChange(Stompvale::Key key, bool down, Engine& engine) {
  Input::SetKey(key, down);
  switch (key) {
    case Key::Space:
      spaceJump_ = down;
      SetJump();
      break;
    case Key::A:
      turnLeft_ = down;
      break;
    case Key::D:
      turnRight_ = down;
      break;
    default:
      break;
  }
  if (!down) return;
  for (const auto& [bound, path] : bindings_.keyClicks) {
    if (bound == key) ClickPath(engine, path);
  }
}

void WindowInput::PadButton(SDL_GameControllerButton button, bool down, Engine& engine) {
  if (button == SDL_CONTROLLER_BUTTON_Y) {
    padJump_ = down;
    SetJump();
    return;
  }
  static constexpr SDL_GameControllerButton kClickButtons[] = {
      SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X};
  if (!down) return;
  for (std::size_t i = 0; i < std::size(kClickButtons); ++i) {
    if (kClickButtons[i] == button && i < bindings_.padButtonClicks.size()) {
      ClickPath(engine, bindings_.padButtonClicks[i]);
    }
  }
}

void WindowInput::PadAxis(SDL_GameControllerAxis axis, int16_t value) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      SetPadMove({StickValue(value), padMove_.y});
      break;
    // The stick reads negative when pushed up; the game's Vertical is +1 up.
    case SDL_CONTROLLER_AXIS_LEFTY:
      SetPadMove({padMove_.x, -StickValue(value)});
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      padTurn_ = StickValue(value);
      break;
    default:
      break;
  }
}

void WindowInput::SetPadMove(Vector2 move) {
  // Written only when the stick moves, so a pad lying on the desk doesn't hold the axes at 0
  // against the on-screen stick.
  if (move.x != padMove_.x) VirtualInput::SetAxis("Horizontal", move.x);
  if (move.y != padMove_.y) VirtualInput::SetAxis("Vertical", move.y);
  padMove_ = move;
}

void WindowInput::SetJump() {
  VirtualInput::SetButton("Jump", spaceJump_ || padJump_);
}

std::optional<int> WindowInput::TouchFinger(SDL_FingerID id, bool landing) {
  if (auto known = touchFingers_.find(id); known != touchFingers_.end()) return known->second;
  if (!landing) return std::nullopt;
  for (int finger = kFirstTouchFinger; finger <= kLastTouchFinger; ++finger) {
    const bool taken = std::any_of(touchFingers_.begin(), touchFingers_.end(),
                                   [finger](const auto& entry) { return entry.second == finger; });
    if (!taken) return touchFingers_[id] = finger;
  }
  return std::nullopt;  // more fingers than the game follows
}

void WindowInput::FingerDown(int finger, Vector2 point) {
  Input::SetTouch(finger, point);
  landedOn_[std::size_t(finger)] = ButtonAt(point);
  pressedFinger_ = finger;
  if (ui_) ui_->SetPressedPoint(true, point);
}

void WindowInput::FingerMove(int finger, Vector2 point) {
  Input::SetTouch(finger, point);
  if (ui_ && finger == pressedFinger_) ui_->SetPressedPoint(true, point);
}

void WindowInput::FingerUp(int finger, Vector2 point) {
  Input::ReleaseTouch(finger);
  if (finger == pressedFinger_) {
    pressedFinger_ = -1;
    if (ui_) ui_->SetPressedPoint(false, point);
  }
  // A tap is a finger that lands and lifts over the same button; sliding off cancels it.
  Button* landed = landedOn_[std::size_t(finger)].Get();
  landedOn_[std::size_t(finger)].Reset();
  if (landed && ButtonAt(point) == landed) landed->Click();
}

void WindowInput::Frame() {
  float step = 0;
  if (turnLeft_) step -= kTurnPixelsPerFrame;
  if (turnRight_) step += kTurnPixelsPerFrame;
  step += padTurn_ * kTurnPixelsPerFrame;
  if (step == 0 || std::fabs(turnAt_.x - kTurnLanding.x) > kTurnSpan) {
    if (turnDown_) Input::ReleaseTouch(kTurnFinger);
    turnDown_ = false;
    turnAt_ = kTurnLanding;
    return;
  }
  // It lands in one frame and moves from the next, as a finger's first frame carries no move.
  if (turnDown_) {
    turnAt_.x += step;
  } else {
    turnAt_ = kTurnLanding;
    turnDown_ = true;
  }
  Input::SetTouch(kTurnFinger, turnAt_);
}

void WindowInput::LetGo() {
  for (int key = 0; key < int(Key::Count); ++key) {
    if (Input::GetKey(Key(key))) Input::SetKey(Key(key), false);
  }
  if (mouseDown_) Input::ReleaseTouch(kMouseFinger);
  mouseDown_ = false;
  for (const auto& [id, finger] : touchFingers_)
    Input::ReleaseTouch(finger);
  touchFingers_.clear();
  for (Ref<Button>& landed : landedOn_)
    landed.Reset();
  if (pressedFinger_ >= 0 && ui_) ui_->SetPressedPoint(false, Vector2::zero);
  pressedFinger_ = -1;
  spaceJump_ = padJump_ = false;
  SetJump();
  turnLeft_ = turnRight_ = false;
  padTurn_ = 0;
  SetPadMove(Vector2::zero);
  if (turnDown_) Input::ReleaseTouch(kTurnFinger);
  turnDown_ = false;
}

}  // namespace Stompvale
