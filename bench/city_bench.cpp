// A frame of the city level with the dinosaur walking down its streets through the crowd:
// callbacks, timed calls, routines, tweens, the animator, the people and cars out, and physics
// together, nothing drawn. The budget is a tenth of a 60 Hz frame on one core; the counters
// split a frame into logic and physics, as the window's benchmark does, and count who is out.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "bench_data_dir.h"
#include "content/scenes.h"
#include "dinosaur/player_controller.h"
#include "level/level_time_manager.h"
#include "platform/joystick.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "population/game_ai_handler.h"
#include "profile/game_data_handler.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"

namespace Stompvale {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kFramesPerAim = 30;
constexpr float kPassedBy = 4;  // metres: a pedestrian this close is reached, the next is aimed at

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

// Sums over the measured frames: the engine's split in microseconds, then who was out.
struct CitySplit {
  int64_t logic = 0, physics = 0;
  int64_t pedestrians = 0, inReach = 0, cars = 0;

  void Add(const Engine& engine) {
    logic += engine.LastFrameCost().logicMicros;
    physics += engine.LastFrameCost().physicsMicros;
    if (const AI::GameAIHandler* crowd = AI::GameAIHandler::Instance) {
      pedestrians += int64_t(crowd->allAIHumans.size());
      for (const Ref<AI::AIController>& entry : crowd->allAIHumans) {
        const AI::AIController* pedestrian = entry.Get();
        if (pedestrian && pedestrian->distanceToPlayer <= pedestrian->playerDistance) ++inReach;
      }
      cars += int64_t(crowd->allAICars.size());
    }
  }
};

// Turns the dinosaur toward the nearest pedestrian not yet reached, so that it keeps walking into
// the crowd rather than along an empty street.
void HeadForTheCrowd() {
  PlayerController* dino = PlayerController::Instance;
  const AI::GameAIHandler* crowd = AI::GameAIHandler::Instance;
  if (!dino || !crowd) return;
  const Vector3 here = dino->Tf().Position();
  float nearest = std::numeric_limits<float>::infinity();
  Vector3 toward;
  for (const Ref<AI::AIController>& entry : crowd->allAIHumans) {
    const AI::AIController* pedestrian = entry.Get();
    if (!pedestrian || pedestrian->isDead) continue;
    Vector3 offset = pedestrian->Tf().Position() - here;
    offset.y = 0;
    const float distance = offset.SqrMagnitude();
    if (distance > kPassedBy * kPassedBy && distance < nearest) {
      nearest = distance;
      toward = offset;
    }
  }
  if (nearest < std::numeric_limits<float>::infinity())
    dino->_rotation.y = std::atan2(toward.x, toward.z) * 57.29578f;
}

void BM_CityFrameWithTheDinosaurWalking(benchmark::State& state) {
  CityRun run;
  VirtualInput::SetAxis("Vertical", 1);
  int frame = 0;
  CitySplit split;
  for (auto _ : state) {
    if (frame++ % kFramesPerAim == 0) HeadForTheCrowd();
    run.engine->Frame(kFrame);
    split.Add(*run.engine);
  }
  VirtualInput::SetAxis("Vertical", 0);
  const double frames = double(state.iterations());
  state.counters["logic_us"] = double(split.logic) / frames;
  state.counters["physics_us"] = double(split.physics) / frames;
  state.counters["pedestrians"] = double(split.pedestrians) / frames;
  state.counters["in_reach"] = double(split.inReach) / frames;  // of the dinosaur: reacting
  state.counters["cars"] = double(split.cars) / frames;
}
BENCHMARK(BM_CityFrameWithTheDinosaurWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Stompvale
