/*
 * Puts pooled cars out on one area's waypoints while the dinosaur is near. OnCreate collects the
 * waypoints, OnStart cuts the car count to what can be served, and OnFrame watches the dinosaur
 * come and go. Entering only asks the crowd handler to generate; the cars themselves come out
 * through InitAI. Each car is entered in the area's own list and in the crowd's, and leaving hands
 * both to SendBack.
 */
#include "population/ai_cars_handler.h"

#include "dinosaur/player_controller.h"
#include "dinosaur/vehicle_blast.h"
#include "hostiles/object_pools.h"
#include "level/game_manager_handler.h"
#include "platform/log.h"
#include "population/area_rules.h"
#include "population/car_controller.h"
#include "population/car_waypoint.h"
#include "population/game_ai_handler.h"

namespace Stompvale::AI {

namespace {
const PlayerController* CurrentDinosaur() {
  const GameManagerHandler* run = GameManagerHandler::Instance;
  return run ? run->CurrentPlayer.Get() : nullptr;
}
}  // namespace

void AICarsHandler::OnCreate() {
  std::vector<CarAIWayPoint*> found;
  Owner().GetComponentsInChildren(found);
  _carAIWayPoints.clear();
  for (CarAIWayPoint* point : found) {
    // A dead end would send its car off the map: such a point is no spawn point.
    if (!point->TargetTransform()) {
      Log::Warn("Traffic area '{}': car waypoint '{}' has no successor and is left out",
                Owner().Name(), point->Owner().Name());
      continue;
    }
    _carAIWayPoints.emplace_back(point);
  }
}

int AICarsHandler::TemplateCount() {
  const Pooling::PoolManager* pool = Pooling::PoolManager::Instance;
  return pool ? int(pool->PrefabsAICar().size()) : 0;
}

// Needs the waypoints from OnCreate. With 6 cars asked for, 4 waypoints and 5 templates the count
// becomes 4. A negative count becomes 0, as the casts to size_t below would make it huge.
void AICarsHandler::OnStart() {
  // Every car out gets a waypoint and a template of its own.
  maxCarsCount =
      std::max(std::min({maxCarsCount, int(_carAIWayPoints.size()), TemplateCount()}), 0);
  if (_carAIWayPoints.empty())
    Log::Warn("Traffic area '{}' has no car waypoint and spawns no car", Owner().Name());
  else if (TemplateCount() == 0)
    Log::Warn("Traffic area '{}' has no car template and spawns no car", Owner().Name());
  prefabsInstantiated.reserve(std::size_t(maxCarsCount));
  instantiatedAIObjects.reserve(std::size_t(maxCarsCount));
  // Room for every area and every car it may put out, so that driving around allocates nothing.
  if (GameAIHandler* crowd = GameAIHandler::Instance) {
    // Adds to the capacity, not the size, because the other areas' reservations may still be
    // empty: three areas of 4 cars make room for at least 12.
    crowd->playerNearestAreaAICars.reserve(crowd->playerNearestAreaAICars.capacity() + 1);
    crowd->allAICars.reserve(crowd->allAICars.capacity() + std::size_t(maxCarsCount));
  }
}

void AICarsHandler::OnFrame() {
  GameAIHandler* crowd = GameAIHandler::Instance;
  const PlayerController* dinosaur = CurrentDinosaur();
  if (!crowd || !dinosaur) return;
  switch (FollowDinosaur(*this, crowd->playerNearestAreaAICars, minDistance,
                         dinosaur->Tf().Position())) {
    case AreaChange::Entered:
      crowd->GenerateAI();
      break;
    case AreaChange::Left:
      SendBack(instantiatedAIObjects, crowd->allAICars);
      // Lets the next InitAI spawn again; without this the area would stay empty on the dinosaur's
      // return.
      isInitialized = false;
      break;
    case AreaChange::None:
      break;
  }
}

void AICarsHandler::Disown(const GameObject& car) {
  // The const_cast only serves to build a Ref to compare with; the car is not changed.
  std::erase(instantiatedAIObjects, Ref<GameObject>(const_cast<GameObject*>(&car)));
}

void AICarsHandler::InitAI() {
  if (isInitializing || isInitialized || !GameAIHandler::Instance) return;
  isInitializing = true;
  // Each round starts with all waypoints free and no template taken, or the marks of the last
  // visit would leave fewer to draw from.
  for (const Ref<CarAIWayPoint>& point : _carAIWayPoints) {
    if (point) point->used = false;
  }
  prefabsInstantiated.clear();
  for (int i = 0; i < maxCarsCount; ++i)
    SpawnOne();
  isInitializing = false;
  // Set even if fewer cars came out than planned, so the area does not try again until the
  // dinosaur has left and come back.
  isInitialized = true;
}

CarAIWayPoint* AICarsHandler::DrawWayPoint() {
  return DrawFreeWayPoint(_carAIWayPoints, wayPointIndex);
}

int AICarsHandler::DrawTemplate() {
  return DrawUnusedTemplate(TemplateCount(), prefabsInstantiated, prefabIndex);
}

void AICarsHandler::SpawnOne() {
  Pooling::PoolManager* pool = Pooling::PoolManager::Instance;
  if (!pool) return;
  // Drawn before the car, so that running out of waypoints takes nothing from the pool.
  CarAIWayPoint* start = DrawWayPoint();
  if (!start) return;
  GameObject* car = pool->InstantiateCarAI(DrawTemplate());
  if (!car) return;
  // Placed before it is switched on, so that nothing started by the activation sees the spot where
  // its last drive ended.
  car->Tf().SetPositionAndRotation(start->Tf().Position(), Quaternion::identity);
  car->SetActive(true);
  SetOnItsWay(*car, *start);
}

void AICarsHandler::SetOnItsWay(GameObject& car, const CarAIWayPoint& start) {
  AICarController* ai = car.GetComponent<AICarController>();
  if (!ai) {
    Log::Warn("Traffic area '{}': '{}' has no car driver", Owner().Name(), car.Name());
    car.SetActive(false);
    return;
  }
  // The car stands on the start point and heads for that point's successor. The target has to be
  // set before the turn, which goes by it.
  ai->target = start.TargetTransform();
  ai->startMoving = false;  // faces its way at once
  ai->RotateTowardsTarget();
  ai->startMoving = true;
  ai->ClearBrake();
  ai->area = this;
  // A pooled car may come back from its last drive damaged or wrecked, so it is restored here.
  if (VehicleBlast* blast = car.GetComponent<VehicleBlast>()) {
    blast->ResetVehicle();
    blast->RestoreHealth();
  }
  instantiatedAIObjects.emplace_back(car);
  // The instance is there, as InitAI returns early without one.
  auto& out = GameAIHandler::Instance->allAICars;
  // Listed once whatever an earlier drive left behind, or it would drive at twice the speed.
  std::erase(out, Ref<AICarController>(ai));
  out.emplace_back(ai);
}

}  // namespace Stompvale::AI
