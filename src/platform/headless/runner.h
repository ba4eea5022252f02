#pragma once
// The headless runner: the game's scenes with no window or sound at a fixed frame step, driven by
// a script and ending with a JSON report. Tests, benchmarks and level designers use it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/script.h"
#include "platform/input.h"

namespace Stompvale {

class Engine;

struct HeadlessOptions {
  std::optional<std::filesystem::path> dataDir;
  uint64_t seed = 1;
  std::string scene;  // empty: the game's first scene
  std::optional<double> seconds;
  std::optional<int64_t> frames;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> report;  // "-" writes it to standard output
  int framesPerSecond = 60;
};

// The game's buttons that the window's keys and gamepad tap, by object path. A binding whose
// button isn't clickable at the time does nothing.
struct WindowBindings {
  std::vector<std::pair<Key, std::string>> keyClicks;  // clicked when the key goes down
  std::string focusLostClick;                          // clicked when the window loses focus
  std::vector<std::string> padButtonClicks;            // the gamepad's A, B and X, in that order
};

// What the game adds to a run: its scenes and services, the first scene, the script's further
// actions, the report's further sections and, in a window, its key and gamepad bindings.
struct GameHooks {
  std::function<void(Engine&)> setUp;
  std::string firstScene;
  ScriptActions actions;
  std::vector<std::pair<std::string, std::function<nlohmann::json()>>> reportSections;
  WindowBindings window;
};

// Returns the process exit code: 0 done, 1 the run failed, 2 bad input (message on stderr).
int RunHeadless(const HeadlessOptions& options, const GameHooks& hooks);

}  // namespace Stompvale
