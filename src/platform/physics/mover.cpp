// The character mover: an upright capsule that code moves with collide-and-slide sweeps, which
// climbs steps, slides along walls and down steep slopes, and tells its object what it touched.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/physics/world.h"
#include "platform/time.h"

namespace Stompvale {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-5f;
// How far below its feet the mover looks for ground after a move, beyond its skin.
constexpr float kGroundProbe = 0.05f;
// Surfaces this close to parallel with the motion don't stop it: it is sliding along them.
constexpr float kGlancing = 1e-3f;
const btVector3 kUp(0, 1, 0);

struct SweepHit {
  bool hit = false;
  float fraction = 1;
  btVector3 normal{0, 1, 0};
  btVector3 point{0, 0, 0};
  const btCollisionObject* object = nullptr;
  int child = -1;
};

// The nearest thing that blocks the capsule along a sweep. Triggers, the mover itself and what
// it carries (its hit boxes, whatever it holds) never do, and neither do surfaces it leaves.
class MoverSweep final : public btCollisionWorld::ConvexResultCallback {
 public:
  MoverSweep(const PhysicsWorld& world, const btCollisionObject& self, const GameObject& owner,
             uint32_t mask, const btVector3& direction)
      : world_(world), self_(self), owner_(owner), mask_(mask), direction_(direction) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == &self_ || !o->hasContactResponse() || !world_.OnLayers(o, mask_)) return false;
    if (o->getUserIndex3() >= 0 && o->getUserIndex3() == self_.getUserIndex3()) return false;
    const GameObject* other = world_.OwnerOf(o);
    return other && !other->Tf().IsChildOf(owner_.Tf());
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                           bool normalInWorldSpace) override {
    const btVector3 normal =
        normalInWorldSpace
            ? r.m_hitNormalLocal
            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (normal.dot(direction_) > -kGlancing) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    hit.hit = true;
    hit.fraction = r.m_hitFraction;
    hit.normal = normal.normalized();
    hit.point = r.m_hitPointLocal;
    hit.object = r.m_hitCollisionObject;
    hit.child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return r.m_hitFraction;
  }

  SweepHit hit;

 private:
  const PhysicsWorld& world_;
  const btCollisionObject& self_;
  const GameObject& owner_;
  uint32_t mask_;
  btVector3 direction_;
};

