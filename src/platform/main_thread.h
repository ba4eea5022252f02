#pragma once
// The main-thread dispatcher: other threads post work that touches game state, and the engine
// runs it on the main thread every frame. Its queue is the only locked structure of the game.

#include <functional>

namespace Stompvale {

struct MainThread {
  // Safe from any thread. The work runs in the routine phase of a coming frame, in posting order.
  static void Call(std::function<void()> work);
};

}  // namespace Stompvale
