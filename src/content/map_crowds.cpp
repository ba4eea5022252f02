// People walk round the blocks on the pavement's outer strip, clear of the buildings and of the
// corner trees. Neighbouring blocks turn opposite ways, so the streets carry people both ways.

#include "content/map_crowds.h"

#include <algorithm>
#include <string>

#include "content/people.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "population/ai_handler.h"
#include "population/ai_waypoint.h"

namespace Stompvale {

namespace {
using Json = nlohmann::json;

// Plans crowd areas as plain data, then builds them as objects. PlanCrowds reads the options,
// picks blocks by letter or by position, and has Area lay a ring of points round each with the
// successor of every point. BuildCrowds turns each plan into an area object through LayWayPoints,
// links the waypoints by index and adds the handler last. The indices in `next` refer to the order
// of `wayPoints`, which must be kept from the plan to the built loop.
struct CrowdOptions {
  std::string letters;
  std::vector<std::pair<int, int>> police;
  float radius = 60;  // reaches the four blocks round an intersection from anywhere on it
  int count = 6, policeCount = 3, perSide = 3;
  float inset = 1;  // metres in from the block's edge
};

// The first malformed value ends the reading: options before it keep what was read and those after
// it their defaults. A bad "count" thus also leaves the police list empty.
CrowdOptions ReadOptions(const Json& crowds, std::string_view mapName) {
  CrowdOptions o;
  try {
    o.letters = crowds.value("letters", o.letters);
    o.radius = crowds.value("radius", o.radius);
    o.count = crowds.value("count", o.count);
    o.policeCount = crowds.value("policeCount", o.policeCount);
    // At least 1, since BlockRing divides by it; 1 puts waypoints on the corners alone.
    o.perSide = std::max(1, crowds.value("perSide", o.perSide));
    o.inset = crowds.value("inset", o.inset);
    for (const Json& at : crowds.value("police", Json::array()))
      o.police.emplace_back(at.at(0).get<int>(), at.at(1).get<int>());
  } catch (const Json::exception& e) {
    Log::Error("Map {}: crowds: {}", mapName, e.what());
  }
  return o;
}

CrowdAreaPlan Area(const CrowdBlock& block, const CrowdOptions& o, float blockSize, bool police) {
  CrowdAreaPlan plan;
  plan.name = std::string(police ? "PoliceArea" : "CrowdArea") + std::to_string(block.column) +
              "_" + std::to_string(block.row);
  plan.centre = block.centre;
  plan.radius = o.radius;
  plan.police = police;
  plan.maxAICount = police ? o.policeCount : o.count;
  // With a 36 m block and the default inset, the ring lies 17 m from the centre.
  plan.wayPoints = BlockRing(block.centre, blockSize / 2 - o.inset, o.perSide);
  const int n = int(plan.wayPoints.size());
  // Blocks that share a side differ in this parity. A civilian and a police area on the same block
  // turn the same way.
  const bool clockwise = (block.column + block.row) % 2 == 0;
  // Only the successors are reversed; the points stay in clockwise order. In a ring of 12, point
  // 11 leads to 0 clockwise and point 0 to 11 the other way, where adding n keeps the remainder
  // from going negative.
  for (int i = 0; i < n; ++i)
    plan.next.push_back(clockwise ? (i + 1) % n : (i + n - 1) % n);
  return plan;
}
}  // namespace

// Each side starts on its own corner and stops one step short of the next, which the following
// side supplies, so no corner appears twice. With half = 17 and perSide = 3 the north side has x =
// -17, -5.67 and 5.67, and the ring 12 points.
std::vector<Vector3> BlockRing(Vector3 centre, float half, int perSide) {
  std::vector<Vector3> ring;
  const float step = 2 * half / float(perSide);
  const Vector3 corners[] = {
      {-half, 0, half}, {half, 0, half}, {half, 0, -half}, {-half, 0, -half}};
  for (int side = 0; side < 4; ++side) {
    const Vector3 from = corners[side], to = corners[(side + 1) % 4];
    const Vector3 along = (to - from).Normalized();
    for (int k = 0; k < perSide; ++k)
      ring.push_back(centre + from + along * (step * float(k)));
  }
  return ring;
}

// Civilian areas come first, in grid order, then the police in the order listed. With no letters
// given there are no civilian areas.
std::vector<CrowdAreaPlan> PlanCrowds(const Json& crowds, const std::vector<CrowdBlock>& blocks,
                                      float blockSize, std::string_view mapName) {
  const CrowdOptions o = ReadOptions(crowds, mapName);
  std::vector<CrowdAreaPlan> plans;
  for (const CrowdBlock& block : blocks) {
    if (o.letters.find(block.letter) != std::string::npos)
      plans.push_back(Area(block, o, blockSize, false));
  }
  for (const auto& [column, row] : o.police) {
    // Named copies: a lambda may not capture a structured binding in every compiler we use.
    const auto at = std::pair(column, row);
    const auto it = std::find_if(blocks.begin(), blocks.end(), [&at](const CrowdBlock& b) {
      return b.column == at.first && b.row == at.second;
    });
    if (it == blocks.end()) {
      Log::Error("Map {}: crowds: police at block {} of row {}, which the grid doesn't have",
                 mapName, column, row);
      continue;
    }
    plans.push_back(Area(*it, o, blockSize, true));
  }
  return plans;
}

// The returned points keep the order of `points`, so a caller can link them by the same indices.
WayPointLoop LayWayPoints(Transform& parent, const std::string& name, Vector3 centre,
                          const std::vector<Vector3>& points, int layer, const std::string& prefix,
                          const std::function<void(GameObject&)>& volume) {
  WayPointLoop loop;
  loop.area = &CreateObject(name, &parent);
  loop.area->Tf().SetLocalPosition(centre);
  for (std::size_t i = 0; i < points.size(); ++i) {
    GameObject& point = CreateObject(prefix + std::to_string(i), &loop.area->Tf());
    point.SetLayer(layer);
    // Points come in the map's frame, but the child hangs under the area, so the centre is taken
    // off again.
    point.Tf().SetLocalPosition(points[i] - centre);
    volume(point);
    loop.points.push_back(&point);
  }
  return loop;
}

void BuildCrowds(Transform& map, const std::vector<CrowdAreaPlan>& plans) {
  GameObject& crowds = CreateObject("Crowds", &map);
  const int layer = PopulationLayer("AIHumanWaypoint");
  for (const CrowdAreaPlan& plan : plans) {
    const WayPointLoop loop = LayWayPoints(crowds.Tf(), plan.name, plan.centre, plan.wayPoints,
                                           layer, "WayPoint", [](GameObject& point) {
                                             BoxCollider& volume =
                                                 point.AddComponent<BoxCollider>();
                                             volume.SetSize({1.6f, 2, 1.6f});
                                             // Raised by half its height, so the 2 m box stands on
                                             // the waypoint and doesn't sink below it.
                                             volume.center = {0, 1, 0};
                                             volume.SetTrigger(true);
                                           });
    // A second pass, because a waypoint's successor may come later in the loop and must exist
    // before it can be linked. `next` needs a valid index for each waypoint; nothing checks that
    // here.
    for (std::size_t i = 0; i < loop.points.size(); ++i)
      loop.points[i]->AddComponent<AI::AIWayPoint>()._targetTransform =
          *loop.points[std::size_t(plan.next[i])];
    AI::AIHandler& handler = loop.area->AddComponent<AI::AIHandler>();
    handler.maxAICount = plan.maxAICount;
    handler.IsPolicePath = plan.police;
    handler.minCloseDistance = plan.radius;
  }
}

}  // namespace Stompvale
