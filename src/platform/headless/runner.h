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

#include "platform/controls.h"
#include "platform/headless/recording.h"
#include "platform/headless/script.h"

namespace Stompvale {

class Engine;

// The longest run the command line takes: a million seconds (over eleven days), or a hundred
// million frames.
constexpr double kMaxRunSeconds = 1'000'000;
constexpr int64_t kMaxRunFrames = 100'000'000;

struct HeadlessOptions {
  std::optional<std::filesystem::path> dataDir;
  uint64_t seed = 1;
  std::string scene;  // empty: the game's first scene
  std::optional<double> seconds;
  std::optional<int64_t> frames;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> report;  // "-" writes it to standard output
  int framesPerSecond = 60;
  // Where the run's recording goes at its end.
  std::optional<std::filesystem::path> record;
  // A recording to play instead of a script: its inputs at their frames, and its frames' steps.
  // Its seed, scene, start and length are the run's.
  std::optional<Recording> replay;
  // What the game was asked to start with (the level, the dinosaur), kept in the recording.
  nlohmann::json start = nlohmann::json::object();
  // The game's bot plays (GameHooks::autoplay), alongside the script if there is one.
  bool autoplay = false;
};

// Gives, once before each frame, the steps to apply before it, spelled as a script's.
using StepSource = std::function<std::vector<nlohmann::json>(Engine&)>;

// What only a window has: the game's button it taps, by object path, when it loses focus. A
// binding whose button isn't clickable at the time does nothing.
struct WindowBindings {
  std::string focusLostClick;
};

// What the game adds to a run: its scenes and services, the first scene, the script's further
// actions, the report's further sections, its key and gamepad bindings (headless and in the
// window alike) and what a window adds to them.
struct GameHooks {
  std::function<void(Engine&)> setUp;
  std::string firstScene;
  // The scenes a run can be asked to start in, listed when the asked one isn't there.
  std::vector<std::string> scenes;
  // Opens the scene a run was asked to start in, once the first scene is up; plain loading when
  // unset.
  std::function<void(Engine&, const std::string& scene)> openScene;
  // While it holds (the game waits on the network), a headless run's frames keep to the clock,
  // so the world's time passes as the game's does; otherwise they go as fast as they can.
  std::function<bool()> waitsOnTheWorld;
  ScriptActions actions;
  ReportSections reportSections;
  ControlBindings controls;
  WindowBindings window;
  // The bot for a run's seed; a run asked to play with none plays without.
  std::function<StepSource(uint64_t seed)> autoplay;
};

// Returns the process exit code: 0 done, 1 the run failed, 2 bad input or a data dir in use by
// another run (message on stderr). SIGINT and SIGTERM end the run as closing the app does.
int RunHeadless(const HeadlessOptions& options, const GameHooks& hooks);

}  // namespace Stompvale
