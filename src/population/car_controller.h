#pragma once
// A traffic car's driver: the crowd manager slides it toward its target while it turns to face
// it; corners become curves of temporary points; the dinosaur stops it when it holds the car.

#include <array>

#include "platform/engine.h"

namespace Stompvale {
class RigidBody;
class VehicleBlast;
}  // namespace Stompvale

namespace Stompvale::AI {

class AICarsHandler;
class CarAIWayPoint;
class CarObstacleHandler;

class AICarController : public Component {
 public:
  static constexpr int kCurvePoints = 5;

  Ref<GameObject> target;  // the waypoint or curve point it heads for
  Vector3 moveDirection;   // toward the target at the last retarget, height included
  Quaternion rotateDirection = Quaternion::identity;  // yaw toward the target
  bool startMoving = false;                           // the crowd manager moves it only while set
  std::array<Vector3, kCurvePoints> parabolicPositions{};  // the last curve
  bool brake = false;                                      // halted by the front sensor
  float speed = 40;                                        // units per second
  float rotateSpeed = 5;    // the turn uses a fixed rate, see CarsMovement
  Ref<AICarsHandler> area;  // the traffic area that has it out, until it goes back to the pool

  // Aims at `target`: a car already driving keeps its rotation and turns over the next frames.
  void RotateTowardsTarget();
  // Replaces the corner at `carAIWayPoint` by a curve of its own temporary points.
  void ActiveParabolaPath(CarAIWayPoint& carAIWayPoint);
  // Its target went away (a razed waypoint, a curve point taken back): heads for the nearest
  // waypoint of its area instead.
  void RetargetToNearestWaypoint();
  // Through `point` of its own curve: that point and any it cut past go back to the pool.
  void PassedCurvePoint(const GameObject& point);
  bool HasLiveTarget() const;
  bool Wrecked() const;
  // On its way: spawned, not held, not halted, not a wreck.
  bool Drives() const { return startMoving && !brake && !Wrecked(); }
  // Nothing in front, as after a fresh spawn.
  void ClearBrake();

  void OnCreate() override;
  void OnDisable() override;

 private:
  // Back in the pool: unlisted, with nothing of its last drive pending.
  void ReturnToPool();
  void ReleaseCurve();
  void ReleaseCurvePoint(Ref<GameObject>& entry);
  bool LayCurve(const CarAIWayPoint& corner);

  Ref<VehicleBlast> blast_;
  Ref<RigidBody> body_;
  bool drivenKinematic_ = false;  // how the template drives it: moved by the crowd manager
  Ref<CarObstacleHandler> frontSensor_;
  std::array<Ref<GameObject>, kCurvePoints> curve_;  // the points it laid and hasn't passed yet
};

}  // namespace Stompvale::AI
