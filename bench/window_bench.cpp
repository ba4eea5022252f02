// The window's frame rate: a level of each theme (the city's 4, the desert's 5, the seaside's 6)
// at 1280 by 720 with the dinosaur walking and turning, run and drawn as the window does, the
// GPU's work included. The budget is 60
// frames a second under the software renderer; the counters split a frame into logic, physics
// and drawing, and count what was drawn.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "bench_data_dir.h"
#include "content/scenes.h"
#include "dinosaur/player_controller.h"
#include "platform/desktop/game_window.h"
#include "platform/joystick.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "profile/game_data_handler.h"

namespace Stompvale {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60;
constexpr int kWarmUpFrames = 60;  // shaders compiled, buffers grown, the walk under way
constexpr int kFrames = 600;
constexpr int kLoadingFrames = 60 * 30;

int64_t MicrosBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
}

// A level with the first dinosaur, opened as the command line's --level N --dino 1 does, from a
// save whose tutorial is done; the mission page's start is clicked so that the clock runs, and
// the dinosaur walks.
struct LevelWalk {
  BenchDataDir dir;  // first: it outlives the settings and the engine that write into it
  std::unique_ptr<StoredSettings> settings;
  std::unique_ptr<Engine> engine;

  // False when the level's mission page never offered its start.
  bool Start(int level) {
    settings = std::make_unique<StoredSettings>(dir.path / kSettingsFileName);
    Settings::SetCurrent(settings.get());
    engine = std::make_unique<Engine>();
    RegisterScenes(*engine, StartOptions(level, 1));
    engine->StartWith(kStartScene);
    engine->Frame(kFrame);  // the services start, the save is read and the loading begins
    GameDataHandler::Instance->GameData->HelpValue = 1;
    for (int frame = 0; frame < kLoadingFrames; ++frame) {
      engine->Frame(kFrame);
      GameObject* start = engine->Find("MissionPage/Start");
      Button* button = start ? start->GetComponent<Button>() : nullptr;
      if (button && button->Click()) {
        VirtualInput::SetAxis("Vertical", 1);
        return true;
      }
    }
    return false;
  }
  ~LevelWalk() {
    VirtualInput::SetAxis("Vertical", 0);
    engine.reset();
    Settings::SetCurrent(nullptr);
  }

  // A quarter turn now and then, so that the view sweeps the streets rather than one wall.
  void Frame(int frame) {
    if (frame % 300 < 60 && PlayerController::Instance)
      PlayerController::Instance->_rotation.y += 1.5f;
    engine->Frame(kFrame);
  }
};

// Sums over the measured frames: times in microseconds, then what was drawn.
struct FrameSplit {
  int64_t frame = 0, logic = 0, physics = 0, drawing = 0;
  int64_t drawCalls = 0, triangles = 0, shadowDrawCalls = 0, shadowTriangles = 0;
};

void BM_WindowFrame(benchmark::State& state) {
  LevelWalk walk;  // first, for its data dir keeps the log off the terminal
  SdlWindow window;
  std::string error;
  if (!window.Open(false, true, error)) {
    state.SkipWithError(("skipped, for want of a display (xvfb-run gives one): " + error).c_str());
    return;
  }
  WindowOutputs outputs;
  outputs.StartDrawing();
  if (!outputs.scene || !outputs.ui) {
    state.SkipWithError("skipped: the window has no 3D view or no UI to draw with");
    return;
  }
  if (!walk.Start(int(state.range(0)))) {
    state.SkipWithError("the level's mission page could not be started");
    return;
  }
  outputs.scene->SetShadows(state.range(1) != 0);
  Ui::SetScreenSize(window.Pixels());
  int frame = 0;
  const auto runFrame = [&](FrameSplit* split) {
    const Clock::time_point began = Clock::now();
    walk.Frame(++frame);
    const Clock::time_point drawing = Clock::now();
    outputs.Draw(*walk.engine, window.Pixels());
    window.Present();
    window.WaitForGpu();
    const Clock::time_point ended = Clock::now();
    if (!split) return;
    const Engine::FrameCost& cost = walk.engine->LastFrameCost();
    const SceneRenderer::Stats& drawn = outputs.scene->LastStats();
    split->frame += MicrosBetween(began, ended);
    split->logic += cost.logicMicros;
    split->physics += cost.physicsMicros;
    split->drawing += MicrosBetween(drawing, ended);
    split->drawCalls += drawn.drawCalls;
    split->triangles += drawn.triangles;
    split->shadowDrawCalls += drawn.shadowDrawCalls;
    split->shadowTriangles += drawn.shadowTriangles;
  };
  for (int i = 0; i < kWarmUpFrames; ++i)
    runFrame(nullptr);
  FrameSplit split;
  for (auto _ : state)
    runFrame(&split);
  const double frames = double(state.iterations());
  const auto milliseconds = [&](int64_t micros) { return double(micros) / frames / 1000; };
  state.counters["fps"] = frames * 1e6 / double(split.frame);
  state.counters["frame_ms"] = milliseconds(split.frame);
  state.counters["logic_ms"] = milliseconds(split.logic);
  state.counters["physics_ms"] = milliseconds(split.physics);
  state.counters["drawing_ms"] = milliseconds(split.drawing);
  state.counters["draw_calls"] = double(split.drawCalls) / frames;
  state.counters["triangles"] = double(split.triangles) / frames;
  state.counters["shadow_draw_calls"] = double(split.shadowDrawCalls) / frames;
  state.counters["shadow_triangles"] = double(split.shadowTriangles) / frames;
}
BENCHMARK(BM_WindowFrame)
    ->ArgNames({"level", "shadows"})
    ->ArgsProduct({{4, 5, 6}, {0, 1}})
    ->Iterations(kFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Stompvale
