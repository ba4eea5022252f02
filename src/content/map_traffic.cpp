// Cars drive clockwise round a block in the half of each street next to it, so the two loops on
// either side of a street carry its traffic both ways on the right, and no two loops cross: each
// takes only the quarter of an intersection at its own block's corner.

#include "content/map_traffic.h"

#include <algorithm>

#include "content/people.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "population/ai_cars_handler.h"
#include "population/car_waypoint.h"

namespace Stompvale {

namespace {
using Json = nlohmann::json;

constexpr float kWayPointRadius = 1.5f;

struct TrafficOptions {
  std::string letters;
  float radius = 60;  // as the crowds': the blocks round the dinosaur's intersection
  int count = 2, perSide = 2;
};

TrafficOptions ReadOptions(const Json& traffic, std::string_view mapName) {
  TrafficOptions o;
  try {
    o.letters = traffic.value("letters", o.letters);
    o.radius = traffic.value("radius", o.radius);
    o.count = traffic.value("count", o.count);
    o.perSide = std::max(1, traffic.value("perSide", o.perSide));
  } catch (const Json::exception& e) {
    Log::Error("Map {}: traffic: {}", mapName, e.what());
  }
  return o;
}
}  // namespace

std::vector<TrafficAreaPlan> PlanTraffic(const Json& traffic, const std::vector<CrowdBlock>& blocks,
                                         float blockSize, float roadWidth,
                                         std::string_view mapName) {
  const TrafficOptions o = ReadOptions(traffic, mapName);
  // The middle of the street's near half.
  const float lane = blockSize / 2 + roadWidth / 4;
  std::vector<TrafficAreaPlan> plans;
  for (const CrowdBlock& block : blocks) {
    if (!block.streets || o.letters.find(block.letter) == std::string::npos) continue;
    TrafficAreaPlan plan;
    plan.name = "TrafficArea" + std::to_string(block.column) + "_" + std::to_string(block.row);
    plan.centre = block.centre;
    plan.radius = o.radius;
    plan.maxCarsCount = o.count;
    plan.wayPoints = BlockRing(block.centre, lane, o.perSide);
    plans.push_back(std::move(plan));
  }
  return plans;
}

void BuildTraffic(Transform& map, const std::vector<TrafficAreaPlan>& plans) {
  GameObject& traffic = CreateObject("Traffic", &map);
  const int layer = PopulationLayer("AICarWayPoint");
  for (const TrafficAreaPlan& plan : plans) {
    const WayPointLoop loop = LayWayPoints(traffic.Tf(), plan.name, plan.centre, plan.wayPoints,
                                           layer, "CarWayPoint", [](GameObject& point) {
                                             SphereCollider& volume =
                                                 point.AddComponent<SphereCollider>();
                                             volume.SetRadius(kWayPointRadius);
                                             volume.center = {0, 1, 0};
                                             volume.SetTrigger(true);
                                           });
    const std::size_t n = loop.points.size();
    for (std::size_t i = 0; i < n; ++i)
      loop.points[i]->AddComponent<AI::CarAIWayPoint>()._targetTransform =
          *loop.points[(i + 1) % n];
    AI::AICarsHandler& handler = loop.area->AddComponent<AI::AICarsHandler>();
    handler.maxCarsCount = plan.maxCarsCount;
    handler.minDistance = plan.radius;
  }
}

}  // namespace Stompvale
