// A frame of the city level with the dinosaur walking down its streets: callbacks, timed calls,
// routines, tweens, the animator and physics together, nothing drawn. The budget is a tenth of
// a 60 Hz frame on one core.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_data_dir.h"
#include "content/scenes.h"
#include "level/level_time_manager.h"
#include "platform/joystick.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "profile/game_data_handler.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"

namespace Stompvale {
namespace {

constexpr double kFrame = 1.0 / 60;

// A started app with the tutorial done, in level 4 of the city, the clock running.
struct CityRun {
  BenchDataDir dir;  // first: it outlives the settings and the engine that write into it

  CityRun() {
    settings = std::make_unique<StoredSettings>(dir.path / kSettingsFileName);
    Settings::SetCurrent(settings.get());
    engine = std::make_unique<Engine>();
    RegisterScenes(*engine);
    engine->StartWith(kStartScene);
    engine->Frame(kFrame);
    GameDataHandler::Instance->GameData->HelpValue = 1;
    GlobalVaribales::Instance->SelectedLevel = 4;
    GlobalVaribales::Instance->SelectedDino = 6;
    engine->LoadScene(GlobalVaribales::Instance->ReturnGamePlayScene());
    for (int i = 0; i < 60; ++i)
      engine->Frame(kFrame);
    LevelTimeManager::Instance->StartGameTimer();
    LevelTimeManager::Instance->TargetTime = 1e9f;  // the clock never runs out while we measure
  }
  ~CityRun() {
    engine.reset();
    Settings::SetCurrent(nullptr);
  }
  std::unique_ptr<StoredSettings> settings;
  std::unique_ptr<Engine> engine;
};

void BM_CityFrameWithTheDinosaurWalking(benchmark::State& state) {
  CityRun run;
  VirtualInput::SetAxis("Vertical", 1);
  int frame = 0;
  for (auto _ : state) {
    // Turn now and then so that the walk stays among the streets.
    if (++frame % 240 == 0) VirtualInput::SetAxis("Vertical", frame % 480 == 0 ? 1.0f : -1.0f);
    run.engine->Frame(kFrame);
  }
}
BENCHMARK(BM_CityFrameWithTheDinosaurWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Stompvale
