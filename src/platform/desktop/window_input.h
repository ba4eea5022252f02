#pragma once
// The window's input as the game reads it: the mouse as finger 0 and touches as fingers 1 and
// up, taps on buttons, keys, the game's key and gamepad bindings, and the keyboard and gamepad
// standing in for the on-screen stick and a drag. Used by the window's loop only.

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <array>
#include <map>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/headless/runner.h"
#include "platform/math.h"

namespace Stompvale {

class Button;
class UiRenderer;

class WindowInput {
 public:
  // The pressed look goes to `ui` when there is one.
  WindowInput(const WindowBindings& bindings, UiRenderer* ui);
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  // Mouse events come in window points, the game wants drawable pixels (more of them on a
  // high-density screen); touch events come as fractions of the window.
  void SetSizes(Vector2 windowPoints, Vector2 drawablePixels);
  void Handle(const SDL_Event& event, Engine& engine);
  // Once a frame before the engine's: the stand-in drag finger moves for A, D and the right
  // stick.
  void Frame();
  // Everything held is let go: after the window loses focus its key and button releases go to
  // another window, and nothing should stay stuck down.
  void LetGo();
  // A key going down or up, from the keyboard or from a script: the game sees it, and so do the
  // stand-ins (A and D turn, Space jumps) and the key bindings.
  void KeyChange(Stompvale::Key key, bool down, Engine& engine);

  // The finger the keyboard and the right stick drag with to turn the view.
  static constexpr int kTurnFinger = 9;
  static constexpr float kTurnPixelsPerFrame = 8;

 private:
  void PadButton(SDL_GameControllerButton button, bool down, Engine& engine);
  void PadAxis(SDL_GameControllerAxis axis, int16_t value);
  void FingerDown(int finger, Vector2 point);
  void FingerMove(int finger, Vector2 point);
  void FingerUp(int finger, Vector2 point);
  std::optional<int> TouchFinger(SDL_FingerID id, bool landing);
  Vector2 MousePoint(int x, int y) const;
  Vector2 TouchPoint(float x, float y) const;
  void SetJump();
  void SetPadMove(Vector2 move);

  WindowBindings bindings_;
  UiRenderer* ui_;
  Vector2 pixelsPerPoint_{1, 1};
  Vector2 drawable_{1280, 720};

  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> touchFingers_;  // SDL's touch ids to fingers 1 to 8
  std::array<Ref<Button>, 10> landedOn_;      // per finger: the button it went down over
  int pressedFinger_ = -1;                    // the finger that shows a button pressed

  bool spaceJump_ = false, padJump_ = false;
  bool turnLeft_ = false, turnRight_ = false;
  float padTurn_ = 0;
  Vector2 padMove_ = Vector2::zero;
  bool turnDown_ = false;
  Vector2 turnAt_ = Vector2::zero;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace Stompvale
