#pragma once
// The traffic's roads: fixed car waypoints that pass a car on to their successor, and the curve
// points a car lays out from the traffic pool to take a corner, which only that car follows.

#include "platform/engine.h"

namespace Stompvale::AI {

class AICarController;

// A trigger volume on a traffic route; it steers only a car heading for it.
class CarAIWayPoint : public Component {
 public:
  static constexpr float kCornerReach = 5;  // units past the corner where its curve ends

  Ref<GameObject> _targetTransform;  // the next waypoint of the route
  bool used = false;                 // taken as a spawn point by its area's current spawn

  const Ref<GameObject>& TargetTransform() const { return _targetTransform; }
  // Where a curve round this corner ends: on the way to the successor.
  Vector3 TransformPointInTargetDirection() const;

  void OnTriggerEnter(Collider& other) override;
};

// One point of a car's corner curve: hands its car on to `targetTransform`, then goes back to the
// pool. Another car passing through it is none of its business.
class DynamicCarAIWayPoint : public Component {
 public:
  Ref<GameObject> targetTransform;  // the next curve point, or the corner's successor
  Ref<AICarController> carParent;   // the car that laid it

  void OnTriggerEnter(Collider& other) override;
};

// The intact car whose body `other` is, or null for anything else (sensors, wrecks, people).
AICarController* TrafficCarOf(const Collider& other);

}  // namespace Stompvale::AI
