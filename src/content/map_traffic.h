#pragma once
// The traffic areas of a map: a loop of car waypoints round each block the description's
// "traffic" names, on the near lane of the streets round it, with the area's radius and car count.
// Planned from the description by the map builder, then built as objects of the scene.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/map_crowds.h"
#include "platform/engine.h"

namespace Stompvale {

struct TrafficAreaPlan {
  std::string name;
  Vector3 centre;
  std::vector<Vector3> wayPoints;  // in the map's frame, in driving order, each leading to the next
  float radius = 50;               // metres from the centre at which the area comes out
  int maxCarsCount = 0;
};

// One traffic area round each block with streets whose letter `traffic` lists. Malformed options
// are logged and their defaults used.
std::vector<TrafficAreaPlan> PlanTraffic(const nlohmann::json& traffic,
                                         const std::vector<CrowdBlock>& blocks, float blockSize,
                                         float roadWidth, std::string_view mapName);

// "Traffic" under `map`: an area object per plan, its waypoints as children on the car waypoint
// layer.
void BuildTraffic(Transform& map, const std::vector<TrafficAreaPlan>& plans);

}  // namespace Stompvale
