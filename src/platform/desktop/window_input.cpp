/*
 * Turns SDL window events into small JSON steps and hands them to one callback, `feed_`, through
 * which all input for the game passes. `Handle` sorts events by type; mouse and touch events are
 * scaled to drawable pixels and then share the same down, move and up path, which also drives the
 * pressed look in the UI. What is held between events (the mouse button, the touch map, the
 * pressed finger, the last stick position) decides whether a later move or release still counts.
 * `SetSizes` should follow the window's size, since positions are scaled by the last sizes given.
 */
#include "platform/desktop/window_input.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/controls.h"
#include "platform/desktop/key_map.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/headless/script.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace Stompvale {
namespace {

constexpr int kMouseFinger = 0;
// The turning keys' stand-in finger comes after these.
constexpr int kFirstTouchFinger = 1, kLastTouchFinger = Controls::kTurnFinger - 1;
// A resting stick never reads exactly zero.
constexpr float kStickDeadZone = 0.25f;

// The lowest raw value, -32768, would divide to just below -1, hence the clamp. What lies beyond
// the dead zone is stretched back to 0..1, so motion starts from 0 instead of jumping to 0.25: raw
// 20479 is about 0.625, which gives (0.625 - 0.25) / 0.75 = 0.5.
float StickValue(int16_t raw) {
  const float value = std::max(-1.f, float(raw) / 32767.f);
  if (std::fabs(value) < kStickDeadZone) return 0;
  return std::copysign((std::fabs(value) - kStickDeadZone) / (1 - kStickDeadZone), value);
}

// The steps as a run without a recording applies them.
WindowInput::Feed Straight() {
  // The action table is built once and kept in the closure, while the engine is looked up for each
  // step, so steps arriving with no current engine are dropped. An empty result from
  // `CheckStepAction` must mean that `action` names an entry of the table, because the result of
  // `find` is used unchecked.
  return [actions = BasicScriptActions()](const nlohmann::json& step) {
    std::string action;
    Engine* engine = Engine::Current();
    if (engine && CheckStepAction(step, actions, action).empty())
      actions.find(action)->second.apply(*engine, step);
  };
}

}  // namespace

WindowInput::WindowInput(UiRenderer* ui, Feed feed)
    : ui_(ui), feed_(feed ? std::move(feed) : Straight()) {}

// `PadLeft` erases each pad it closes, so only those still open are closed here.
WindowInput::~WindowInput() {
  for (const auto& [id, pad] : pads_)
    SDL_GameControllerClose(pad);
}

void WindowInput::SetSizes(Vector2 windowPoints, Vector2 drawablePixels) {
  // A window with no area keeps the previous scale, which also avoids dividing by zero.
  if (windowPoints.x < 1 || windowPoints.y < 1) return;
  // With 1280x720 points and 2560x1440 pixels the factor is 2, so a click at (100, 50) reaches the
  // game as (200, 100).
  pixelsPerPoint_ = {drawablePixels.x / windowPoints.x, drawablePixels.y / windowPoints.y};
  drawable_ = drawablePixels;
}

Vector2 WindowInput::MousePoint(int x, int y) const {
  return {float(x) * pixelsPerPoint_.x, float(y) * pixelsPerPoint_.y};
}

Vector2 WindowInput::TouchPoint(float x, float y) const {
  return {x * drawable_.x, y * drawable_.y};
}

void WindowInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      KeyEvent(event.key);
      break;
    case SDL_TEXTINPUT:
      feed_({{"type", event.text.text}});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
      MouseEvent(event);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      TouchEvent(event.tfinger);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      PadArrived(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      PadLeft(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      PadButton(SDL_GameControllerButton(event.cbutton.button),
                event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      PadAxis(SDL_GameControllerAxis(event.caxis.axis), event.caxis.value);
      break;
    default:
      break;
  }
}

void WindowInput::KeyEvent(const SDL_KeyboardEvent& key) {
  // What a key stands in for is the controls' business, the same as for a script's keys.
  if (key.repeat) return;
  // Keys are matched by scancode, the physical position, whatever the layout; those without a game
  // key send nothing.
  if (const auto game = KeyFromScancode(key.keysym.scancode))
    feed_({{key.type == SDL_KEYDOWN ? "hold" : "release", std::string(KeyName(*game))}});
}

// SDL also reports each touch as a mouse and may report the mouse as a touch: each device is
// taken from its own events only.
void WindowInput::MouseEvent(const SDL_Event& event) {
  if (event.type == SDL_MOUSEMOTION) {
    // Hovering sends nothing: the mouse counts as a finger only while its left button is down.
    if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID)
      FingerMove(kMouseFinger, MousePoint(event.motion.x, event.motion.y));
    return;
  }
  const SDL_MouseButtonEvent& button = event.button;
  if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID) return;
  const Vector2 point = MousePoint(button.x, button.y);
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    mouseDown_ = true;
    FingerDown(kMouseFinger, point);
  } else if (mouseDown_) {
    // A release counts only after a press taken here, so one that arrives after `LetGo` doesn't
    // lift the finger twice.
    mouseDown_ = false;
    FingerUp(kMouseFinger, point);
  }
}

void WindowInput::TouchEvent(const SDL_TouchFingerEvent& touch) {
  if (touch.touchId == SDL_MOUSE_TOUCHID) return;
  // Only a landing may claim a number; moves and lifts of an untracked touch end here.
  const auto finger = TouchFinger(touch.fingerId, touch.type == SDL_FINGERDOWN);
  if (!finger) return;
  const Vector2 point = TouchPoint(touch.x, touch.y);
  if (touch.type == SDL_FINGERDOWN) {
    FingerDown(*finger, point);
  } else if (touch.type == SDL_FINGERMOTION) {
    FingerMove(*finger, point);
  } else {
    FingerUp(*finger, point);
    // Erased only after the lift is sent, which frees the number for the next touch.
    touchFingers_.erase(touch.fingerId);
  }
}

