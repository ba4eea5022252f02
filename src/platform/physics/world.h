#pragma once
// The physics world behind platform/physics.h: Bullet's world, our records of the bodies,
// colliders, movers and wheels in it, and the touches of the last step. Physics sources only.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/type_name.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace Stompvale {

inline btVector3 ToBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(Vector3 position, Quaternion rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}
inline Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform PoseOf(const GameObject& o) {
  return ToBt(o.Tf().Position(), o.Tf().Rotation());
}

// Every component of the object hears it, in order, components added meanwhile too; one that
// throws is logged and the others still hear it.
template <class F>
void ToComponents(GameObject& o, const char* what, F&& call) {
  for (std::size_t i = 0; i < o.Components().size(); ++i) {
    Component& c = *o.Components()[i];
    try {
      call(c);
    } catch (const std::exception& e) {
      Log::Error("{}.{} on '{}' failed: {}", TypeName(c), what, o.Path(), e.what());
    } catch (...) {
      Log::Error("{}.{} on '{}' failed", TypeName(c), what, o.Path());
    }
  }
}

// Tells whether an object moved relative to an ancestor (or to the world) without working out a
// single matrix: it keeps the local values of every link on the way up and compares them.
class PoseWatch {
 public:
  // Room for the chain of a pedestrian's hand or a car's wheel, so that a record reused by a
  // collider nested deeper than its last one does not grow in play.
  PoseWatch() { links_.reserve(kTypicalDepth); }
  // Anything from `object` up to `stop` (excluded; null for the root) moved or was re-parented.
  bool Changed(const GameObject& object, const GameObject* stop) const;
  void Take(const GameObject& object, const GameObject* stop);
  void Reset() { links_.clear(); }

 private:
  static constexpr std::size_t kTypicalDepth = 8;
  struct Link {
    const GameObject* object;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  std::vector<Link> links_;
};

// What a Bullet object stands for, kept in its second user index; the first holds our slot.
enum BulletKind : int { kBodyObject = 1, kColliderObject = 2, kMoverObject = 3 };

// A rigid body or a character mover: what carries colliders along.
struct Anchor {
  enum Kind : uint8_t { None, Body, Mover };
  Kind kind = None;
  int32_t slot = -1;
  bool operator==(const Anchor&) const = default;
  // Kept in Bullet's third user index: the objects of one anchor never meet each other.
  int Key() const { return kind == None ? -1 : slot * 2 + (kind == Mover ? 1 : 0); }
};

struct ColliderRecord {
  Collider* collider = nullptr;  // null: the slot is free
  uint64_t seq = 0;              // when it entered the world; events are ordered by it
  Anchor anchor;                 // what moves it; None for scenery
  bool inWorld = false;          // false while its anchor is out of the world
  bool part = false;             // a solid part of its body's own shape
  int layer = 0;
  Vector3 center;  // as the shape was placed, to see code changing it
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> object;  // its own Bullet object, when it is no body's part
  btTransform local = btTransform::getIdentity();  // relative to its anchor's object
  PoseWatch watch;                                 // its object, up to the anchor's object
  int touches = 0;                                 // pairs it is in
  // Frees the slot; the lists keep their memory for the next one, so pooled objects coming and
  // going cost the heap nothing.
  void Clear();
};

struct BodyRecord {
  RigidBody* body = nullptr;  // null: the slot is free
  uint64_t seq = 0;
  std::unique_ptr<btRigidBody> object;
  std::unique_ptr<btCompoundShape> compound;
  // Where Bullet's body frame sits in the object's frame: the one part's place, or identity.
  btTransform offset = btTransform::getIdentity();
  std::vector<int32_t> colliders;  // every collider it carries
  std::vector<int32_t> parts;      // the solid ones in its shape, by child index
  PoseWatch watch;                 // its object, as we last read or wrote it
  bool awake = false;              // was simulated last step, so its pose is written back
  int groundedWheels = 0;          // this step's, sharing out the mass for the tyres' grip
  // Its velocities going into the step: a contact reports how hard things met, not how they
  // rest once the solver has stopped them.
  btVector3 velocityBefore{0, 0, 0}, spinBefore{0, 0, 0};
  void Clear();
};

struct MoverRecord {
  CharacterMover* mover = nullptr;  // null: the slot is free
  uint64_t seq = 0;
  std::unique_ptr<btCapsuleShape> shape;
  std::unique_ptr<btRigidBody> object;
  float radius = 0, height = 0;  // the fields the shape was made from
  Vector3 scale = Vector3::one;
  int layer = 0;
  std::vector<int32_t> colliders;
  PoseWatch watch;
  int touches = 0;
  void Clear();
};

struct WheelRecord {
  WheelCollider* wheel = nullptr;  // null: the slot is free
  Ref<RigidBody> body;
  btVector3 local{0, 0, 0};  // the attachment point in the body's object frame
  PoseWatch watch;           // the wheel's object, up to the body's
  // This step's ray: where it met the ground.
  bool grounded = false;
  btVector3 point{0, 0, 0}, normal{0, 1, 0};
  void Clear();
};

// One side of a touching pair: a collider, or the capsule of a mover.
struct Participant {
  int32_t slot = -1;
  bool mover = false;
  uint64_t seq = 0;
};

// A pair touching after a step, with its first contact point. `a` entered the world first.
struct Touch {
  Participant a, b;
  bool trigger = false;
  bool announced = false;    // its enter event has been delivered
  Vector3 point, normal;     // the normal points from b toward a
  Vector3 relativeVelocity;  // of b relative to a
  bool operator<(const Touch& o) const {
    return a.seq != o.a.seq ? a.seq < o.a.seq : b.seq < o.b.seq;
  }
};

// A pair's overlap state: unlike the broadphase's own rules, ours read the layers and the roles.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

class PhysicsWorld;

// The nearest collider along a ray: on the layers of `mask`, triggers only when asked, never a
// mover's capsule (it is no collider), and nothing of the anchor whose key is `skip`.
struct RayQuery : btCollisionWorld::RayResultCallback {
  RayQuery(const PhysicsWorld& world, uint32_t mask, bool triggers, int skip)
      : world(world), mask(mask), triggers(triggers), skip(skip) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override;

