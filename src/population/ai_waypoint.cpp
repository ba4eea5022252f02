/*
 * Steers pedestrians as their bodies enter trigger volumes, giving each a new target and turning
 * it there at once. The pedestrian's dynamicWaypoint decides which kind of point may act: a fixed
 * one only while it is null, a temporary one only while it refers to that very point.
 */
#include "population/ai_waypoint.h"

#include "platform/physics.h"
#include "population/ai_controller.h"

namespace Stompvale::AI {

namespace {
// A pedestrian's own body walking in: not its sensor, not scenery.
bool IsPedestrianBody(const Collider& other) {
  return !other.IsTrigger() && other.Owner().CompareTag("CityAI");
}
}  // namespace

void AIWayPoint::OnTriggerEnter(Collider& other) {
  if (!IsPedestrianBody(other) || !_targetTransform) return;
  AIController* pedestrian = other.Owner().GetComponent<AIController>();
  if (!pedestrian || pedestrian->dynamicWaypoint) return;
  pedestrian->targetTransform = _targetTransform;
  pedestrian->RotateTowardsTarget();
}

void DynamicAIWayPoint::Release(AIController& pedestrian) {
  if (GameObject* point = pedestrian.dynamicWaypoint.Get()) point->SetActive(false);
  pedestrian.dynamicWaypoint = nullptr;
}

void DynamicAIWayPoint::OnTriggerEnter(Collider& other) {
  if (!IsPedestrianBody(other)) return;
  AIController* pedestrian = other.Owner().GetComponentInParent<AIController>();
  characterParent = pedestrian;
  if (!pedestrian || pedestrian->dynamicWaypoint.Get() != &Owner()) return;
  pedestrian->targetTransform = targetTransform;
  pedestrian->RotateTowardsTarget();
  // Forgotten before the point is switched off, which lets fixed waypoints steer the pedestrian
  // again.
  pedestrian->dynamicWaypoint = nullptr;
  Owner().SetActive(false);
}

}  // namespace Stompvale::AI
