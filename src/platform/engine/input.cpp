#include "platform/input.h"

#include <array>
#include <bitset>
#include <string>

namespace Stompvale {
namespace {

constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

struct KeyState {
  std::bitset<kKeys> held, down, up;
};
KeyState& State() {
  static KeyState state;
  return state;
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
    "F10",       "F11",       "F12"};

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
  return State().held.test(Index(key));
}
bool Input::GetKeyDown(Key key) {
  return State().down.test(Index(key));
}
bool Input::GetKeyUp(Key key) {
  return State().up.test(Index(key));
}

void Input::SetKey(Key key, bool down) {
  KeyState& s = State();
  const std::size_t i = Index(key);
  if (s.held.test(i) == down) return;
  s.held.set(i, down);
  (down ? s.down : s.up).set(i);
}

void Input::EndFrame() {
  State().down.reset();
  State().up.reset();
}

void Input::Reset() {
  State() = {};
}

}  // namespace Stompvale
