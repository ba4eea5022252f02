#pragma once
// A started app in a level of the city for the benchmarks, the clock running; as the reference
// scene, with its streets as full as 200 pedestrians and 40 cars out at once.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "bench_data_dir.h"
#include "content/scenes.h"
#include "hostiles/object_pools.h"
#include "level/level_time_manager.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "population/ai_cars_handler.h"
#include "population/ai_handler.h"
#include "profile/game_data_handler.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"

namespace Stompvale {

// The reference scene's counts, and how its shots are fired round the dinosaur: outward and
// slightly down, into the street, so that they hurt nobody and the crowd stays out.
namespace Reference {
inline constexpr int kPedestrians = 200, kCars = 40, kSoldiers = 10, kBullets = 64;
inline constexpr float kShotDrop = -0.06f, kShotReach = 60;  // the ground 25 metres out
inline constexpr float kBulletSpeed = 120;                   // the game's bullets'
}  // namespace Reference

namespace CityRunDetail {

inline constexpr double kFrame = 1.0 / 60;

// Shares `total` out among the areas not yet out, a head at a time and none beyond its room,
// less those the areas already out have; every area counts as near wherever the dinosaur is, so
// that all of them are out at once.
template <class Area>
void Share(const std::vector<Area*>& areas, int total, int Area::*count, float Area::*radius,
           const std::function<int(const Area&)>& room) {
  std::vector<Area*> waiting;
  for (Area* area : areas) {
    area->*radius = 1e5f;
    if (area->isInitialized || area->isInitializing) {
      total -= int(area->instantiatedAIObjects.size());
      continue;
    }
    area->*count = 0;
    waiting.push_back(area);
  }
  for (bool grew = true; grew && total > 0;) {
    grew = false;
    for (Area* area : waiting) {
      if (total == 0 || area->*count >= room(*area)) continue;
      ++(area->*count);
      --total;
      grew = true;
    }
  }
}

// The level's streets as full as the reference scene's: its civilian areas and its traffic.
inline void FillTheStreets(Engine& engine) {
  std::vector<AI::AIHandler*> crowds, civilian;
  std::vector<AI::AICarsHandler*> traffic;
  for (const std::unique_ptr<GameObject>& root : engine.ActiveScene().Roots()) {
    root->GetComponentsInChildren(crowds);
    root->GetComponentsInChildren(traffic);
  }
  for (AI::AIHandler* area : crowds) {
    if (!area->IsPolicePath) civilian.push_back(area);
  }
  const Pooling::PoolManager& pool = *Pooling::PoolManager::Instance;
  const int people = int(pool.PrefabsAIHuman().size()), cars = int(pool.PrefabsAICar().size());
  Share<AI::AIHandler>(civilian, Reference::kPedestrians, &AI::AIHandler::maxAICount,
                       &AI::AIHandler::minCloseDistance, [people](const AI::AIHandler& area) {
                         return std::min(people, int(area._wayPoints.size()));
                       });
  Share<AI::AICarsHandler>(traffic, Reference::kCars, &AI::AICarsHandler::maxCarsCount,
                           &AI::AICarsHandler::minDistance, [cars](const AI::AICarsHandler& area) {
                             return std::min(cars, int(area._carAIWayPoints.size()));
                           });
}

}  // namespace CityRunDetail

// A started app with the tutorial done, in a level of the city, the clock running; with
// `reference`, the streets as full as the reference scene's.
struct CityRun {
  BenchDataDir dir;  // first: it outlives the settings and the engine that write into it

  CityRun(int level, bool reference) {
    settings = std::make_unique<StoredSettings>(dir.path / kSettingsFileName);
    Settings::SetCurrent(settings.get());
    engine = std::make_unique<Engine>();
    RegisterScenes(*engine);
    engine->StartWith(kStartScene);
    engine->Frame(CityRunDetail::kFrame);
    GameDataHandler::Instance->GameData->HelpValue = 1;
    GlobalVaribales::Instance->SelectedLevel = level;
    GlobalVaribales::Instance->SelectedDino = 6;
    engine->LoadScene(GlobalVaribales::Instance->ReturnGamePlayScene());
    engine->Frame(CityRunDetail::kFrame);  // the level is built: its areas know their waypoints
    if (reference) CityRunDetail::FillTheStreets(*engine);
    for (int i = 0; i < 60; ++i)
      engine->Frame(CityRunDetail::kFrame);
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

}  // namespace Stompvale
