#pragma once
// The crowd's walking paths: fixed waypoints that pass a pedestrian on to their successor, and the
// temporary flee and detour points that pedestrians take from the crowd pool and hand back.

#include "platform/engine.h"

namespace Stompvale::AI {

class AIController;

// A trigger volume on a crowd route. Any pedestrian walking through it without a temporary
// waypoint takes up the route from here, whether or not it was heading for this one.
class AIWayPoint : public Component {
 public:
  Ref<GameObject> _targetTransform;  // the next waypoint of the route
  bool used = false;                 // taken as a spawn point by its area's current spawn

  const Ref<GameObject>& TargetTransform() const { return _targetTransform; }

  void OnTriggerEnter(Collider& other) override;
};

// A flee or detour point: steers only the pedestrian whose temporary waypoint it is, then sends it
// on to `targetTransform` and goes back to the pool.
class DynamicAIWayPoint : public Component {
 public:
  Ref<GameObject> targetTransform;    // the onward target to hand the pedestrian back to
  Ref<AIController> characterParent;  // the pedestrian last found entering the volume

  // Sends the pedestrian's temporary waypoint back to the pool and forgets it, so that nothing
  // can be steered by a point its owner will never reach.
  static void Release(AIController& pedestrian);

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace Stompvale::AI
