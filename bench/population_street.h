#pragma once
// A synthetic street on the real engine for the crowd benchmarks: the game's own pedestrian
// templates walking many crowd areas on a grid, its traffic cars on square loops, and a dinosaur.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/people.h"
#include "content/vehicles.h"
#include "dinosaur/player_controller.h"
#include "hostiles/object_pools.h"
#include "level/game_manager_handler.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "population/ai_cars_handler.h"
#include "population/ai_controller.h"
#include "population/ai_handler.h"
#include "population/ai_waypoint.h"
#include "population/car_controller.h"
#include "population/car_waypoint.h"
#include "population/game_ai_handler.h"

namespace Stompvale {

class PopulationStreet {
 public:
  static constexpr double kFrame = 1.0 / 60;
  static constexpr int kPerArea = 8;         // waypoints of an area, and its head count
  static constexpr int kCarsPerArea = 6;     // one of each of the game's traffic cars
  static constexpr float kAreaSpacing = 30;  // metres between area centres on the grid
  // Every area counts as near the dinosaur, so that all of them have their people out.
  static constexpr float kEverywhere = 1e5f;

  // Every pedestrian out stays out of the dinosaur's reach: it stands above the grid's centre.
  PopulationStreet(int pedestrians, int cars) {
    Log::SetEcho(false);
    NamePopulationLayers();
    BuildRun();
    BuildPools();
    BuildCrowd();
    const int areas = std::max(1, pedestrians / PerArea());
    const int side = int(std::ceil(std::sqrt(double(areas))));
    centre_ = Vector3{float(side) * kAreaSpacing / 2, 0, float(side) * kAreaSpacing / 2};
    dino_->Tf().SetPosition(centre_ + Vector3{0, 200, 0});
    for (int i = 0; i < areas; ++i)
      CrowdArea({float(i % side) * kAreaSpacing, 0, float(i / side) * kAreaSpacing});
    for (int i = 0; i * kCarsPerArea < cars; ++i)
      TrafficArea({float(i) * 60, 0, -60}, std::min(kCarsPerArea, cars - i * kCarsPerArea));
    // The first frame starts the areas and brings everyone out; the next settle the physics.
    for (int i = 0; i < 3; ++i)
      engine.Frame(kFrame);
  }
  ~PopulationStreet() { Log::SetEcho(true); }
  PopulationStreet(const PopulationStreet&) = delete;
  PopulationStreet& operator=(const PopulationStreet&) = delete;

  static AI::GameAIHandler& Crowd() { return *AI::GameAIHandler::Instance; }
  GameObject& Dinosaur() const { return *dino_; }
  Vector3 Centre() const { return centre_; }

  Engine engine;  // first: everything below lives in its scene

 private:
  // An area has one pedestrian of each template out at most.
  static int PerArea() {
    const std::size_t civilians = Pooling::PoolManager::Instance->PrefabsAIHuman().size();
    return std::max(1, std::min(kPerArea, int(civilians)));
  }

  void BuildRun() {
    GameManagerHandler& run = CreateObject("Run").AddComponent<GameManagerHandler>();
    dino_ = &CreateObject("Dino");
    run.CurrentPlayer = dino_->AddComponent<PlayerController>();
  }
  static void BuildPools() {
    Instantiate(Template{"Pools", [](GameObject& root) {
                           Pooling::PoolManager& pool = root.AddComponent<Pooling::PoolManager>();
                           pool._prefabsAIHuman = CivilianTemplates();
                           pool._prefabAIHumanWayPoint = HumanWayPointTemplate();
                           pool._prefabsAICar = TrafficCarTemplates();
                         }});
  }
  // The level's crowd manager, with the level's detour probes.
  static void BuildCrowd() {
    const float d = 0.7071f;
    CreateObject("GameAIHandler").AddComponent<AI::GameAIHandler>()._directions = {
        {d, 0, d}, {-d, 0, d}, {1, 0, 0}, {-1, 0, 0}, {0, 0, -1}};
  }

  // A civilian area at `center` with a loop of waypoints on a circle of radius 10 round it.
  static void CrowdArea(Vector3 center) {
    Instantiate(Template{"CrowdArea",
                         [center](GameObject& root) {
                           std::vector<AI::AIWayPoint*> points;
                           for (int i = 0; i < kPerArea; ++i) {
                             const float angle = 6.2831853f * float(i) / float(kPerArea);
                             points.push_back(&Waypoint<AI::AIWayPoint>(
                                 root, "AIHumanWaypoint",
                                 center + Vector3{10 * std::cos(angle), 0, 10 * std::sin(angle)}));
                           }
                           for (std::size_t i = 0; i < points.size(); ++i)
                             points[i]->_targetTransform = points[(i + 1) % points.size()]->Owner();
                           AI::AIHandler& area = root.AddComponent<AI::AIHandler>();
                           area.maxAICount = PerArea();
                           area.minCloseDistance = kEverywhere;
                         }},
                center, Quaternion::identity);
  }
  // A traffic area with `cars` cars out on a square loop of 8 waypoints, 40 metres a side.
  static void TrafficArea(Vector3 corner, int cars) {
    Instantiate(
        Template{"TrafficArea",
                 [corner, cars](GameObject& root) {
                   std::vector<AI::CarAIWayPoint*> points;
                   for (int i = 0; i < 8; ++i) {
                     const float along = float(i % 2) * 20;
                     const Vector3 sides[] = {
                         {along, 0, 0}, {40, 0, along}, {40 - along, 0, 40}, {0, 0, 40 - along}};
                     points.push_back(&Waypoint<AI::CarAIWayPoint>(root, "AICarWayPoint",
                                                                   corner + sides[i / 2]));
                   }
                   for (std::size_t i = 0; i < points.size(); ++i)
                     points[i]->_targetTransform = points[(i + 1) % points.size()]->Owner();
                   AI::AICarsHandler& area = root.AddComponent<AI::AICarsHandler>();
                   area.maxCarsCount = cars;
                   area.minDistance = kEverywhere;
                 }},
        corner, Quaternion::identity);
  }
  template <class Point>
  static Point& Waypoint(GameObject& area, const char* layer, Vector3 at) {
    GameObject& point = CreateObject("WayPoint", &area.Tf());
    point.Tf().SetPosition(at);
    point.SetLayer(PopulationLayer(layer));
    point.AddComponent<SphereCollider>().SetRadius(1.5f);
    point.GetComponent<SphereCollider>()->SetTrigger(true);
    return point.AddComponent<Point>();
  }

  GameObject* dino_ = nullptr;
  Vector3 centre_;
};

}  // namespace Stompvale
