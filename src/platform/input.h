#pragma once
// Keyboard state as the game reads it: held keys and the frame's presses and releases.
// Backends (window, automation script) feed it; components read it in their callbacks.

#include <cstdint>
#include <optional>
#include <string_view>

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
  Count
};

// "Space", "W", "Escape", "Num1", "LeftShift", "F11" ...
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

struct Input {
  static bool GetKey(Key key);      // held now
  static bool GetKeyDown(Key key);  // went down since the previous frame
  static bool GetKeyUp(Key key);    // went up since the previous frame

  // For backends: report a change; the engine clears the frame's edges after each frame.
  static void SetKey(Key key, bool down);
  static void EndFrame();
  static void Reset();
};

}  // namespace Stompvale
