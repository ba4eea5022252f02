// The physics components' own operations: settings kept on the component, the rest handed to
// the world of the current engine.

#include <algorithm>
#include <cmath>

#include "platform/physics/world.h"

namespace Stompvale {

namespace {

// Asked for anew at each use and not kept on the component. It may be null, so the callers test it
// before handing anything on.
PhysicsWorld* World() {
  return PhysicsWorld::Current();
}

}  // namespace

// ---- colliders ----

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

// With no slot there is no shape to remake; the changed fields simply stay on the component.
void Collider::ShapeChanged() {
  if (slot_ < 0) return;
  if (PhysicsWorld* world = World()) world->RemakeCollider(*this);
}

// In the world, the world's own record answers; outside it, or with no engine, the object tree is
// searched instead.
RigidBody* Collider::AttachedRigidBody() const {
  if (slot_ >= 0) {
    if (PhysicsWorld* world = World()) return world->BodyOf(*this);
  }
  return Owner().GetComponentInParent<RigidBody>();
}

void Collider::WorldBounds(Vector3& min, Vector3& max) const {
  const Transform& t = Owner().Tf();
  const Vector3 scale = t.LossyScale();
  // A mirrored object has a negative scale, which would give negative half sizes and swap min with
  // max.
  const Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  const Vector3 c = t.TransformPoint(center);
  Vector3 half;
  if (const auto* box = dynamic_cast<const BoxCollider*>(this)) {
    const Vector3 h = Vector3::Scale(box->Size(), s) * 0.5f;
    // The box turned into world space: each world axis takes the reach of the three local ones.
    const Quaternion r = t.Rotation();
    const Vector3 axes[3] = {r * Vector3{h.x, 0, 0}, r * Vector3{0, h.y, 0},
                             r * Vector3{0, 0, h.z}};
    for (int i = 0; i < 3; ++i) {
      // A box of size (2, 1, 1) has half sizes (1, 0.5, 0.5). Turned 45 degrees about y, it
      // reaches 0.707 + 0.354 = 1.061 along world x and z, and still 0.5 along y.
      half[i] = std::fabs(axes[0][i]) + std::fabs(axes[1][i]) + std::fabs(axes[2][i]);
    }
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(this)) {
    // A sphere stays round under uneven scale, so the largest axis decides: radius 0.5 at scale
    // (1, 3, 2) becomes 1.5.
    const float radius = std::fabs(sphere->Radius()) * std::max({s.x, s.y, s.z});
    half = {radius, radius, radius};
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(this)) {
    const float radius = std::fabs(capsule->Radius()) * std::max(s.x, s.z);
    // Distance from the centre to the middle of each cap. A radius of 0.5 and a height of 2 give 1
    // - 0.5 = 0.5; a capsule shorter than its two caps stops at 0 and is bounded as a sphere.
    const float reach = std::max(std::fabs(capsule->Height()) * s.y * 0.5f - radius, 0.0f);
    const Vector3 axis = t.Rotation() * Vector3{0, reach, 0};
    // The box around the two cap centres, grown by the radius. Lying along world x, the capsule of
    // radius 0.5 and height 2 gets half sizes (1, 0.5, 0.5).
    half = {std::fabs(axis.x) + radius, std::fabs(axis.y) + radius, std::fabs(axis.z) + radius};
  } else {
    // A collider of some other kind is taken as a unit cube under the object's scale.
    half = s * 0.5f;
  }
  min = c - half;
  max = c + half;
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = World()) world->AddCollider(*this);
}

void Collider::OnDisable() {
  // The slot is the sign of being in the world, so a disable without one does nothing. OnDestroy
  // relies on this when it calls here for a collider that is already out.
  if (slot_ < 0) return;
  if (PhysicsWorld* world = World()) world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  OnDisable();
}

// ---- rigid bodies ----

