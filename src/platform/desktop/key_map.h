#pragma once
// The keyboard's physical keys as the game's keys: by position, so WASD sits under the left
// hand on any layout. Used by the window's input.

#include <SDL_scancode.h>

#include <optional>

#include "platform/input.h"

namespace Stompvale {

std::optional<Key> KeyFromScancode(SDL_Scancode scancode);

}  // namespace Stompvale
