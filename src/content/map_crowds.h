#pragma once
// The crowd areas of a map: a loop of waypoints round the pavement of each block the
// description's "crowds" names, civilian or police, with the area's radius and head count. Planned
// from the description by the map builder, then built as objects of the scene.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace Stompvale {

struct CrowdBlock {
  char letter = 0;
  int column = 0, row = 0;
  Vector3 centre;  // on the ground, in the map's frame
};

struct CrowdAreaPlan {
  std::string name;
  Vector3 centre;
  std::vector<Vector3> wayPoints;  // in the map's frame, in walking order
  std::vector<int> next;           // each waypoint's successor, by index
  float radius = 50;               // metres from the centre at which the area comes out
  int maxAICount = 0;
  bool police = false;
};

// One civilian area round each block whose letter `crowds` lists, and a police area as well round
// each block it names by [column, row]. Malformed options are logged and their defaults used.
std::vector<CrowdAreaPlan> PlanCrowds(const nlohmann::json& crowds,
                                      const std::vector<CrowdBlock>& blocks, float blockSize,
                                      std::string_view mapName);

// "Crowds" under `map`: an area object per plan, its waypoints as children on the waypoint layer.
void BuildCrowds(Transform& map, const std::vector<CrowdAreaPlan>& plans);

}  // namespace Stompvale