void RigidBody::SetMass(float mass) {
  // A body of no mass would be scenery to Bullet; the lightest thing it can be is still a thing.
  mass_ = std::isfinite(mass) ? std::max(mass, 1e-6f) : 1.0f;
  // By now NaN or infinity has become 1, and zero or a negative mass 1e-6, so the world is given a
  // finite mass above zero. The setters here share one pattern: the field keeps the value whether
  // or not there is a slot, and ConfigureBody runs only for a body the world holds.
  if (PhysicsWorld* world = slot_ >= 0 ? World() : nullptr) world->ConfigureBody(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  if (PhysicsWorld* world = slot_ >= 0 ? World() : nullptr) world->ConfigureBody(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  if (PhysicsWorld* world = slot_ >= 0 ? World() : nullptr) world->ConfigureBody(*this);
}

void RigidBody::SetConstraints(uint8_t constraints) {
  // Keeps the six known flags and drops other bits: 0xff becomes 0x3f.
  constraints_ = constraints & FreezeAll;
  if (PhysicsWorld* world = slot_ >= 0 ? World() : nullptr) world->ConfigureBody(*this);
}

void RigidBody::SetDrag(float linearDrag, float angularDrag) {
  // A negative drag would feed speed into the body instead of taking it away, so it stops at zero.
  drag_ = std::max(linearDrag, 0.0f);
  angularDrag_ = std::max(angularDrag, 0.0f);
  if (PhysicsWorld* world = slot_ >= 0 ? World() : nullptr) world->ConfigureBody(*this);
}

Vector3 RigidBody::Velocity() const {
  PhysicsWorld* world = slot_ >= 0 ? World() : nullptr;
  // The velocity lives in the world and not on the component, so a body without a slot reads as
  // zero.
  return world ? world->Velocity(*this, false) : Vector3::zero;
}

void RigidBody::SetVelocity(Vector3 velocity) {
  // There is no field to hold a velocity for later: set before the body has a slot, it is dropped.
  // Forces and torques behave the same way.
  if (PhysicsWorld* world = slot_ >= 0 ? World() : nullptr)
    world->SetVelocity(*this, velocity, false);
}

Vector3 RigidBody::AngularVelocity() const {
  PhysicsWorld* world = slot_ >= 0 ? World() : nullptr;
  return world ? world->Velocity(*this, true) : Vector3::zero;
}

void RigidBody::SetAngularVelocity(Vector3 velocity) {
  if (PhysicsWorld* world = slot_ >= 0 ? World() : nullptr)
    world->SetVelocity(*this, velocity, true);
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
  if (PhysicsWorld* world = slot_ >= 0 ? World() : nullptr) world->AddForce(*this, force, mode);
}

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  if (PhysicsWorld* world = slot_ >= 0 ? World() : nullptr)
    world->AddForceAtPosition(*this, force, worldPoint, mode);
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
  if (PhysicsWorld* world = slot_ >= 0 ? World() : nullptr) world->AddTorque(*this, torque, mode);
}

void RigidBody::SetPose(Vector3 position, Quaternion rotation) {
  if (PhysicsWorld* world = slot_ >= 0 ? World() : nullptr) {
    world->SetPose(*this, position, rotation);
  } else {
    // Unlike velocities and forces, a pose still takes effect outside the world, on the object's
    // transform alone.
    Tf().SetPositionAndRotation(position, rotation);
  }
}

void RigidBody::OnEnable() {
  if (PhysicsWorld* world = World()) world->AddBody(*this);
}

void RigidBody::OnDisable() {
  if (slot_ < 0) return;
  if (PhysicsWorld* world = World()) world->RemoveBody(*this);
}

void RigidBody::OnDestroy() {
  // The body leaves the world first; only then is what it carried handed over. Release is called
  // without a slot test, so it also runs for a body that was disabled earlier.
  OnDisable();
  // What it carried is scenery now, or rides on a body further up.
  if (PhysicsWorld* world = World()) world->Release(*this);
}

// ---- the character mover ----

bool CharacterMover::Move(Vector3 motion) {
  PhysicsWorld* world = World();
  // Without a world there is nothing to bump into: the object moves the whole way and the answer
  // is that nothing is below it.
  if (!world) {
    Tf().Translate(motion);
    return false;
  }
  return world->Move(*this, motion);
}

void CharacterMover::OnEnable() {
  if (PhysicsWorld* world = World()) world->AddMover(*this);
}

void CharacterMover::OnDisable() {
  if (slot_ < 0) return;
  if (PhysicsWorld* world = World()) world->RemoveMover(*this);
}

void CharacterMover::OnDestroy() {
  OnDisable();
  if (PhysicsWorld* world = World()) world->Release(*this);
}

// ---- wheels ----

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  if (PhysicsWorld* world = World()) {
    world->WheelPose(*this, position, rotation);
  } else {
    // With no world to work out suspension and spin, the wheel's mesh sits at the wheel object's
    // own pose.
    position = Tf().Position();
    rotation = Tf().Rotation();
  }
}

void WheelCollider::OnEnable() {
  if (PhysicsWorld* world = World()) world->AddWheel(*this);
}

void WheelCollider::OnDisable() {
  if (slot_ < 0) return;
  if (PhysicsWorld* world = World()) world->RemoveWheel(*this);
}

}  // namespace Stompvale
