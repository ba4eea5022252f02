/*
 * Links a car to the corner ahead of it: OnCreate caches the car the sensor belongs to, and
 * OnTriggerEnter starts the curve only at the waypoint that is the car's current target.
 */
#include "population/parabolic_path_handler.h"

#include "platform/physics.h"
#include "population/car_controller.h"
#include "population/car_waypoint.h"

namespace Stompvale::AI {

void ParabolicPathHandler::OnCreate() {
  aICarController = Owner().GetComponentInParent<AICarController>();
}

void ParabolicPathHandler::OnTriggerEnter(Collider& other) {
  AICarController* car = aICarController.Get();
  CarAIWayPoint* corner = other.Owner().GetComponent<CarAIWayPoint>();
  if (!car || !corner || car->target.Get() != &corner->Owner()) return;
  car->ActiveParabolaPath(*corner);
}

}  // namespace Stompvale::AI
