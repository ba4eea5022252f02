#pragma once
// The crowd areas of a map: a loop of waypoints round the pavement of each block the
// description's "crowds" names, civilian or police, with the area's radius and head count. Planned
// from the description by the map builder, then built as objects of the scene.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace Stompvale {

// A square of the grid as the crowds and the traffic see it.
struct CrowdBlock {
  char letter = 0;
  int column = 0, row = 0;
  Vector3 centre;       // on the ground, in the map's frame
  bool streets = true;  // streets run round it
};

// The ring round a block `half` metres out from its centre, from its north-west corner eastward,
// `perSide` points to a side: clockwise seen from above.
std::vector<Vector3> BlockRing(Vector3 centre, float half, int perSide);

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

// An area object at `centre` under `parent`, with a child named `prefix` and its number at each of
// `points` (in the map's frame) on `layer`, given its trigger volume by `volume`. The caller adds
// the waypoints' components and the area's handler.
struct WayPointLoop {
  GameObject* area = nullptr;
  std::vector<GameObject*> points;
};
WayPointLoop LayWayPoints(Transform& parent, const std::string& name, Vector3 centre,
                          const std::vector<Vector3>& points, int layer, const std::string& prefix,
                          const std::function<void(GameObject&)>& volume);

// "Crowds" under `map`: an area object per plan, its waypoints as children on the waypoint layer.
void BuildCrowds(Transform& map, const std::vector<CrowdAreaPlan>& plans);

}  // namespace Stompvale
