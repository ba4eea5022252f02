/*
 * Passes a car from point to point along its route: a trigger first gets the car from TrafficCarOf
 * and, if that car is its to steer, swaps the target and only then turns the car towards it.
 */
#include "population/car_waypoint.h"

#include "platform/physics.h"
#include "population/car_controller.h"

namespace Stompvale::AI {

AICarController* TrafficCarOf(const Collider& other) {
  if (other.IsTrigger()) return nullptr;
  AICarController* car = other.Owner().GetComponentInParent<AICarController>();
  if (!car) return nullptr;
  // An intact car carries "CarObject"; a wreck is "ObjectBlasted" and drives nowhere.
  const GameObject& body = car->Owner();
  return body.CompareTag("CityAI") || body.CompareTag("CarObject") ? car : nullptr;
}

Vector3 CarAIWayPoint::TransformPointInTargetDirection() const {
  const Vector3 here = Tf().Position();
  const GameObject* next = _targetTransform.Get();
  if (!next) return here;
  // With the corner at (0,0,0) and the successor at (20,0,0) the result is (5,0,0); a successor
  // nearer than 5 units is overshot.
  return here + (next->Tf().Position() - here).Normalized() * kCornerReach;
}

void CarAIWayPoint::OnTriggerEnter(Collider& other) {
  AICarController* car = TrafficCarOf(other);
  // A waypoint without a successor leaves the car's target as it is.
  if (!car || car->target.Get() != &Owner() || !_targetTransform) return;
  car->target = _targetTransform;
  car->RotateTowardsTarget();
}

void DynamicCarAIWayPoint::OnTriggerEnter(Collider& other) {
  AICarController* car = TrafficCarOf(other);
  if (!car || car != carParent.Get()) return;
  car->target = targetTransform;
  car->RotateTowardsTarget();
  car->PassedCurvePoint(Owner());
}

}  // namespace Stompvale::AI
