#pragma once
// What keys and a gamepad stand in for, one mapping for headless and window runs alike: Space
// is "Jump", A and D a turning drag, bound keys and pad buttons taps. Installed by the runners.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"

namespace Stompvale {

class Engine;

enum class PadButton : uint8_t { A, B, X, Y };

// The game's buttons that keys and the gamepad tap, by object path. A binding whose button isn't
// there or isn't clickable at the time does nothing.
struct ControlBindings {
  std::vector<std::pair<Key, std::string>> keyClicks;  // tapped when the key goes down
  std::vector<std::string> padButtonClicks;            // the gamepad's A, B and X, in that order
};

// Applied by the engine at the start of each frame, from the keys as they stand then, so a script
// and the keyboard are the same player. Y on the gamepad is Jump too and its right stick turns.
struct Controls {
  // The finger the turning keys drag with. It lands above the screen, where no control can be.
  static constexpr int kTurnFinger = 9;
  // 8 pixels a frame at 60 frames a second, and as far in a second at any frame rate.
  static constexpr float kTurnPixelsPerSecond = 480;

  static void Install(Engine& engine, ControlBindings bindings);
  // The gamepad, reported by the window to the current engine; taps come with the next frame.
  static void SetPadButton(PadButton button, bool down);
  // The right stick's sideways push, -1 (left) to 1.
  static void SetPadTurn(float value);
};

}  // namespace Stompvale
