#pragma once
// What the crowd and the traffic areas do alike: follow the dinosaur in and out of their radius,
// draw a free waypoint and an unused template for each spawn, and send back what they put out.

#include <algorithm>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/random.h"

namespace Stompvale::AI {

// A waypoint not yet used by the spawn, marked used, with its index in `index`; null once none
// is left (a waypoint gone from the scene can't be drawn).
template <class Point>
Point* DrawFreeWayPoint(const std::vector<Ref<Point>>& points, int& index) {
  const bool anyFree =
      std::any_of(points.begin(), points.end(), [](const Ref<Point>& p) { return p && !p->used; });
  if (!anyFree) return nullptr;
  Point* point = nullptr;
  do {
    index = Random::Range(0, int(points.size()));
    point = points[std::size_t(index)].Get();
  } while (!point || point->used);
  point->used = true;
  return point;
}

// One of `count` templates that `used` does not hold yet, added to it and left in `index`.
inline int DrawUnusedTemplate(int count, std::vector<int>& used, int& index) {
  do {
    index = Random::Range(0, count);
  } while (std::find(used.begin(), used.end(), index) != used.end());
  used.push_back(index);
  return index;
}

enum class AreaChange { None, Entered, Left };

// The area's check each frame: `direction` and `sqrDistance` from the area to the dinosaur, and
// the area in `nearest` exactly while the dinosaur is strictly within `radius`.
template <class Area>
AreaChange FollowDinosaur(Area& area, std::vector<Ref<Area>>& nearest, float radius,
                          Vector3 dinosaur) {
  area.direction = dinosaur - area.Tf().Position();
  area.sqrDistance = area.direction.SqrMagnitude();
  const Ref<Area> self(&area);
  const bool listed = std::find(nearest.begin(), nearest.end(), self) != nearest.end();
  if (area.sqrDistance < radius * radius) {
    if (listed) return AreaChange::None;
    nearest.push_back(self);
    return AreaChange::Entered;
  }
  if (!listed) return AreaChange::None;
  std::erase(nearest, self);
  return AreaChange::Left;
}

// Everything an area put out goes back to the pool, leaving the manager's `live` list and
// stopping. Each is off the area's list before it goes: one going back may unlist itself.
template <class Controller>
void SendBack(std::vector<Ref<GameObject>>& spawned, std::vector<Ref<Controller>>& live) {
  while (!spawned.empty()) {
    GameObject* object = spawned.back().Get();
    spawned.pop_back();
    if (!object) continue;
    Controller* ai = object->GetComponent<Controller>();
    if (ai) std::erase(live, Ref<Controller>(ai));
    object->SetActive(false);
    if (ai) ai->startMoving = false;
  }
}

}  // namespace Stompvale::AI
