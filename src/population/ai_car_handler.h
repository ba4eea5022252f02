#pragma once
// A traffic car's wheel drive: the physics wheels get the motor while the car drives and the
// brakes while it is halted or wrecked, and the visible wheels follow the physics ones.

#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

namespace Stompvale::AI {
class AICarController;
}

struct Wheel {
  Stompvale::Ref<Stompvale::GameObject> wheelTransform;    // the visible wheel
  Stompvale::Ref<Stompvale::WheelCollider> wheelCollider;  // the physics wheel
  bool motor = false;
  bool steering = false;  // these wheels take the motor torque
  bool brake = false;     // these wheels hold the car while it is halted
};

class AICarHandler : public Stompvale::Component {
 public:
  std::vector<Wheel> wheels;
  float maxMotorTorque = 0;
  float maxSteerAngle = 0;  // the route steers the car, not the wheels
  float maxBrakeTorque = 0;
  float speedControl = 1;  // factor on the motor torque

  void OnCreate() override;
  void OnPhysicsStep() override;

 private:
  Stompvale::Ref<Stompvale::AI::AICarController> car_;
};
