/*
 * Derives a car's brake from the list of solid colliders in its front sensor. Entering adds one,
 * leaving removes it, and each physics step drops those that vanished without an exit; all three
 * end in UpdateBrake. Clear empties the list and releases the brake together, also when the sensor
 * is switched off.
 */
#include "population/car_obstacle_handler.h"

#include <algorithm>

#include "platform/physics.h"
#include "population/car_controller.h"

namespace Stompvale::AI {

void CarObstacleHandler::OnCreate() {
  m_aicarcontroller = Owner().GetComponentInParent<AICarController>();
  obstacles.reserve(kExpectedObstacles);
}

void CarObstacleHandler::Clear() {
  obstacles.clear();
  if (AICarController* car = m_aicarcontroller.Get()) car->brake = false;
}

void CarObstacleHandler::OnDisable() {
  Clear();
}

bool CarObstacleHandler::Ignores(const Collider& other) const {
  if (other.IsTrigger()) return true;
  const int waypoints = Layers::FromName("AICarWayPoint");
  if (waypoints >= 0 && other.Owner().Layer() == waypoints) return true;
  const AICarController* car = m_aicarcontroller.Get();
  // The car's own parts would otherwise hold its brake for good. Without a car, everything is
  // ignored.
  return !car || other.Owner().Tf().IsChildOf(car->Tf());
}

void CarObstacleHandler::OnTriggerEnter(Collider& other) {
  if (Ignores(other)) return;
  const Ref<Collider> entry(&other);
  if (std::find(obstacles.begin(), obstacles.end(), entry) == obstacles.end())
    obstacles.push_back(entry);
  UpdateBrake();
}

void CarObstacleHandler::OnTriggerExit(Collider& other) {
  std::erase(obstacles, Ref<Collider>(&other));
  UpdateBrake();
}

void CarObstacleHandler::OnPhysicsStep() {
  // Whatever emptied the list has already released the brake.
  if (obstacles.empty()) return;
  // Something destroyed or switched off in front of the car never says it left.
  std::erase_if(obstacles, [](const Ref<Collider>& entry) {
    const Collider* collider = entry.Get();
    return !collider || !collider->IsActiveAndEnabled();
  });
  UpdateBrake();
}

void CarObstacleHandler::UpdateBrake() {
  if (AICarController* car = m_aicarcontroller.Get()) car->brake = !obstacles.empty();
}

}  // namespace Stompvale::AI