// One Move: collide-and-slide sweeps of the capsule through the world, and what they touched.
class CapsuleMove {
 public:
  CapsuleMove(const PhysicsWorld& world, const btCollisionWorld& bullet, const btConvexShape& shape,
              const btCollisionObject& self, const GameObject& owner, uint32_t mask,
              const CharacterMover& mover)
      : world_(world), bullet_(bullet), shape_(shape), self_(self), owner_(owner), mask_(mask) {
    skin_ = std::max(mover.skinWidth, 0.0f);
    slopeCos_ = std::cos(std::clamp(mover.slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
  }

  struct Touched {
    int32_t collider;
    btVector3 point, normal;
  };
  std::array<Touched, 8> touched{};
  std::size_t count = 0;

  // Up by the motion's rise and the climb, across, then down again: where the capsule ends.
  btVector3 Attempt(const btVector3& start, const btVector3& motion, float climb, float snap) {
    const float rise = std::max(motion.y(), 0.0f), fall = std::max(-motion.y(), 0.0f);
    btVector3 pos = start;
    float raised = 0;
    if (rise + climb > kMinMove) {
      const SweepHit hit = Sweep(pos, pos + kUp * (rise + climb));
      raised = hit.hit ? std::max(hit.fraction * (rise + climb) - skin_, 0.0f) : rise + climb;
      if (hit.hit) Touch(hit);
      pos += kUp * raised;
    }
    pos = Slide(pos, btVector3(motion.x(), 0, motion.z()));
    return Descend(pos, std::max(raised - rise, 0.0f) + fall, snap);
  }

  // Whether the last attempt ended standing on something, and the height of that point.
  bool landed = false;
  float landing = 0;

  bool Grounded(const btVector3& pos) {
    const SweepHit hit = Sweep(pos, pos - kUp * (skin_ + kGroundProbe));
    if (!hit.hit || hit.normal.y() <= 0) return false;
    Touch(hit);
    return true;
  }
  float Skin() const { return skin_; }

 private:
  SweepHit Sweep(const btVector3& from, const btVector3& to) const {
    const btVector3 delta = to - from;
    MoverSweep callback(world_, self_, owner_, mask_, delta);
    if (delta.length2() > kMinMove * kMinMove) {
      bullet_.convexSweepTest(&shape_, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), callback);
    }
    return callback.hit;
  }

  bool Walkable(const btVector3& normal) const { return normal.dot(kUp) >= slopeCos_; }

  void Touch(const SweepHit& hit) {
    const int32_t c = world_.ColliderAt(hit.object, hit.child);
    if (c < 0) return;
    for (std::size_t i = 0; i < count; ++i) {
      if (touched[i].collider == c) return;
    }
    if (count < touched.size()) touched[count++] = {c, hit.point, hit.normal};
  }

  // Along the motion, sliding off what it meets: up walkable slopes, along walls and down steep
  // slopes, never up them.
  btVector3 Slide(btVector3 pos, btVector3 motion) {
    for (int i = 0; i < kSlideIterations; ++i) {
      const float length = motion.length();
      if (length < kMinMove) break;
      const SweepHit hit = Sweep(pos, pos + motion);
      if (!hit.hit) return pos + motion;
      const btVector3 direction = motion / length;
      const float travel = std::max(hit.fraction * length - skin_, 0.0f);
      pos += direction * travel;
      Touch(hit);
      btVector3 rest = motion - direction * travel;
      btVector3 wall(hit.normal.x(), 0, hit.normal.z());
      if (Walkable(hit.normal) || wall.length2() < 1e-8f) {
        rest -= hit.normal * rest.dot(hit.normal);
      } else {
        wall.normalize();
        rest -= wall * rest.dot(wall);
        if (rest.y() > 0) rest.setY(0);
      }
      motion = rest;
    }
    return pos;
  }

  // Whether it can stand where a sweep met something. The round bottom meets a step's edge at a
  // slant, so the surface is read by a short ray just beyond the touching point, away from the
  // capsule's axis: on a step that finds the top, on a slope the slope itself.
  bool Supports(const btVector3& pos, const SweepHit& hit) const {
    if (Walkable(hit.normal)) return true;
    btVector3 away = hit.point - pos;
    away.setY(0);
    if (away.length2() > 1e-8f) away.normalize();
    const btVector3 from = hit.point + away * 0.02f + kUp * 0.05f;
    RayQuery ray(world_, mask_, false, self_.getUserIndex3());
    bullet_.rayTest(from, from - kUp * 0.1f, ray);
    return ray.hasHit() && Walkable(ray.normal);
  }

  // Down by `down`, or onto ground within `snap` further (stairs going down). What it can't stand
  // on, it slides down.
  btVector3 Descend(btVector3 pos, float down, float snap) {
    landed = false;
    const float total = down + snap;
    if (total < kMinMove) return pos;
    const SweepHit hit = Sweep(pos, pos - kUp * total);
    if (!hit.hit) return pos - kUp * down;
    const float reached = hit.fraction * total;
    const bool standing = Supports(pos, hit);
    if (reached > down && !standing) return pos - kUp * down;
    const float travel = std::max(reached - skin_, 0.0f);
    pos -= kUp * travel;
    Touch(hit);
    if (standing) {
      landed = true;
      landing = hit.point.y();
    } else if (down > travel) {
      const btVector3 rest = -kUp * (down - travel);
      pos = Slide(pos, rest - hit.normal * rest.dot(hit.normal));
    }
    return pos;
  }

  const PhysicsWorld& world_;
  const btCollisionWorld& bullet_;
  const btConvexShape& shape_;
  const btCollisionObject& self_;
  const GameObject& owner_;
  uint32_t mask_;
  float skin_ = 0, slopeCos_ = 0;
};

}  // namespace

const GameObject* PhysicsWorld::OwnerOf(const btCollisionObject* object) const {
  const std::size_t slot = std::size_t(object->getUserIndex());
  switch (object->getUserIndex2()) {
    case kColliderObject:
      return &colliders_[slot].collider->Owner();
    case kBodyObject:
      return &bodies_[slot].body->Owner();
    case kMoverObject:
      return &movers_[slot].mover->Owner();
    default:
      return nullptr;
  }
}

btTransform PhysicsWorld::CapsulePose(const MoverRecord& rec) const {
  const CharacterMover& m = *rec.mover;
  const Transform& t = m.Owner().Tf();
  const Vector3 center = t.Position() + t.Rotation() * Vector3::Scale(m.center, rec.scale);
  return btTransform(btQuaternion::getIdentity(), ToBt(center));
}

