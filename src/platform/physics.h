#pragma once
// Physics as game code sees it: rigid bodies, colliders and triggers, the capsule character
// mover, ray casts with layer masks, named layers and wheels. Built over Bullet, which no game
// header ever names. The dinosaur, traffic, enemies, bullets and wrecks all stand on it.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace Stompvale {

class RigidBody;

// ---- layers ----

// 32 layers by number; a mask has bit n set for layer n. Layer 0 is "Default"; the content names
// the others it uses before the first scene is built.
struct Layers {
  static constexpr int kCount = 32;
  static constexpr uint32_t kAll = 0xffffffffu;
  static void SetName(int layer, std::string name);
  static std::string_view Name(int layer);
  // The layer of that name, or -1.
  static int FromName(std::string_view name);
  static uint32_t Mask(std::initializer_list<std::string_view> names);
};

// ---- colliders ----

// A shape on an object, centred at `center` in the object's frame and scaled with it. Without a
// rigid body on the object or a parent it is static scenery (which may still be moved by code).
// A trigger reports overlaps and pushes nothing. Disabling the component takes it out of the world.
class Collider : public Component {
 public:
  Vector3 center = Vector3::zero;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // The rigid body that moves it: on its own object or the nearest parent; null for scenery.
  RigidBody* AttachedRigidBody() const;
  // The box that holds it in world space.
  void WorldBounds(Vector3& min, Vector3& max) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Called when a shape field has changed, so the world remakes the shape.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  int32_t slot_ = -1;  // the world's record of it, while in the world
};

class BoxCollider : public Collider {
 public:
  Vector3 Size() const { return size_; }
  void SetSize(Vector3 size) {
    size_ = size;
    ShapeChanged();
  }

 private:
  Vector3 size_ = Vector3::one;
};

class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }

 private:
  float radius_ = 0.5f;
};

// Upright along the object's y axis; `height` is the whole length, caps included.
class CapsuleCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  float Height() const { return height_; }
  void SetShape(float radius, float height) {
    radius_ = radius;
    height_ = height;
    ShapeChanged();
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2;
};

// ---- rigid bodies ----

enum class ForceMode : uint8_t {
  Force,           // newtons over the step: scaled by the step and divided by the mass
  Impulse,         // an instant push: divided by the mass
  VelocityChange,  // an instant change of velocity whatever the mass
  Acceleration,    // over the step, whatever the mass
};

// Axes a body may not move or turn along (bit flags).
enum RigidBodyConstraints : uint8_t {
  FreezeNone = 0,
  FreezePositionX = 1 << 0,
  FreezePositionY = 1 << 1,
  FreezePositionZ = 1 << 2,
  FreezeRotationX = 1 << 3,
  FreezeRotationY = 1 << 4,
  FreezeRotationZ = 1 << 5,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

// Moves its object, and the colliders on it and its children, by the physics world. A kinematic
// body follows its object's transform (set by code or by a parent) and pushes dynamic ones.
class RigidBody : public Component {
 public:
  float Mass() const { return mass_; }
  void SetMass(float mass);
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  uint8_t Constraints() const { return constraints_; }
  void SetConstraints(uint8_t constraints);
  float Drag() const { return drag_; }
  void SetDrag(float linearDrag, float angularDrag);

  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);
  Vector3 AngularVelocity() const;  // radians per second
  void SetAngularVelocity(Vector3 velocity);
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // Teleports the body and its object, clearing nothing else.
  void SetPose(Vector3 position, Quaternion rotation);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  uint8_t constraints_ = FreezeNone;
  int32_t slot_ = -1;
};

// ---- events ----

// One touch between two colliders, as each side's behaviours receive it.
struct Contact {
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  Vector3 point;             // world space, the first contact point of the pair
  Vector3 normal;            // pointing from the other collider toward this one
  Vector3 relativeVelocity;  // of the other body relative to this one
  GameObject& Other() const { return otherCollider->Owner(); }
};

