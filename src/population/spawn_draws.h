#pragma once
// The two draws of an area's spawn, shared by the crowd and the traffic areas: a free waypoint to
// start from and a template not yet used by this spawn, both uniform.

#include <algorithm>
#include <vector>

#include "platform/engine.h"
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

}  // namespace Stompvale::AI