void PhysicsWorld::RebuildMover(MoverRecord& rec) {
  const CharacterMover& m = *rec.mover;
  const GameObject& o = m.Owner();
  rec.radius = m.radius;
  rec.height = m.height;
  rec.scale = o.Tf().LossyScale();
  rec.layer = o.Layer();
  const float sx = std::fabs(rec.scale.x), sy = std::fabs(rec.scale.y), sz = std::fabs(rec.scale.z);
  const float radius = std::max(std::fabs(m.radius) * std::max(sx, sz), 1e-3f);
  const float height = std::fabs(m.height) * sy;
  auto shape = std::make_unique<btCapsuleShape>(radius, std::max(height - 2 * radius, 0.0f));
  if (rec.object) {
    RemoveFromWorld(*rec.object);
    rec.object->setCollisionShape(shape.get());
  } else {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    rec.object = std::make_unique<btRigidBody>(info);
    rec.object->setCollisionFlags(
        (rec.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
        btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT);
    rec.object->setActivationState(DISABLE_DEACTIVATION);
  }
  rec.shape = std::move(shape);
  const btTransform pose = CapsulePose(rec);
  rec.object->setWorldTransform(pose);
  rec.object->setInterpolationWorldTransform(pose);
  rec.watch.Take(o, nullptr);
  AddToWorld(*rec.object, GroupOf(rec.layer), MaskOf(rec.layer));
}

void PhysicsWorld::AddMover(CharacterMover& mover) {
  if (mover.slot_ >= 0) return;
  const int32_t slot = Claim(movers_, freeMovers_);
  MoverRecord& rec = movers_[std::size_t(slot)];
  rec.mover = &mover;
  rec.seq = nextSeq_++;
  RebuildMover(rec);
  rec.object->setUserIndex(slot);
  rec.object->setUserIndex2(kMoverObject);
  rec.object->setUserIndex3(Anchor{Anchor::Mover, slot}.Key());
  mover.slot_ = slot;
  PlaceSubtree(mover.Owner(), nullptr);
  Drain();
}

void PhysicsWorld::RemoveMover(CharacterMover& mover) {
  if (mover.slot_ < 0) return;
  const int32_t slot = mover.slot_;
  MoverRecord& rec = movers_[std::size_t(slot)];
  Leave({slot, true, rec.seq});
  Park(rec.colliders);
  RemoveFromWorld(*rec.object);
  rec.Clear();
  freeMovers_.push_back(slot);
  mover.slot_ = -1;
  Drain();
}

bool PhysicsWorld::Move(CharacterMover& mover, Vector3 motion) {
  GameObject& o = mover.Owner();
  const float dt = Time::Delta();
  if (mover.slot_ < 0) {
    // Out of the world there is nothing to meet.
    o.Tf().Translate(motion);
    mover.velocity_ = dt > 0 ? motion / dt : Vector3::zero;
    mover.grounded_ = false;
    return false;
  }
  MoverRecord& rec = Rec(mover);
  if (mover.radius != rec.radius || mover.height != rec.height ||
      !(o.Tf().LossyScale() == rec.scale) || o.Layer() != rec.layer) {
    RebuildMover(rec);
  }
  CapsuleMove run(*this, *world_, *rec.shape, *rec.object, o, uint32_t(MaskOf(rec.layer)), mover);
  const btVector3 m = ToBt(motion);
  const bool wasGrounded = mover.grounded_;
  const bool across = m.x() * m.x() + m.z() * m.z() > kMinMove * kMinMove;
  const float stepOffset = std::max(mover.stepOffset, 0.0f);
  const float climb = wasGrounded && across ? stepOffset : 0;
  const float snap = wasGrounded && m.y() <= 0 ? stepOffset : 0;
  const btVector3 start = CapsulePose(rec).getOrigin();
  const float foot = start.y() - rec.shape->getHalfHeight() - rec.shape->getRadius();

  btVector3 end = run.Attempt(start, m, climb, snap);
  if (climb > 0 && end.y() > start.y() + kMinMove &&
      (!run.landed || run.landing > foot + climb + run.Skin())) {
    // What the climb led onto is too high or too steep to stand on: it is a wall after all.
    run.count = 0;
    end = run.Attempt(start, m, 0, snap);
  }
  const bool grounded = run.Grounded(end);

  const btVector3 moved = end - start;
  o.Tf().SetPosition(o.Tf().Position() + FromBt(moved));
  MoveKinematic(*rec.object, btTransform(btQuaternion::getIdentity(), end));
  rec.watch.Take(o, nullptr);
  mover.velocity_ = dt > 0 ? FromBt(moved) / dt : Vector3::zero;
  mover.grounded_ = grounded;

  // Told once everything has moved, so a handler sees the mover where it ended up.
  std::array<Ref<Collider>, 8> touched{};
  for (std::size_t i = 0; i < run.count; ++i)
    touched[i] = colliders_[std::size_t(run.touched[i].collider)].collider;
  const Vector3 direction = motion.Normalized();
  const float length = motion.Magnitude();
  const Ref<GameObject> self(o);
  for (std::size_t i = 0; i < run.count; ++i) {
    Collider* c = touched[i].Get();
    GameObject* target = self.Get();
    if (!c || !target) continue;
    const MoverHit hit{c,
                       c->AttachedRigidBody(),
                       FromBt(run.touched[i].point),
                       FromBt(run.touched[i].normal),
                       direction,
                       length};
    ToComponents(*target, "OnMoverHit", [&](Component& receiver) { receiver.OnMoverHit(hit); });
  }
  Drain();
  return grounded;
}

}  // namespace Stompvale
