#pragma once
// The window's input as the game reads it: the mouse as finger 0 and touches as fingers 1 to 8,
// taps on buttons, keys, typed text, and the gamepads (opened as they are attached), whose left
// stick is the on-screen stick and whose buttons go to the game's one mapping of controls and, with
// the d-pad and the stick, to the menus' focus. Each reaches the game as a script's step would, so
// that a run can record it. Used by the window's loop only.

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <functional>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/math.h"

namespace Stompvale {

class Button;
class UiRenderer;

class WindowInput {
 public:
  // Gives the game its inputs as steps, e.g. {"hold": "W"}.
  using Feed = std::function<void(const nlohmann::json& step)>;

  // The pressed look goes to `ui` when there is one; everything for the game goes to `feed`, or
  // without one straight to the current engine.
  explicit WindowInput(UiRenderer* ui, Feed feed = {});
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  // Mouse events come in window points, the game wants drawable pixels (more of them on a
  // high-density screen); touch events come as fractions of the window.
  void SetSizes(Vector2 windowPoints, Vector2 drawablePixels);
  void Handle(const SDL_Event& event);
  // Everything held is let go: after the window loses focus its key and button releases go to
  // another window, and nothing should stay stuck down.
  void LetGo();

 private:
  void KeyEvent(const SDL_KeyboardEvent& key);
  void MouseEvent(const SDL_Event& event);
  void TouchEvent(const SDL_TouchFingerEvent& touch);
  void PadArrived(int deviceIndex);
  void PadLeft(SDL_JoystickID id);
  void PadButton(SDL_GameControllerButton button, bool down);
  void PadAxis(SDL_GameControllerAxis axis, int16_t value);
  void FingerDown(int finger, Vector2 point);
  void FingerMove(int finger, Vector2 point);
  void FingerUp(int finger, Vector2 point);
  std::optional<int> TouchFinger(SDL_FingerID id, bool landing);
  Vector2 MousePoint(int x, int y) const;
  Vector2 TouchPoint(float x, float y) const;
  void SetPadMove(Vector2 move);
  void LetGoOfPad();

  UiRenderer* ui_;
  Feed feed_;
  Vector2 pixelsPerPoint_{1, 1};
  Vector2 drawable_{1280, 720};

  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> touchFingers_;  // SDL's touch ids to fingers 1 to 8
  int pressedFinger_ = -1;                    // the finger that shows a button pressed

  Vector2 padMove_ = Vector2::zero;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace Stompvale
