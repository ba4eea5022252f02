#pragma once
// The keys of the player's actions: each has its default, the player may bind another on the
// settings page, and a choice is kept as the stored setting "Key.<Action>" holding the key's name.

#include <cstdint>
#include <string_view>

#include "platform/input.h"

namespace Stompvale {

enum class KeyAction : uint8_t {
  Forward,
  Back,
  TurnLeft,
  TurnRight,
  Run,
  Jump,
  Crush,
  Throw,
  Eat,
  Smash,
  Camera,
  Count
};

struct KeyBindings {
  // "Forward", "TurnLeft" ...: the stored setting's suffix.
  static std::string_view ActionName(KeyAction action);
  static Key DefaultKey(KeyAction action);
  // The key bound now in the running engine's settings (read once per engine, then kept).
  static Key KeyOf(KeyAction action);
  static bool Held(KeyAction action) { return Input::GetKey(KeyOf(action)); }
  static bool Pressed(KeyAction action) { return Input::GetKeyDown(KeyOf(action)); }

  // Keys that keep one meaning everywhere: going back and pausing, pressing a focused button,
  // moving the focus (the arrows also walk), the window's overlay and full screen.
  static bool IsReserved(Key key);
  // Binds `key` to `action` and stores it. An action that had `key` takes this action's old key,
  // so a key never does two things. A reserved key is refused (false).
  static bool Bind(KeyAction action, Key key);
  // Every action back to its default; the stored choices are removed.
  static void Reset();
};

}  // namespace Stompvale
