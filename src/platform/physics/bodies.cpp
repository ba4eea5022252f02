// A rigid body's motion as game code drives it: velocities, forces in their four modes, poses.

#include "platform/physics/world.h"

namespace Stompvale {

// Reads Bullet's object directly without going through DynamicBody, so it can answer for bodies
// that the setters and forces below pass over. Rec needs a record, which RigidBody makes sure of
// by testing its slot first.
Vector3 PhysicsWorld::Velocity(const RigidBody& body, bool angular) const {
  const btRigidBody& o = *Rec(body).object;
  return FromBt(angular ? o.getAngularVelocity() : o.getLinearVelocity());
}

void PhysicsWorld::SetVelocity(RigidBody& body, Vector3 velocity, bool angular) {
  btRigidBody* o = DynamicBody(body);
  if (!o) return;
  if (angular) {
    // Bullet does not apply the factor when a velocity is set, so it is done here: with a factor
    // of (1, 0, 1), a velocity of (3, 5, 0) is stored as (3, 0, 0).
    o->setAngularVelocity(ToBt(velocity) * o->getAngularFactor());
  } else {
    o->setLinearVelocity(ToBt(velocity) * o->getLinearFactor());
  }
  // A sleeping body is not integrated, so without waking it the new velocity would move nothing.
  o->activate(true);
}

void PhysicsWorld::AddForce(RigidBody& body, Vector3 force, ForceMode mode) {
  btRigidBody* o = DynamicBody(body);
  if (!o) return;
  o->activate(true);
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      o->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides the force by the mass when it steps, so multiplying first cancels it: an
      // acceleration of 2 on a mass of 4 is a force of 8, and 8 / 4 is 2 again.
      o->applyCentralForce(f * body.mass_);
      break;
    case ForceMode::Impulse:
      // Divided by the very mass the game multiplied by: a push of m * 50 is 50 units a second.
      o->setLinearVelocity(o->getLinearVelocity() + f / body.mass_ * o->getLinearFactor());
      break;
    case ForceMode::VelocityChange:
      // Written into the velocity at once, so Velocity reports it before the next step, which a
      // Force does not do.
      o->setLinearVelocity(o->getLinearVelocity() + f * o->getLinearFactor());
      break;
  }
}

void PhysicsWorld::AddForceAtPosition(RigidBody& body, Vector3 force, Vector3 point,
                                      ForceMode mode) {
  btRigidBody* o = DynamicBody(body);
  if (!o) return;
  o->activate(true);
  // Bullet wants the point as an offset from the centre of mass in world axes. The longer the arm
  // across the force, the more it turns the body: an arm of (1, 0, 0) and a force of (0, 10, 0)
  // give a torque of (0, 0, 10).
  const btVector3 arm = ToBt(point) - o->getCenterOfMassPosition();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      o->applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      o->applyForce(f * body.mass_, arm);
      break;
    case ForceMode::Impulse:
      o->applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      // The mass cancels only in the straight part of the motion; the turning part still goes
      // through the body's inertia.
      o->applyImpulse(f * body.mass_, arm);
      break;
  }
}

void PhysicsWorld::AddTorque(RigidBody& body, Vector3 torque, ForceMode mode) {
  btRigidBody* o = DynamicBody(body);
  if (!o) return;
  o->activate(true);
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      o->applyTorque(t);
      break;
    case ForceMode::Impulse:
      o->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      o->setAngularVelocity(o->getAngularVelocity() + t * o->getAngularFactor());
      break;
    case ForceMode::Acceleration:
      // Skips the inertia by changing the spin directly, one physics step's worth per call. Were
      // the step 0.02, a torque of (0, 5, 0) would add 0.1 radians a second.
      o->setAngularVelocity(o->getAngularVelocity() +
                            t * Time::kPhysicsStep * o->getAngularFactor());
      break;
  }
}

// The object moves first, so that the watch takes the new pose and not the old one; Bullet's body
// follows last.
void PhysicsWorld::SetPose(RigidBody& body, Vector3 position, Quaternion rotation) {
  BodyRecord& rec = Rec(body);
  GameObject& o = body.Owner();
  o.Tf().SetPositionAndRotation(position, rotation);
  rec.watch.Take(o, nullptr);
  TeleportBody(rec, ToBt(position, rotation.Normalized()));
}

}  // namespace Stompvale
