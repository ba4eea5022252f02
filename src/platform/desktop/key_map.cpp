/*
 * Translates SDL scancodes to the game's keys, by offset arithmetic for the runs that both
 * enumerations share and by a switch for the rest. A key the game has no use for gives nullopt.
 */
#include "platform/desktop/key_map.h"

namespace Stompvale {

std::optional<Key> KeyFromScancode(SDL_Scancode scancode) {
  // SDL numbers the letters, the digits (1 to 9, then 0) and F1 to F12 in runs.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    // Relies on Key listing A to Z in SDL's order without gaps: SDL_SCANCODE_D is 3 past A, so it
    // becomes Key::A + 3.
    return Key(int(Key::A) + (scancode - SDL_SCANCODE_A));
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return Key(int(Key::Num1) + (scancode - SDL_SCANCODE_1));
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return Key(int(Key::F1) + (scancode - SDL_SCANCODE_F1));
  }
  switch (scancode) {
    // Outside the run above, so Num0 needn't follow Num9 in Key.
    case SDL_SCANCODE_0:
      return Key::Num0;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
      return Key::Return;
    // Both Enter keys become one, so callers can't tell them apart.
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_KP_0:
      return Key::Keypad0;
    default:
      return std::nullopt;
  }
}

}  // namespace Stompvale