  const PhysicsWorld& world;
  uint32_t mask;
  bool triggers;
  int skip;
  int32_t collider = -1;
  btVector3 normal{0, 0, 0};
};

// The physics world of an engine: made on first use, stepped after the physics-step callbacks.
class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The current engine's world, or null without an engine.
  static PhysicsWorld* Current();

  void PhysicsStep(float step) override;

  // ---- the components' entries ----
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void RemakeCollider(Collider& collider);
  RigidBody* BodyOf(const Collider& collider) const;
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void ConfigureBody(RigidBody& body);
  Vector3 Velocity(const RigidBody& body, bool angular) const;
  void SetVelocity(RigidBody& body, Vector3 velocity, bool angular);
  void AddForce(RigidBody& body, Vector3 force, ForceMode mode);
  void AddForceAtPosition(RigidBody& body, Vector3 force, Vector3 point, ForceMode mode);
  void AddTorque(RigidBody& body, Vector3 torque, ForceMode mode);
  void SetPose(RigidBody& body, Vector3 position, Quaternion rotation);
  void AddMover(CharacterMover& mover);
  void RemoveMover(CharacterMover& mover);
  // A body or mover is going for good: what it carried is placed anew without it.
  void Release(const Component& leaving);
  bool Move(CharacterMover& mover, Vector3 motion);
  void AddWheel(WheelCollider& wheel);
  void RemoveWheel(WheelCollider& wheel);
  void WheelPose(const WheelCollider& wheel, Vector3& position, Quaternion& rotation) const;

