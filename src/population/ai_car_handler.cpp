/*
 * Sets motor and brake torque on a traffic car's physics wheels at each physics step and poses the
 * visible wheels to match; a car without a controller counts as driving.
 */
#include "population/ai_car_handler.h"

#include "population/car_controller.h"

void AICarHandler::OnCreate() {
  car_ = Owner().GetComponentInParent<Stompvale::AI::AICarController>();
}

void AICarHandler::OnPhysicsStep() {
  const Stompvale::AI::AICarController* car = car_.Get();
  // A halted car or a wreck must not push on against what stopped it.
  const bool drives = !car || car->Drives();
  for (const Wheel& wheel : wheels) {
    Stompvale::WheelCollider* collider = wheel.wheelCollider.Get();
    if (!collider) continue;
    if (wheel.steering) collider->motorTorque = drives ? maxMotorTorque * speedControl : 0;
    // Written at each step, zero included, so that a car which drives again is not held by the
    // brake of an earlier halt.
    collider->brakeTorque = !drives && wheel.brake ? maxBrakeTorque : 0;
    if (Stompvale::GameObject* shown = wheel.wheelTransform.Get()) {
      Stompvale::Vector3 position;
      Stompvale::Quaternion rotation;
      collider->GetWorldPose(position, rotation);
      shown->Tf().SetPositionAndRotation(position, rotation);
    }
  }
}