void WindowInput::PadArrived(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  // Keyed by instance id because SDL's removal event carries that, while its arrival event carries
  // a device index.
  pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
  Log::Info("Gamepad connected: {}",
            SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
}

void WindowInput::PadLeft(SDL_JoystickID id) {
  const auto pad = pads_.find(id);
  if (pad == pads_.end()) return;
  SDL_GameControllerClose(pad->second);
  pads_.erase(pad);
  Log::Info("Gamepad disconnected");
  // What it held is let go, or the dinosaur would walk on by itself.
  LetGoOfPad();
}

void WindowInput::PadButton(SDL_GameControllerButton button, bool down) {
  // The face buttons are the game's controls in play and the focus's in the menus; the d-pad
  // moves the focus only.
  static constexpr std::pair<SDL_GameControllerButton, const char*> kNames[] = {
      {SDL_CONTROLLER_BUTTON_A, "A"},
      {SDL_CONTROLLER_BUTTON_B, "B"},
      {SDL_CONTROLLER_BUTTON_X, "X"},
      {SDL_CONTROLLER_BUTTON_Y, "Y"},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "Up"},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"}};
  for (const auto& [pad, name] : kNames) {
    if (pad == button) feed_({{"padButton", name}, {"up", !down}});
  }
}

void WindowInput::PadAxis(SDL_GameControllerAxis axis, int16_t value) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      // An event reports one axis, so the other is carried over from the last known position.
      SetPadMove({StickValue(value), padMove_.y});
      break;
    // The stick reads negative when pushed up; the game's Vertical is +1 up.
    case SDL_CONTROLLER_AXIS_LEFTY:
      SetPadMove({padMove_.x, -StickValue(value)});
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      feed_({{"padTurn", StickValue(value)}});
      break;
    default:
      break;
  }
}

void WindowInput::SetPadMove(Vector2 move) {
  // Written only when the stick moves, so a pad lying on the desk doesn't hold the axes at 0
  // against the on-screen stick.
  if (move.x != padMove_.x) feed_({{"axis", "Horizontal"}, {"value", move.x}});
  // Each axis is compared by itself: going from (0, 0) to (0.5, 0) sends Horizontal but not
  // Vertical. The `padStick` step below is sent on every call.
  if (move.y != padMove_.y) feed_({{"axis", "Vertical"}, {"value", move.y}});
  padMove_ = move;
  feed_({{"padStick", {move.x, move.y}}});
}

void WindowInput::LetGoOfPad() {
  // Going through `SetPadMove` zeroes just the axes the stick was holding and resets `padMove_`,
  // so the next push is seen as a change.
  SetPadMove(Vector2::zero);
  feed_({{"padRest", true}});
}

std::optional<int> WindowInput::TouchFinger(SDL_FingerID id, bool landing) {
  if (auto known = touchFingers_.find(id); known != touchFingers_.end()) return known->second;
  if (!landing) return std::nullopt;
  // Takes the lowest free number: with fingers 1 and 2 down, lifting 1 gives the next touch 1
  // again, while 2 keeps its number.
  for (int finger = kFirstTouchFinger; finger <= kLastTouchFinger; ++finger) {
    const bool taken = std::any_of(touchFingers_.begin(), touchFingers_.end(),
                                   [finger](const auto& entry) { return entry.second == finger; });
    if (!taken) return touchFingers_[id] = finger;
  }
  return std::nullopt;  // more fingers than the game follows
}

void WindowInput::FingerDown(int finger, Vector2 point) {
  feed_({{"touch", finger}, {"x", point.x}, {"y", point.y}});
  // The latest finger to land takes over the pressed look; earlier ones still send their touch
  // steps.
  pressedFinger_ = finger;
  if (ui_) ui_->SetPressedPoint(true, point);
}

void WindowInput::FingerMove(int finger, Vector2 point) {
  feed_({{"touch", finger}, {"x", point.x}, {"y", point.y}});
  if (ui_ && finger == pressedFinger_) ui_->SetPressedPoint(true, point);
}

void WindowInput::FingerUp(int finger, Vector2 point) {
  // Lifting an older finger leaves the look alone: if 1 lands and then 2, lifting 1 changes
  // nothing on screen.
  if (finger == pressedFinger_) {
    pressedFinger_ = -1;
    if (ui_) ui_->SetPressedPoint(false, point);
  }
  feed_({{"lift", finger}, {"x", point.x}, {"y", point.y}});
}

void WindowInput::LetGo() {
  for (int key = 0; key < int(Key::Count); ++key) {
    // The held keys are read back from the engine's input state, so no list is kept here; with no
    // current engine no key reads as held.
    if (Input::GetKey(Stompvale::Key(key)))
      feed_({{"release", std::string(KeyName(Stompvale::Key(key)))}});
  }
  nlohmann::json fingers = nlohmann::json::array();
  // The numbers are gathered before the flag and the map are cleared, and go out as one step, even
  // when the list is empty.
  if (mouseDown_) fingers.push_back(kMouseFinger);
  mouseDown_ = false;
  for (const auto& [id, finger] : touchFingers_)
    fingers.push_back(finger);
  touchFingers_.clear();
  feed_({{"letGo", fingers}});
  if (pressedFinger_ >= 0 && ui_) ui_->SetPressedPoint(false, Vector2::zero);
  pressedFinger_ = -1;
  LetGoOfPad();
}

}  // namespace Stompvale
