#pragma once
// Keyboard, gamepad and touch state as the game reads it: held keys and pad buttons, presses and
// releases, typed text, the pad's left stick and the fingers on the screen, kept per engine.
// Backends (window, automation script) feed it; components read it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/math.h"

namespace Stompvale {

enum class Key : uint8_t {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  Up,
  Down,
  Left,
  Right,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Keypad0,
  Count
};

// "Space", "W", "Escape", "Num1", "LeftShift", "F11", "Keypad0" ...
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// The gamepad's buttons the game reads: the face buttons as placed on an Xbox pad and the d-pad.
enum class GamepadButton : uint8_t { A, B, X, Y, Up, Down, Left, Right, Count };

// Began in the frame the finger lands, Moved in frames it moved, Stationary in the others, Ended
// (or Canceled, when the system took it away) in the frame it lifts; gone the frame after.
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;  // the same for one finger from landing to lifting
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;       // screen pixels, origin at the top left, y down
  Vector2 deltaPosition;  // pixels moved since the previous frame
};

struct Input {
  static constexpr int kMaxTouches = 10;

  static bool GetKey(Key key);  // held now
  // Went down (up) since the previous frame; asked in a physics step, since the previous physics
  // step, so that each press is seen by exactly one step however many a frame has. A press made
  // while game time is frozen is not kept for the steps that follow the thaw.
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);

  // The gamepad's buttons, held now and gone down since the previous frame (or physics step), as
  // for keys; any pad attached counts.
  static bool GetPadButton(GamepadButton button);
  static bool GetPadButtonDown(GamepadButton button);
  // The left stick, each axis -1 to 1 with y up, zero at rest or without a pad.
  static Vector2 PadStick();

  // The text typed this frame, in UTF-8 as the keyboard's layout makes it; empty when none. Text
  // fields read it; the keys that typed it read as pressed as well.
  static std::string_view TypedText();

  // The fingers on the screen this frame, in the order they landed.
  static int TouchCount();
  // A copy of touch `index` (0 to TouchCount() - 1); out of range: a touch with finger id -1.
  static Touch GetTouch(int index);

  // For backends: report a change to the current engine, which advances keys and touches after
  // each frame and physics step. Without an engine nothing is kept and everything reads at rest.
  static void SetKey(Key key, bool down);
  static void SetPadButton(GamepadButton button, bool down);
  // Text typed since the last frame, added to what the frame reads; it is gone after the frame.
  static void TypeText(std::string_view text);
  // Each axis is kept within -1 and 1; a value that is not finite reads 0.
  static void SetPadStick(Vector2 stick);
  // A finger landed or moved to a point in screen pixels. Fingers beyond kMaxTouches are ignored,
  // as a screen that can't track more does.
  static void SetTouch(int fingerId, Vector2 position);
  static void ReleaseTouch(int fingerId);
};

}  // namespace Stompvale
