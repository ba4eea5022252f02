// Wheels: a ray for each under its body, a spring and damper holding the body up where the ray
// meets the ground, and tyres that drive, brake, steer and keep the car from sliding sideways.

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/physics/world.h"

namespace Stompvale {

namespace {
// Tyre grip: the most a tyre pushes along the ground, per newton the spring holds up.
constexpr float kGrip = 1;
// An airborne wheel spins down by this share each step.
constexpr float kAirSpinDown = 0.02f;
constexpr float kRpmPerRadian = 60 / (2 * Mathf::PI);

// A grounded wheel's tyre for one step: where it pushes its body, and which way it rolls.
struct Tyre {
  btRigidBody& body;
  btVector3 attach;  // the attachment point, in the world
  btVector3 arm;     // from the body's centre of mass to the attachment point
  btVector3 forward, side;
  float wheels;  // of the body on the ground, sharing the stopping among them
  float step;
};

// The spring pushes by how far it is pressed, the damper against how fast it closes; the ground
// never pulls the car down. Gives the lift, which is also how hard the tyre presses the ground.
float Suspend(btRigidBody& o, const WheelCollider& w, float pressed, const btVector3& up,
              const btVector3& arm) {
  const float lift = std::max(
      w.suspensionSpring * pressed - w.suspensionDamper * o.getVelocityInLocalPoint(arm).dot(up),
      0.0f);
  o.applyForce(up * lift, arm);
  return lift;
}

// The tyre's frame on the ground, turned by the steering about the body's up; false when the car
// lies on its side or its nose, and the tyre has no way along the ground.
bool TyreFrame(const WheelCollider& w, const btTransform& pose, const btVector3& normal,
               Tyre& tyre) {
  const btVector3 up = pose.getBasis().getColumn(1);
  const btQuaternion steer(up, w.steerAngle * Mathf::Deg2Rad);
  tyre.forward = quatRotate(steer, pose.getBasis().getColumn(2));
  tyre.forward -= normal * tyre.forward.dot(normal);
  tyre.side = quatRotate(steer, pose.getBasis().getColumn(0));
  tyre.side -= normal * tyre.side.dot(normal);
  if (tyre.forward.length2() < 1e-8f || tyre.side.length2() < 1e-8f) return false;
  tyre.forward.normalize();
  tyre.side.normalize();
  return true;
}

// Drives, brakes and holds the tyre against sliding sideways, all within what the lift lets it
// grip. Gives the speed the tyre rolls along the ground.
float Grip(const WheelCollider& w, const Tyre& tyre, float lift, float radius) {
  btRigidBody& o = tyre.body;
  const btVector3 velocity = o.getVelocityInLocalPoint(tyre.arm);
  const float along = velocity.dot(tyre.forward), across = velocity.dot(tyre.side);
  // The force that would stop this wheel's point within the step, were it alone: each wheel
  // takes its share, so together they stop the car without overshooting into a wobble.
  auto stopping = [&](const btVector3& direction, float speed) {
    return speed / o.computeImpulseDenominator(tyre.attach, direction) / tyre.step / tyre.wheels;
  };
  float drive = w.motorTorque / radius;
  if (w.brakeTorque > 0) {
    const float stop = std::fabs(stopping(tyre.forward, along));
    drive -= std::copysign(std::min(w.brakeTorque / radius, stop), along);
  }
  float slip = -stopping(tyre.side, across);
  const float grip = kGrip * lift;
  const float total = std::sqrt(drive * drive + slip * slip);
  if (total > grip) {
    drive *= grip / total;
    slip *= grip / total;
  }
  o.applyForce(tyre.forward * drive + tyre.side * slip, tyre.arm);
  return along;
}
}  // namespace

void PhysicsWorld::AddWheel(WheelCollider& wheel) {
  if (wheel.slot_ >= 0) return;
  const int32_t slot = Claim(wheels_, freeWheels_);
  WheelRecord& rec = wheels_[std::size_t(slot)];
  rec.wheel = &wheel;
  rec.body = wheel.Owner().GetComponentInParent<RigidBody>();
  if (!rec.body)
    Log::Warn("The wheel on '{}' has no rigid body above it to carry", wheel.Owner().Path());
  wheel.slot_ = slot;
}

void PhysicsWorld::RemoveWheel(WheelCollider& wheel) {
  if (wheel.slot_ < 0) return;
  wheels_[std::size_t(wheel.slot_)].Clear();
  freeWheels_.push_back(wheel.slot_);
  wheel.slot_ = -1;
  wheel.grounded_ = false;
}

BodyRecord* PhysicsWorld::WheelBody(WheelRecord& rec) {
  // A body given to the car after its wheels is found when it comes.
  if (!rec.body) rec.body = rec.wheel->Owner().GetComponentInParent<RigidBody>();
  RigidBody* body = rec.body.Get();
  return body && body->slot_ >= 0 ? &Rec(*body) : nullptr;
}

// The attachment point in world space, followed through code moving the wheel on its body.
btVector3 PhysicsWorld::Attachment(WheelRecord& rec, const BodyRecord& body) {
  const GameObject& wheel = rec.wheel->Owner();
  const GameObject& carrier = body.body->Owner();
  if (rec.watch.Changed(wheel, &carrier)) {
    rec.local = PoseOf(carrier).inverse() * ToBt(wheel.Tf().Position());
    rec.watch.Take(wheel, &carrier);
  }
  return ObjectPose(body) * rec.local;
}

void PhysicsWorld::StepWheels(float step) {
  if (wheels_.empty()) return;
  for (BodyRecord& b : bodies_)
    b.groundedWheels = 0;
  // First every wheel's ray, so the grip can share the body's weight among the wheels down.
  for (WheelRecord& rec : wheels_)
    if (rec.wheel) CastWheel(rec);
  for (WheelRecord& rec : wheels_)
    if (rec.wheel) DriveWheel(rec, step);
}

void PhysicsWorld::CastWheel(WheelRecord& rec) {
  WheelCollider& w = *rec.wheel;
  rec.grounded = false;
  BodyRecord* b = WheelBody(rec);
  if (!b || b->body->kinematic_) {
    w.grounded_ = false;
    return;
  }
  btRigidBody& o = *b->object;
  // A parked car sleeps; a driver's foot on the pedal wakes it.
  if (!o.isActive()) {
    if (w.motorTorque == 0) return;
    o.activate(true);
  }
  const btVector3 up = ObjectPose(*b).getBasis().getColumn(1);
  const btVector3 attach = Attachment(rec, *b);
  const float travel = std::max(w.suspensionDistance, 0.0f);
  const float reach = travel + std::max(w.radius, 0.0f);
  RayQuery ray(*this, uint32_t(MaskOf(w.Owner().Layer())), false,
               Anchor{Anchor::Body, b->body->slot_}.Key());
  world_->rayTest(attach, attach - up * reach, ray);
  float spring = travel;
  if (ray.hasHit()) {
    rec.grounded = true;
    rec.point = attach - up * (reach * ray.m_closestHitFraction);
    rec.normal = ray.normal.normalized();
    spring = std::clamp(reach * ray.m_closestHitFraction - w.radius, 0.0f, travel);
    ++b->groundedWheels;
  }
  w.grounded_ = rec.grounded;
  w.compression_ = travel > 0 ? 1 - spring / travel : (rec.grounded ? 1.0f : 0.0f);
}

void PhysicsWorld::DriveWheel(WheelRecord& rec, float step) {
  WheelCollider& w = *rec.wheel;
  BodyRecord* b = WheelBody(rec);
  if (!b || b->body->kinematic_ || !b->object->isActive()) return;
  if (!rec.grounded) {
    w.rpm_ *= 1 - kAirSpinDown;
    w.spin_ = std::fmod(w.spin_ + w.rpm_ * 6 * step, 360.0f);
    return;
  }
  btRigidBody& o = *b->object;
  const btTransform pose = ObjectPose(*b);
  const btVector3 up = pose.getBasis().getColumn(1);
  const btVector3 attach = pose * rec.local;
  const btVector3 arm = attach - o.getCenterOfMassPosition();
  const float pressed = std::max(w.suspensionDistance, 0.0f) * w.compression_;
  const float lift = Suspend(o, w, pressed, up, arm);

  Tyre tyre{o, attach, arm, {}, {}, float(std::max(b->groundedWheels, 1)), step};
  if (!TyreFrame(w, pose, rec.normal, tyre)) return;
  const float radius = std::max(w.radius, 1e-3f);
  const float turning = Grip(w, tyre, lift, radius) / radius;  // radians a second
  w.rpm_ = turning * kRpmPerRadian;
  w.spin_ = std::fmod(w.spin_ + turning * Mathf::Rad2Deg * step, 360.0f);
}

void PhysicsWorld::WheelPose(const WheelCollider& wheel, Vector3& position,
                             Quaternion& rotation) const {
  const Transform& t = wheel.Owner().Tf();
  const WheelRecord* rec = wheel.slot_ >= 0 ? &Rec(wheel) : nullptr;
  const RigidBody* body = rec ? rec->body.Get() : nullptr;
  if (!body || body->slot_ < 0) {
    position = t.Position();
    rotation = t.Rotation() * Quaternion::Euler(wheel.spin_, wheel.steerAngle, 0);
    return;
  }
  const btTransform pose = ObjectPose(Rec(*body));
  const btVector3 up = pose.getBasis().getColumn(1);
  const float hanging = std::max(wheel.suspensionDistance, 0.0f) * (1 - wheel.compression_);
  const btVector3 local = rec->watch.Changed(wheel.Owner(), &body->Owner())
                              ? PoseOf(body->Owner()).inverse() * ToBt(t.Position())
                              : rec->local;
  position = FromBt(pose * local - up * hanging);
  // Spun about its axle, then steered about the body's up.
  rotation = FromBt(pose.getRotation()) * Quaternion::Euler(wheel.spin_, wheel.steerAngle, 0);
}

}  // namespace Stompvale
