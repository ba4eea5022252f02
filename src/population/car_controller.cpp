#include "population/car_controller.h"

#include <algorithm>
#include <limits>

#include "dinosaur/vehicle_blast.h"
#include "hostiles/object_pools.h"
#include "platform/physics.h"
#include "population/ai_cars_handler.h"
#include "population/car_obstacle_handler.h"
#include "population/car_waypoint.h"
#include "population/game_ai_handler.h"

namespace Stompvale::AI {

void AICarController::OnCreate() {
  blast_ = GetComponent<VehicleBlast>();
  frontSensor_ = Owner().GetComponentInChildren<CarObstacleHandler>(true);
  body_ = GetComponent<RigidBody>();
  drivenKinematic_ = body_ && body_->IsKinematic();
}

void AICarController::OnDisable() {
  // Only a car leaving the street goes back to the pool, not one whose driver was switched off.
  if (!Owner().ActiveInHierarchy()) ReturnToPool();
}

void AICarController::ReturnToPool() {
  // A wreck's timer or any other call planned for this drive must not reach the next one.
  for (const auto& component : Owner().Components())
    component->CancelInvoke();
  ReleaseCurve();
  if (GameAIHandler* crowd = GameAIHandler::Instance)
    std::erase(crowd->allAICars, Ref<AICarController>(this));
  if (AICarsHandler* mine = area.Get()) mine->Disown(Owner());
  area = nullptr;
  target = nullptr;
  startMoving = false;
  ClearBrake();
  // Thrown or blown up, the wreck flew as a free body: the next drive is on rails again.
  if (RigidBody* body = body_.Get()) {
    body->SetVelocity(Vector3::zero);
    body->SetAngularVelocity(Vector3::zero);
    body->SetKinematic(drivenKinematic_);
  }
}

void AICarController::ClearBrake() {
  brake = false;
  if (CarObstacleHandler* sensor = frontSensor_.Get()) sensor->Clear();
}

bool AICarController::Wrecked() const {
  const VehicleBlast* blast = blast_.Get();
  return blast && blast->Blasted;
}

bool AICarController::HasLiveTarget() const {
  const GameObject* to = target.Get();
  return to && to->ActiveInHierarchy();
}

void AICarController::RotateTowardsTarget() {
  const GameObject* to = target.Get();
  if (!to) return;
  const Vector3 offset = to->Tf().Position() - Tf().Position();
  if (offset.SqrMagnitude() == 0) return;
  const Quaternion kept = Tf().Rotation();
  Tf().LookAt(to->Tf().Position());
  rotateDirection = Quaternion::Euler({0, Tf().EulerAngles().y, 0});
  // A car on the road turns over the next frames; a fresh one faces its way at once.
  Tf().SetRotation(startMoving ? kept : rotateDirection);
  moveDirection = offset.Normalized();
}

void AICarController::RetargetToNearestWaypoint() {
  const AICarsHandler* mine = area.Get();
  if (!mine) return;
  const Vector3 here = Tf().Position();
  const CarAIWayPoint* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const Ref<CarAIWayPoint>& entry : mine->_carAIWayPoints) {
    const CarAIWayPoint* point = entry.Get();
    if (!point || !point->Owner().ActiveInHierarchy()) continue;
    const float d = (point->Tf().Position() - here).SqrMagnitude();
    if (d < best) {
      best = d;
      nearest = point;
    }
  }
  if (!nearest) return;
  target = nearest->Owner();
  RotateTowardsTarget();
}

void AICarController::ActiveParabolaPath(CarAIWayPoint& carAIWayPoint) {
  target = carAIWayPoint.TargetTransform();
  const Vector3 end = carAIWayPoint.TransformPointInTargetDirection();
  parabolicPositions =
      GameAIHandler::FindParabolaPath(Tf().Position(), carAIWayPoint.Tf().Position(), end);
  // Without curve points it simply turns at the corner toward the successor.
  if (LayCurve(carAIWayPoint)) target = curve_[0];
  RotateTowardsTarget();
}

bool AICarController::LayCurve(const CarAIWayPoint& corner) {
  // One curve at a time: points of a corner it never finished would stand on the street for ever.
  ReleaseCurve();
  Pooling::PoolManager* pool = Pooling::PoolManager::Instance;
  if (!pool) return false;
  for (int k = kCurvePoints - 1; k >= 0; --k) {
    GameObject* point = pool->InstantiateCarAIWayPoint();
    auto* curve = point ? point->GetComponent<DynamicCarAIWayPoint>() : nullptr;
    if (!curve) {
      ReleaseCurve();
      return false;
    }
    point->Tf().SetPosition(parabolicPositions[std::size_t(k)]);
    curve->targetTransform =
        k == kCurvePoints - 1 ? corner.TargetTransform() : curve_[std::size_t(k + 1)];
    curve->carParent = this;
    // Out at once, so that the pool's next point is another one.
    point->SetActive(true);
    curve_[std::size_t(k)] = point;
  }
  return true;
}

void AICarController::ReleaseCurve() {
  for (Ref<GameObject>& entry : curve_)
    ReleaseCurvePoint(entry);
}

void AICarController::PassedCurvePoint(const GameObject& point) {
  // On a tight curve the car may reach a later point first: the ones behind it must not stand.
  for (Ref<GameObject>& entry : curve_) {
    const bool reached = entry.Get() == &point;
    ReleaseCurvePoint(entry);
    if (reached) return;
  }
}

void AICarController::ReleaseCurvePoint(Ref<GameObject>& entry) {
  GameObject* point = entry.Get();
  entry = nullptr;
  if (!point || !point->ActiveSelf()) return;
  // Passed points went back to the pool and may serve another car by now.
  auto* curve = point->GetComponent<DynamicCarAIWayPoint>();
  if (curve && curve->carParent.Get() == this) {
    curve->carParent = nullptr;
    point->SetActive(false);
  }
}

}  // namespace Stompvale::AI