// The character mover touched something while moving.
struct MoverHit {
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;  // the collider's attached body, null for scenery
  Vector3 point;
  Vector3 normal;
  Vector3 moveDirection;  // of the move, normalised
  float moveLength = 0;   // of the whole move asked for
  GameObject& Object() const { return collider->Owner(); }
};

// ---- the character mover ----

// An upright capsule moved by code with collide-and-slide: it climbs steps up to `stepOffset`,
// slides along walls and slopes steeper than `slopeLimit`, and is grounded while it stands on
// something. Moving it sends OnMoverHit to the behaviours of its object. Other bodies' triggers
// and contacts see it like a kinematic body.
class CharacterMover : public Component {
 public:
  float radius = 0.5f;
  float height = 2;
  Vector3 center{0, 1, 0};
  float stepOffset = 0.3f;
  float slopeLimit = 45;  // degrees
  float skinWidth = 0.02f;

  // Moves by `motion` (world space) now; returns whether it touched something below it.
  bool Move(Vector3 motion);
  bool IsGrounded() const { return grounded_; }
  // The velocity of the last move: what it actually moved, over the step.
  Vector3 Velocity() const { return velocity_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  bool grounded_ = false;
  Vector3 velocity_ = Vector3::zero;
  int32_t slot_ = -1;
};

// ---- wheels ----

// A ray-cast wheel with a spring suspension under a rigid body: it carries the body, drives it
// with the motor torque, brakes it, and steers it. Traffic cars drive on four of them.
class WheelCollider : public Component {
 public:
  float radius = 0.4f;
  float suspensionDistance = 0.3f;  // travel of the spring
  float suspensionSpring = 35000;   // newtons per metre
  float suspensionDamper = 4500;    // newtons per metre per second
  float motorTorque = 0;            // newton metres, positive drives forward
  float brakeTorque = 0;
  float steerAngle = 0;  // degrees about the body's up axis

  bool IsGrounded() const { return grounded_; }
  float Rpm() const { return rpm_; }
  // Where the wheel's mesh should be: on the ground under the suspension, turned by the spin
  // and the steering.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool grounded_ = false;
  float rpm_ = 0;
  float spin_ = 0;         // degrees rolled so far
  float compression_ = 0;  // 0 spring at rest .. 1 fully pressed
  int32_t slot_ = -1;
};

// ---- queries ----

struct Ray {
  Vector3 origin;
  Vector3 direction;  // normalised by the queries
  Vector3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

// What a ray hit. It may be kept: the collider is a weak handle, empty once it is gone.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Ref<Collider> collider;
  GameObject* Object() const { return collider ? &collider->Owner() : nullptr; }
  RigidBody* AttachedRigidBody() const {
    return collider ? collider->AttachedRigidBody() : nullptr;
  }
};

enum class TriggerHits : uint8_t { Ignore, Collide };

struct Physics {
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vector3 Gravity();
  static void SetGravity(Vector3 gravity);  // default (0, -9.81, 0)
  // Pairs of layers whose colliders pass through each other (and raise no events).
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);

  // The nearest hit along the ray within `maxDistance`, on the layers of `layerMask`.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = kInfinity, uint32_t layerMask = Layers::kAll,
                      TriggerHits triggers = TriggerHits::Ignore);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      uint32_t layerMask = Layers::kAll,
                      TriggerHits triggers = TriggerHits::Ignore);
  // The nearest hit within `maxDistance` on anything but `own` and what hangs below it: the way
  // out of the body a shot or a sight starts in. Its distance is from `origin`.
  static bool RaycastPast(const Transform& own, Vector3 origin, Vector3 direction, RaycastHit& hit,
                          float maxDistance = kInfinity);
  // Every collider overlapping the sphere, appended to `out`.
  static void OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out,
                            uint32_t layerMask = Layers::kAll,
                            TriggerHits triggers = TriggerHits::Ignore);
};

}  // namespace Stompvale