  // ---- settings and queries ----
  Vector3 Gravity() const { return gravity_; }
  void SetGravity(Vector3 gravity);
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  void SetLayerName(int layer, std::string name);
  std::string_view LayerName(int layer) const;
  int LayerFromName(std::string_view name) const;
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
               uint32_t layerMask, TriggerHits triggers) const;
  void OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                     TriggerHits triggers);

  // ---- for the queries and the counts ----
  int32_t ColliderAt(const btCollisionObject* object, int childIndex) const;
  // The object a Bullet object stands for: a collider's, a body's or a mover's.
  const GameObject* OwnerOf(const btCollisionObject* object) const;
  // Whether something of the Bullet object is on a layer of the mask now: code may have moved
  // an object to another layer since the last step told Bullet.
  bool OnLayers(const btCollisionObject* object, uint32_t mask) const;
  bool OnLayers(int32_t collider, uint32_t mask) const {
    return (1u << unsigned(colliders_[std::size_t(collider)].collider->Owner().Layer() & 31)) &
           mask;
  }
  int BulletObjectCount() const { return world_->getNumCollisionObjects(); }
  int RecordCount() const;

 private:
  // A free slot of a record list, reused before the list grows.
  template <class R>
  static int32_t Claim(std::vector<R>& records, std::vector<int32_t>& free) {
    if (!free.empty()) {
      const int32_t slot = free.back();
      free.pop_back();
      return slot;
    }
    records.emplace_back();
    return int32_t(records.size() - 1);
  }
  BodyRecord& Rec(const RigidBody& b) { return bodies_[std::size_t(b.slot_)]; }
  const BodyRecord& Rec(const RigidBody& b) const { return bodies_[std::size_t(b.slot_)]; }
  MoverRecord& Rec(const CharacterMover& m) { return movers_[std::size_t(m.slot_)]; }
  const WheelRecord& Rec(const WheelCollider& w) const { return wheels_[std::size_t(w.slot_)]; }
  btRigidBody* DynamicBody(const RigidBody& body) const;

  // Where colliders belong.
  Anchor FindAnchor(const Collider& collider, const Component* leaving, bool& parked) const;
  GameObject* AnchorObject(Anchor anchor) const;
  btTransform AnchorPose(Anchor anchor) const;
  void Place(int32_t slot, const Component* leaving);
  void Detach(int32_t slot, bool leavingWorld);
  void Attach(int32_t slot, Anchor anchor);
  void PlaceSubtree(GameObject& root, const Component* leaving);
  void MakeOwnObject(int32_t slot);
  void Refit(int32_t slot);
  void Park(std::vector<int32_t>& carried);
  void UpdateLocal(ColliderRecord& rec);
  void AddToWorld(btRigidBody& object, int group, int mask);
  void RemoveFromWorld(btRigidBody& object);
  int GroupOf(int layer) const { return static_cast<int>(1u << unsigned(layer & 31)); }
  int MaskOf(int layer) const { return static_cast<int>(collides_[std::size_t(layer & 31)]); }

  // Bodies.
  void RebuildBody(int32_t slot);
  void ApplySettings(BodyRecord& rec);
  btTransform ObjectPose(const BodyRecord& rec) const;
  void TeleportBody(BodyRecord& rec, const btTransform& objectPose);

  // Movers.
  void RebuildMover(MoverRecord& rec);
  btTransform CapsulePose(const MoverRecord& rec) const;

  // The step.
  void SyncBeforeStep();
  void SyncColliders();
  void WriteBack();
  void StepWheels(float step);
  // The wheel's ray: whether it is on the ground, and how far its spring is pressed.
  void CastWheel(WheelRecord& rec);
  // The spring and the tyre push the wheel's body; an airborne wheel only spins down.
  void DriveWheel(WheelRecord& rec, float step);
  BodyRecord* WheelBody(WheelRecord& rec);
  btVector3 Attachment(WheelRecord& rec, const BodyRecord& body);
  void WakeAround(const btCollisionObject& object);
  static void MoveKinematic(btRigidBody& object, const btTransform& pose);

  // Events.
  Participant Resolve(const btCollisionObject* object, int childIndex) const;
  void GatherTouches();
  void QueueEvents();
  void Count(const Touch& touch, int delta);
  btVector3 VelocityAt(const btCollisionObject* object, const btVector3& point) const;
  void Leave(Participant who);
  void Drain();
  bool StillIn(const Participant& p) const;

  // Declared before the records, so they outlive the records' Bullet objects; the destructor
  // takes those out of the world first.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  PairFilter filter_;
  btEmptyShape emptyShape_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  Vector3 gravity_{0, -9.81f, 0};
  std::array<uint32_t, Layers::kCount> collides_;
  std::array<std::string, Layers::kCount> layerNames_;
  uint64_t nextSeq_ = 1;

  std::vector<ColliderRecord> colliders_;
  std::vector<BodyRecord> bodies_;
  std::vector<MoverRecord> movers_;
  std::vector<WheelRecord> wheels_;
  std::vector<int32_t> freeColliders_, freeBodies_, freeMovers_, freeWheels_;

  struct Event {
    enum Phase : uint8_t { Enter, Stay, Exit };
    Phase phase;
    Touch touch;
    Ref<Component> a, b;           // the collider or mover of each side
    Ref<GameObject> aBody, bBody;  // the objects of the sides' bodies, where not their own
  };
  Event MakeEvent(Event::Phase phase, const Touch& touch) const;
  void Deliver(const Event& event);
  // Whether an enter or stay still stands, both sides being in the world; an enter marks its
  // pair as announced, so that its exit follows.
  bool Announce(const Event& event);
  void DeliverTrigger(const Event& event);
  void DeliverContact(const Event& event);
  std::vector<Touch> touches_, next_;
  std::vector<Event> events_;
  std::size_t cursor_ = 0;
  bool draining_ = false;
  std::vector<int32_t> overlapping_;  // OverlapSphere's finds, kept for their memory
};

}  // namespace Stompvale
