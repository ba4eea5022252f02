/*
 * Builds a second physics world from the colliders and movers of an engine's active and persistent
 * scenes, then runs it alone. Triggers and colliders without a rigid body become Bullet bodies at
 * once, while the others gather in one compound per rigid body; the compounds become bodies once
 * all colliders are read, and the movers' capsules come last. Frame then places the walkers,
 * drives the dynamic bodies and steps. The engine is read only during construction, so later
 * changes in its scenes don't reach this world.
 */
#pragma once
// A bare Bullet world holding a copy of every collider and mover in an engine's scenes, made
// from their components: the same shapes where they stand, as scenery, triggers, walkers or
// dynamic bodies, paired as our layer pairs them, and moved each frame by plain Bullet calls.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace Stompvale {

class BareMirror {
 public:
  // Scenery meets bodies; triggers meet bodies and walkers; walkers meet bodies; bodies all.
  enum Group : int { kDynamic = 1, kWalker = 2, kScenery = 4, kTrigger = 8 };

  explicit BareMirror(Engine& engine) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    std::vector<Collider*> colliders;
    std::vector<CharacterMover*> movers;
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
      for (const std::unique_ptr<GameObject>& root : scene->Roots()) {
        root->GetComponentsInChildren(colliders);
        root->GetComponentsInChildren(movers);
      }
    }
    for (const Collider* collider : colliders) {
      if (collider->IsActiveAndEnabled()) Copy(*collider);
    }
    // Must follow the whole collider loop: a compound's inertia is worked out from its children
    // when its body is made, so they all have to be in it by then.
    AddBodies();
    for (const CharacterMover* mover : movers) {
      if (!mover->IsActiveAndEnabled()) continue;
      const Vector3 at = mover->Tf().Position() + mover->center;
      // Bullet's capsule height leaves out the round caps: height 2 with radius 0.5 gives a middle
      // part of 1. The clamp to 0 covers movers shorter than their own diameter.
      AddWalker(
          Shape<btCapsuleShape>(mover->radius, std::max(mover->height - 2 * mover->radius, 0.0f)),
          at);
    }
  }
  // Members are destroyed in reverse order, so the bodies go before the world; they have to leave
  // it first or its own destructor would touch freed bodies.
  ~BareMirror() {
    for (auto& body : bodies_)
      world_.removeRigidBody(body.get());
  }
  BareMirror(const BareMirror&) = delete;
  BareMirror& operator=(const BareMirror&) = delete;

  // The walkers round small circles of their own, the bodies driven back and forth, one step.
  void Frame(int frame, float dt) {
    const float seconds = float(frame) * dt;
    for (std::size_t i = 0; i < walkers_.size(); ++i) {
      // Each walker starts one radian further round than the one before, and at 0.8 radians a
      // second a circle takes about 7.9 seconds.
      const float angle = seconds * 0.8f + float(i);
      const btVector3 at = walkerHomes_[i] + btVector3(std::cos(angle), 0, std::sin(angle)) * 3;
      walkers_[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    }
    // The direction flips every four seconds: at 5 s, int(1.25) is odd and the speed is -8.
    const float speed = int(seconds / 4) % 2 ? -8.0f : 8.0f;
    for (btRigidBody* body : dynamic_) {
      // Setting a velocity doesn't wake a sleeping body, and the step would skip it.
      body->activate();
      // Column 2 is the body's own z axis in world space; only x and z are taken from it, so
      // gravity keeps its hold on the vertical speed.
      const btVector3 ahead = body->getWorldTransform().getBasis().getColumn(2) * speed;
      body->setLinearVelocity(btVector3(ahead.x(), body->getLinearVelocity().y(), ahead.z()));
    }
    // At most one fixed step runs per call: a dt longer than that step loses the excess, and a
    // shorter one is saved up until a step is due.
    world_.stepSimulation(dt, 1, Time::kPhysicsStep);
  }
  // Where the ray first hits, if it does.
  bool Cast(const btVector3& from, const btVector3& to, btVector3& at) {
    // The callback keeps Bullet's default group 1, the same bit as kDynamic, so the ray meets
    // everything that accepts bodies, triggers included.
    btCollisionWorld::ClosestRayResultCallback hit(from, to);
    world_.rayTest(from, to, hit);
    if (hit.hasHit()) at = hit.m_hitPointWorld;
    return hit.hasHit();
  }
  int Objects() const { return world_.getNumCollisionObjects(); }
  int Walkers() const { return int(walkers_.size()); }
  int Dynamic() const { return int(dynamic_.size()); }

 private:
  // Each shape has its own heap allocation, so the returned reference stays good while shapes_
  // grows.
  template <class S, class... A>
  btCollisionShape& Shape(A... arguments) {
    shapes_.push_back(std::make_unique<S>(arguments...));
    return *shapes_.back();
  }

  // Null for a kind of collider this copy doesn't make.
  btCollisionShape* ShapeOf(const Collider& collider) {
    const Vector3 s = collider.Tf().LossyScale();
    const float sx = std::fabs(s.x), sy = std::fabs(s.y), sz = std::fabs(s.z);
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
      const Vector3 size = box->Size();
      // Bullet takes half extents: a size of 2, 4, 6 at scale 1 becomes 1, 2, 3.
      return &Shape<btBoxShape>(btVector3(size.x * sx, size.y * sy, size.z * sz) / 2);
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
      return &Shape<btSphereShape>(sphere->Radius() * std::max({sx, sy, sz}));
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
      const float radius = capsule->Radius() * std::max(sx, sz);
      return &Shape<btCapsuleShape>(radius, std::max(capsule->Height() * sy - 2 * radius, 0.0f));
    }
    return nullptr;
  }

  static btTransform PoseOf(const Transform& tf, Vector3 offset) {
    const Vector3 s = tf.LossyScale();
    const Vector3 at =
        tf.Position() + tf.Rotation() * Vector3{offset.x * s.x, offset.y * s.y, offset.z * s.z};
    const Quaternion r = tf.Rotation();
    return btTransform(btQuaternion(r.x, r.y, r.z, r.w), btVector3(at.x, at.y, at.z));
  }

  // A body's colliders go into one compound shape, as a body's do in our layer.
  void Copy(const Collider& collider) {
    btCollisionShape* shape = ShapeOf(collider);
    if (!shape) return;
    const btTransform pose = PoseOf(collider.Tf(), collider.center);
    const RigidBody* body = collider.AttachedRigidBody();
    // A trigger is tested first, so even one attached to a rigid body becomes a fixed zone of its
    // own and not part of the compound.
    if (collider.IsTrigger()) {
      btRigidBody& zone = Add(*shape, 0, pose, kTrigger, kDynamic | kWalker);
      zone.setCollisionFlags(zone.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else if (!body) {
      Add(*shape, 0, pose, kScenery, kDynamic);
    } else {
      // Children are placed relative to their body: with no rotation, a collider at x 12 on a body
      // at x 10 sits at 2.
      Part(*body).compound->addChildShape(PoseOf(body->Tf(), Vector3::zero).inverse() * pose,
                                          shape);
    }
  }

  struct Compound {
    const RigidBody* body;
    btCompoundShape* compound;
  };
  Compound& Part(const RigidBody& body) {
    for (Compound& part : compounds_) {
      if (part.body == &body) return part;
    }
    compounds_.push_back({&body, &static_cast<btCompoundShape&>(Shape<btCompoundShape>())});
    return compounds_.back();
  }

  void AddBodies() {
    for (const Compound& part : compounds_) {
      const btTransform pose = PoseOf(part.body->Tf(), Vector3::zero);
      // Only the origin is passed on: a kinematic body loses its rotation and circles with the
      // movers' capsules.
      if (part.body->IsKinematic()) {
        AddWalker(*part.compound, FromBt(pose.getOrigin()));
      } else {
        // A mass of 0 would make the body static in Bullet, hence the floor of 1.
        dynamic_.push_back(
            &Add(*part.compound, std::max(part.body->Mass(), 1.0f), pose, kDynamic, -1));
      }
    }
  }
  static Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

  void AddWalker(btCollisionShape& shape, Vector3 at) {
    const btTransform pose(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
    btRigidBody& walker = Add(shape, 0, pose, kWalker, kDynamic | kTrigger);
    // Bullet marks a body of zero mass as static; the flag is swapped for the kinematic one
    // because Frame moves it.
    walker.setCollisionFlags((walker.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    walker.setActivationState(DISABLE_DEACTIVATION);
    walkers_.push_back(&walker);
    walkerHomes_.push_back(pose.getOrigin());
  }

  btRigidBody& Add(btCollisionShape& shape, float mass, const btTransform& pose, int group,
                   int mask) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    bodies_.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia)));
    btRigidBody& body = *bodies_.back();
    // There is no motion state to supply the pose, so it is set by hand, and before the body is
    // added, when its bounds enter the broadphase.
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    world_.addRigidBody(&body, group, mask);
    return body;
  }

  // Order matters from here on: the world points to the four members above it, and the bodies
  // point to shapes, so each is declared after what it uses.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<btRigidBody*> walkers_, dynamic_;
  // Matches walkers_ index for index; Frame relies on it.
  std::vector<btVector3> walkerHomes_;
  std::vector<Compound> compounds_;
};

}  // namespace Stompvale
