// The records of what is in the world, where each collider belongs, and the fixed step.

#include "platform/physics/world.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace Stompvale {

namespace {

// Bullet takes a mass of zero for static, so a dynamic body keeps at least this.
constexpr float kMinMass = 1e-6f;
// Bullet's own thresholds (0.8 m/s) would freeze a car still rolling at walking pace.
constexpr float kSleepSpeed = 0.1f;
constexpr std::size_t kPartsPerSlot = 8;
// A kinematic object that jumps farther than this in one step was put there, not moved there,
// and must not hit what it lands on at hundreds of metres a second.
constexpr float kTeleportDistance = 5;
// Thin boxes keep a collision margin under a quarter of their thinnest side.
constexpr float kBoxMargin = 0.04f;

// The comparison is exact: the smallest write counts as a move, and a quaternion and its negative
// differ though they turn alike.
bool Same(Quaternion a, Quaternion b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

btVector3 Abs(Vector3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Bullet damps by (1 - d)^dt each step; a drag slows by 1 / (1 + drag dt), as game tunables expect.
float Damping(float drag) {
  // Solving (1 - d)^dt = 1 / (1 + drag dt) for d gives the formula below. Were the step 0.02 s and
  // the drag 1, d = 1 - 1.02^-50, about 0.63, and 0.37^0.02 is about 0.98, which is 1 / 1.02 a
  // step.
  if (drag <= 0) return 0;
  const float dt = Time::kPhysicsStep;
  return std::clamp(1 - std::pow(1 + drag * dt, -1 / dt), 0.0f, 1.0f);
}

// The world pose of a collider's shape: its object's, moved to its centre.
btTransform ShapePose(const Collider& c) {
  const Transform& t = c.Owner().Tf();
  return ToBt(t.TransformPoint(c.center), t.Rotation());
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c) {
  const btVector3 scale = Abs(c.Owner().Tf().LossyScale());
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    const btVector3 size = Abs(box->Size()) * scale;
    btVector3 half = size * 0.5f;
    half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
    auto shape = std::make_unique<btBoxShape>(half);
    // A quarter of the half side: a box 0.1 thick has a half of 0.05 and a margin of 0.0125, while
    // from a half of 0.16 up the 0.04 cap holds.
    shape->setMargin(std::min(kBoxMargin, half[half.minAxis()] * 0.25f));
    return shape;
  }
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    const float radius = std::fabs(sphere->Radius()) * scale[scale.maxAxis()];
    return std::make_unique<btSphereShape>(std::max(radius, 1e-4f));
  }
  if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    const float radius =
        std::max(std::fabs(capsule->Radius()) * std::max(scale.x(), scale.z()), 1e-4f);
    const float height = std::fabs(capsule->Height()) * scale.y();
    // Bullet wants the length between the centres of the two caps: height 2 and radius 0.5 give 1.
    // A height under two radii gives 0, which is a ball.
    return std::make_unique<btCapsuleShape>(radius, std::max(height - 2 * radius, 0.0f));
  }
  Log::Warn("'{}' has a collider of a kind the physics world doesn't know; it is a unit box",
            c.Owner().Path());
  return std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f) * scale);
}

// Drops one value from a small list, keeping the order.
void EraseValue(std::vector<int32_t>& list, int32_t value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

// ---- PoseWatch ----

bool PoseWatch::Changed(const GameObject& object, const GameObject* stop) const {
  // Walks from the object up to stop, which is left out, comparing local poses with those Take
  // saved. Moving stop or anything above it therefore doesn't count, so a collider riding a body
  // is unchanged while the body drives about. A null stop watches the whole way to the root.
  std::size_t i = 0;
  for (const GameObject* o = &object; o != stop; o = o->Parent(), ++i) {
    if (!o || i >= links_.size()) return true;
    const Link& link = links_[i];
    const Transform& t = o->Tf();
    if (link.object != o || !(link.position == t.LocalPosition()) ||
        !Same(link.rotation, t.LocalRotation()) || !(link.scale == t.LocalScale())) {
      return true;
    }
  }
  return i != links_.size();
}

void PoseWatch::Take(const GameObject& object, const GameObject* stop) {
  links_.clear();
  for (const GameObject* o = &object; o && o != stop; o = o->Parent()) {
    const Transform& t = o->Tf();
    links_.push_back({o, t.LocalPosition(), t.LocalRotation(), t.LocalScale()});
  }
}

// ---- records ----

void ColliderRecord::Clear() {
  collider = nullptr;
  anchor = {};
  inWorld = part = false;
  // The object points at the shape without owning it, so it goes first.
  object.reset();
  shape.reset();
  local = btTransform::getIdentity();
  watch.Reset();
  touches = 0;
}

void BodyRecord::Clear() {
  body = nullptr;
  object.reset();
  compound.reset();
  offset = btTransform::getIdentity();
  colliders.clear();
  parts.clear();
  watch.Reset();
  awake = false;
}

void MoverRecord::Clear() {
  mover = nullptr;
  object.reset();
  shape.reset();
  colliders.clear();
  watch.Reset();
  touches = 0;
}

void WheelRecord::Clear() {
  wheel = nullptr;
  body = nullptr;
  watch.Reset();
  grounded = false;
}

// ---- the pair filter ----

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
  // Both sides must want the pair. A body without solid parts has group and mask 0, and so meets
  // nothing.
  if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
      !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask)) {
    return false;
  }
  const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  if (a->isStaticObject() && b->isStaticObject()) return false;
  // Objects with one anchor key belong together, such as a body and its own triggers; a negative
  // key matches nobody.
  if (a->getUserIndex3() >= 0 && a->getUserIndex3() == b->getUserIndex3()) return false;
  // Between kinematic things and scenery nothing pushes, so only a trigger makes the pair worth it.
  if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) {
    return !a->hasContactResponse() || !b->hasContactResponse();
  }
  return true;
}

// ---- the world ----

PhysicsWorld::PhysicsWorld() {
  world_ =
      std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
  world_->setGravity(ToBt(gravity_));
  // Scenery is told when it moves; only what is awake needs its bounds redone every step.
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(&filter_);
  collides_.fill(Layers::kAll);
  layerNames_[0] = "Default";
  // Room for a city's pairs and events from the start, not grown in the middle of play.
  touches_.reserve(512);
  next_.reserve(512);
  events_.reserve(1024);
}

PhysicsWorld::~PhysicsWorld() {
  // Goes backwards, since removing an object shortens the array being walked. The records own the
  // objects; Bullet's world merely lists them.
  for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
    world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

PhysicsWorld* PhysicsWorld::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<PhysicsWorld>() : nullptr;
}

int PhysicsWorld::RecordCount() const {
  return int(colliders_.size() - freeColliders_.size() + bodies_.size() - freeBodies_.size() +
             movers_.size() - freeMovers_.size() + wheels_.size() - freeWheels_.size());
}

void PhysicsWorld::AddToWorld(btRigidBody& object, int group, int mask) {
  world_->addRigidBody(&object, group, mask);
}

void PhysicsWorld::RemoveFromWorld(btRigidBody& object) {
  world_->removeRigidBody(&object);
}

// ---- where colliders belong ----

Anchor PhysicsWorld::FindAnchor(const Collider& collider, const Component* leaving,
                                bool& parked) const {
  // Climbs from the collider's own object to the nearest one with a body or a mover; on one object
  // the body wins. parked tells the two empty anchors apart: true when the carrier found isn't in
  // the world and the collider must wait, false when there is no carrier and it stands as scenery.
  parked = false;
  for (const GameObject* o = &collider.Owner(); o; o = o->Parent()) {
    const RigidBody* body = nullptr;
    const CharacterMover* mover = nullptr;
    for (const auto& c : o->Components()) {
      // A component on its way out may still be in the list, so it is looked past.
      if (c.get() == leaving) continue;
      if (!body) body = dynamic_cast<const RigidBody*>(c.get());
      if (!mover) mover = dynamic_cast<const CharacterMover*>(c.get());
    }
    if (body) {
      parked = body->slot_ < 0;
      return parked ? Anchor{} : Anchor{Anchor::Body, body->slot_};
    }
    if (mover) {
      parked = mover->slot_ < 0;
      return parked ? Anchor{} : Anchor{Anchor::Mover, mover->slot_};
    }
  }
  return {};
}

GameObject* PhysicsWorld::AnchorObject(Anchor anchor) const {
  switch (anchor.kind) {
    case Anchor::Body:
      return &bodies_[std::size_t(anchor.slot)].body->Owner();
    case Anchor::Mover:
      return &movers_[std::size_t(anchor.slot)].mover->Owner();
    case Anchor::None:
      break;
  }
  return nullptr;
}

// A body's pose comes from Bullet's object and a mover's from its transform. With no anchor the
// identity makes local a world pose.
btTransform PhysicsWorld::AnchorPose(Anchor anchor) const {
  if (anchor.kind == Anchor::Body) return ObjectPose(bodies_[std::size_t(anchor.slot)]);
  if (anchor.kind == Anchor::Mover) return PoseOf(movers_[std::size_t(anchor.slot)].mover->Owner());
  return btTransform::getIdentity();
}

void PhysicsWorld::UpdateLocal(ColliderRecord& rec) {
  const GameObject& o = rec.collider->Owner();
  const GameObject* anchorObject = AnchorObject(rec.anchor);
  const btTransform world = ShapePose(*rec.collider);
  rec.local = anchorObject ? PoseOf(*anchorObject).inverse() * world : world;
  rec.watch.Take(o, anchorObject);
}

// Settles where a collider belongs and does the least to get it there: out if its carrier is
// parked, nothing if it is already right, else off the old anchor and onto the new. Calling it
// again without a change does nothing.
void PhysicsWorld::Place(int32_t slot, const Component* leaving) {
  bool parked = false;
  const Anchor want = FindAnchor(*colliders_[std::size_t(slot)].collider, leaving, parked);
  ColliderRecord& rec = colliders_[std::size_t(slot)];
  if (parked) {
    if (rec.inWorld) Detach(slot, true);
    return;
  }
  if (rec.inWorld && rec.anchor == want) return;
  const bool entering = !rec.inWorld;
  if (rec.inWorld) Detach(slot, false);
  // A change of anchor keeps the number; a new one is given on coming into the world.
  if (entering) rec.seq = nextSeq_++;
  Attach(slot, want);
}

void PhysicsWorld::PlaceSubtree(GameObject& root, const Component* leaving) {
  for (const auto& c : root.Components()) {
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->slot_ >= 0) {
      Place(collider->slot_, leaving);
    }
  }
  for (const auto& child : root.Children())
    PlaceSubtree(*child, leaving);
}

void PhysicsWorld::Detach(int32_t slot, bool leavingWorld) {
  ColliderRecord& rec = colliders_[std::size_t(slot)];
  if (!rec.inWorld) return;
  // Skipped when the collider merely changes anchor or shape, for then Attach follows at once.
  if (leavingWorld) Leave({slot, false, rec.seq});
  if (rec.anchor.kind == Anchor::Body) {
    EraseValue(bodies_[std::size_t(rec.anchor.slot)].colliders, slot);
  } else if (rec.anchor.kind == Anchor::Mover) {
    EraseValue(movers_[std::size_t(rec.anchor.slot)].colliders, slot);
  }
  if (rec.object) {
    RemoveFromWorld(*rec.object);
    rec.object.reset();
  }
  const Anchor was = rec.anchor;
  const bool wasPart = rec.part;
  rec.anchor = {};
  rec.inWorld = false;
  rec.part = false;
  // By now the slot is off the body's list, so the rebuilt shape leaves it out and the body lets
  // go of its pointer.
  if (wasPart) RebuildBody(was.slot);
}

void PhysicsWorld::Attach(int32_t slot, Anchor anchor) {
  ColliderRecord& rec = colliders_[std::size_t(slot)];
  const Collider& c = *rec.collider;
  rec.anchor = anchor;
  rec.inWorld = true;
  rec.layer = c.Owner().Layer();
  rec.center = c.center;
  if (!rec.shape) rec.shape = MakeShape(c);
  UpdateLocal(rec);
  if (anchor.kind == Anchor::Body) {
    bodies_[std::size_t(anchor.slot)].colliders.push_back(slot);
    // Whether an object pushes back is one flag for the whole of it, so a trigger can't be part of
    // its body's shape: it gets an object of its own, and so does whatever a mover carries.
    if (!c.IsTrigger()) {
      rec.part = true;
      RebuildBody(anchor.slot);
      return;
    }
  } else if (anchor.kind == Anchor::Mover) {
    movers_[std::size_t(anchor.slot)].colliders.push_back(slot);
  }
  MakeOwnObject(slot);
}

void PhysicsWorld::MakeOwnObject(int32_t slot) {
  ColliderRecord& rec = colliders_[std::size_t(slot)];
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, rec.shape.get());
  rec.object = std::make_unique<btRigidBody>(info);
  btRigidBody& object = *rec.object;
  const btTransform pose = AnchorPose(rec.anchor) * rec.local;
  object.setWorldTransform(pose);
  // Bullet works out a kinematic object's velocity from the gap between these two poses; with both
  // equal it starts at rest.
  object.setInterpolationWorldTransform(pose);
  int flags = object.getCollisionFlags();
  if (rec.anchor.kind != Anchor::None) {
    // Carried by a body or a mover: it moves every step, as a kinematic object does.
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    // Asleep, it would be left out when Bullet redoes the bounds of active objects.
    object.setActivationState(DISABLE_DEACTIVATION);
  }
  if (rec.collider->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  object.setUserIndex(slot);
  object.setUserIndex2(kColliderObject);
  object.setUserIndex3(rec.anchor.Key());
  AddToWorld(object, GroupOf(rec.layer), MaskOf(rec.layer));
}

// Takes the carried colliders of a body or mover leaving the world out with it; they wait for it.
void PhysicsWorld::Park(std::vector<int32_t>& carried) {
  // Detach would take slots out of the very list being walked and rebuild the body each time, so
  // its work is done here instead. Records, slots and shapes stay, and AddBody's PlaceSubtree
  // brings a body's colliders back.
  for (const int32_t slot : carried) {
    ColliderRecord& rec = colliders_[std::size_t(slot)];
    Leave({slot, false, rec.seq});
    if (rec.object) {
      RemoveFromWorld(*rec.object);
      rec.object.reset();
    }
    rec.anchor = {};
    rec.inWorld = false;
    rec.part = false;
  }
  carried.clear();
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.slot_ >= 0) return;
  const int32_t slot = Claim(colliders_, freeColliders_);
  colliders_[std::size_t(slot)].collider = &collider;
  collider.slot_ = slot;
  Place(slot, nullptr);
  Drain();
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (collider.slot_ < 0) return;
  const int32_t slot = collider.slot_;
  // Clear forgets the anchor, so the collider must be off its carrier's list and out of Bullet's
  // world first.
  Detach(slot, true);
  colliders_[std::size_t(slot)].Clear();
  freeColliders_.push_back(slot);
  collider.slot_ = -1;
  Drain();
}

void PhysicsWorld::RemakeCollider(Collider& collider) {
  if (collider.slot_ < 0) return;
  Refit(collider.slot_);
  Drain();
}

// Makes a collider's shape and object again, where they are, after code changed a field.
void PhysicsWorld::Refit(int32_t slot) {
  ColliderRecord& rec = colliders_[std::size_t(slot)];
  if (!rec.inWorld) {
    rec.shape.reset();
    return;
  }
  const Anchor anchor = rec.anchor;
  // The old shape stays alive until the body has let go of it.
  std::unique_ptr<btCollisionShape> old = std::move(rec.shape);
  Detach(slot, false);
  old.reset();
  // Straight back to the same anchor, past Place, so seq stays and the body's parts keep their
  // order.
  Attach(slot, anchor);
}

void PhysicsWorld::Release(const Component& leaving) {
  // The colliders below go to whatever FindAnchor finds without this component: the next carrier
  // above, or none.
  PlaceSubtree(leaving.Owner(), &leaving);
  Drain();
}

RigidBody* PhysicsWorld::BodyOf(const Collider& collider) const {
  const ColliderRecord& rec = colliders_[std::size_t(collider.slot_)];
  return rec.anchor.kind == Anchor::Body ? bodies_[std::size_t(rec.anchor.slot)].body : nullptr;
}

// ---- bodies ----

btTransform PhysicsWorld::ObjectPose(const BodyRecord& rec) const {
  // Bullet's frame is the object's pose times offset, so the offset is undone: with a single shape
  // 1 m above the object and Bullet's frame at height 3, the object is at 2.
  return rec.object->getWorldTransform() * rec.offset.inverse();
}

void PhysicsWorld::AddBody(RigidBody& body) {
  if (body.slot_ >= 0) return;
  const int32_t slot = Claim(bodies_, freeBodies_);
  BodyRecord& rec = bodies_[std::size_t(slot)];
  rec.body = &body;
  rec.seq = nextSeq_++;
  // Slots pass from body to body as pooled objects come and go: room for a few parts in every
  // slot, so that a person taking a car's old slot doesn't grow its lists in play.
  rec.colliders.reserve(kPartsPerSlot);
  rec.parts.reserve(kPartsPerSlot);
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &emptyShape_);
  rec.object = std::make_unique<btRigidBody>(info);
  btRigidBody& object = *rec.object;
  const btTransform pose = PoseOf(body.Owner());
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
  object.setUserIndex(slot);
  object.setUserIndex2(kBodyObject);
  object.setUserIndex3(Anchor{Anchor::Body, slot}.Key());
  rec.watch.Take(body.Owner(), nullptr);
  // Must come before PlaceSubtree: FindAnchor parks colliders whose body has no slot.
  body.slot_ = slot;
  // Made with no mass, the object is static to Bullet until its settings say otherwise;
  // addRigidBody sorts it by that, so this comes before AddToWorld.
  ApplySettings(rec);
  // No groups yet: RebuildBody adds it again with real ones once a solid part is attached.
  AddToWorld(object, 0, 0);
  PlaceSubtree(body.Owner(), nullptr);
  Drain();
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
  if (body.slot_ < 0) return;
  BodyRecord& rec = bodies_[std::size_t(body.slot_)];
  Park(rec.colliders);
  RemoveFromWorld(*rec.object);
  freeBodies_.push_back(body.slot_);
  rec.Clear();
  body.slot_ = -1;
  Drain();
}

void PhysicsWorld::ConfigureBody(RigidBody& body) {
  if (body.slot_ < 0) return;
  btRigidBody& o = *Rec(body).object;
  // Read before RebuildBody, which brings Bullet's flag in line with the new setting.
  const bool switched = o.isKinematicObject() != body.kinematic_;
  RebuildBody(body.slot_);
  if (switched) {
    // What it was doing as the other kind means nothing now.
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
    o.setInterpolationWorldTransform(o.getWorldTransform());
  }
}

void PhysicsWorld::ApplySettings(BodyRecord& rec) {
  const RigidBody& b = *rec.body;
  btRigidBody& o = *rec.object;
  // setMassProps itself sets and clears the static flag, so these flags are written back after it.
  const int flags = o.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic_) {
    o.setMassProps(0, btVector3(0, 0, 0));
    o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    const float mass = std::max(b.mass_, kMinMass);
    // Serves a body that has no shape: a tenth of the mass is a solid ball's inertia at radius
    // 0.5, as 0.4 * 0.25 = 0.1.
    btVector3 inertia(mass * 0.1f, mass * 0.1f, mass * 0.1f);
    if (o.getCollisionShape() != &emptyShape_)
      o.getCollisionShape()->calculateLocalInertia(mass, inertia);
    o.setMassProps(mass, inertia);
    o.setCollisionFlags(flags);
    // setActivationState doesn't take a body out of DISABLE_DEACTIVATION, and this one may have
    // been kinematic, so the state is forced.
    o.forceActivationState(ACTIVE_TAG);
    o.activate(true);
  }
  o.updateInertiaTensor();
  // addRigidBody gives the world's gravity to a dynamic body without this flag, which would undo
  // the zero set next.
  o.setFlags((o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) |
             (b.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY));
  // Bullet turns gravity into a force by the mass, so this follows setMassProps.
  o.setGravity(b.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
  const uint8_t f = b.constraints_;
  auto free = [f](uint8_t bit) { return (f & bit) ? 0.0f : 1.0f; };
  o.setLinearFactor({free(FreezePositionX), free(FreezePositionY), free(FreezePositionZ)});
  o.setAngularFactor({free(FreezeRotationX), free(FreezeRotationY), free(FreezeRotationZ)});
  // The factors hold back new pushes, not speed already there: frozen in Y, a velocity of (3, -2,
  // 0) is cut to (3, 0, 0).
  o.setLinearVelocity(o.getLinearVelocity() * o.getLinearFactor());
  o.setAngularVelocity(o.getAngularVelocity() * o.getAngularFactor());
  o.setDamping(Damping(b.drag_), Damping(b.angularDrag_));
  o.setSleepingThresholds(kSleepSpeed, kSleepSpeed);
}

void PhysicsWorld::RebuildBody(int32_t slot) {
  BodyRecord& rec = bodies_[std::size_t(slot)];
  rec.parts.clear();
  for (const int32_t c : rec.colliders) {
    if (colliders_[std::size_t(c)].part) rec.parts.push_back(c);
  }
  // Refitting moves a slot to the end of the colliders list, but seq doesn't change. The
  // compound's children are added in the order of parts, so an index into one serves for the
  // other.
  std::sort(rec.parts.begin(), rec.parts.end(), [this](int32_t a, int32_t b) {
    return colliders_[std::size_t(a)].seq < colliders_[std::size_t(b)].seq;
  });
  // Taken under the old offset, so that the object stays put when the offset changes below.
  const btTransform objectPose = ObjectPose(rec);
  btCollisionShape* shape = &emptyShape_;
  btTransform offset = btTransform::getIdentity();
  std::unique_ptr<btCompoundShape> compound;
  uint32_t group = 0, mask = 0;
  for (const int32_t c : rec.parts) {
    group |= uint32_t(GroupOf(colliders_[std::size_t(c)].layer));
    mask |= uint32_t(MaskOf(colliders_[std::size_t(c)].layer));
  }
  if (rec.parts.size() == 1) {
    // One shape needs no compound: Bullet's frame moves to the shape, its centre of mass with it.
    const ColliderRecord& part = colliders_[std::size_t(rec.parts[0])];
    shape = part.shape.get();
    offset = part.local;
  } else if (rec.parts.size() > 1) {
    compound = std::make_unique<btCompoundShape>(rec.parts.size() > 8, int(rec.parts.size()));
    for (const int32_t c : rec.parts)
      compound->addChildShape(colliders_[std::size_t(c)].local,
                              colliders_[std::size_t(c)].shape.get());
    shape = compound.get();
  }
  btRigidBody& o = *rec.object;
  // Out and in again, so pairs made with the old shape and masks don't linger.
  RemoveFromWorld(o);
  o.setCollisionShape(shape);
  // The old compound dies here, after the object has been pointed at the new shape.
  rec.compound = std::move(compound);
  rec.offset = offset;
  const btTransform pose = objectPose * offset;
  o.setWorldTransform(pose);
  o.setInterpolationWorldTransform(pose);
  ApplySettings(rec);
  AddToWorld(o, int(group), int(mask));
}

void PhysicsWorld::TeleportBody(BodyRecord& rec, const btTransform& objectPose) {
  const btTransform pose = objectPose * rec.offset;
  rec.object->setWorldTransform(pose);
  rec.object->setInterpolationWorldTransform(pose);
  rec.object->activate(true);
  world_->updateSingleAabb(rec.object.get());
}

btRigidBody* PhysicsWorld::DynamicBody(const RigidBody& body) const {
  if (body.slot_ < 0 || body.kinematic_) return nullptr;
  return bodies_[std::size_t(body.slot_)].object.get();
}

// ---- the step ----

void PhysicsWorld::MoveKinematic(btRigidBody& object, const btTransform& pose) {
  // Bullet takes velocity from how far the pose has left the interpolation pose, so a usual move
  // leaves that one behind. At a step of 0.02 s, 0.1 m gives 5 m/s; a jump of more than 5 m, over
  // 250 m/s, sets both and gives none.
  const btVector3 jump = pose.getOrigin() - object.getWorldTransform().getOrigin();
  object.setWorldTransform(pose);
  if (jump.length2() > kTeleportDistance * kTeleportDistance)
    object.setInterpolationWorldTransform(pose);
}

// Sleeping bodies don't notice that scenery has come to them; those whose bounds meet the object's
// at its present pose are woken.
void PhysicsWorld::WakeAround(const btCollisionObject& object) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!o->isStaticOrKinematicObject()) o->activate();
      return true;
    }
  } waker;
  btVector3 min, max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  broadphase_.aabbTest(min, max, waker);
}

void PhysicsWorld::SyncBeforeStep() {
  for (BodyRecord& rec : bodies_) {
    if (!rec.body) continue;
    rec.velocityBefore = rec.object->getLinearVelocity();
    rec.spinBefore = rec.object->getAngularVelocity();
    const GameObject& o = rec.body->Owner();
    if (!rec.watch.Changed(o, nullptr)) continue;
    const btTransform pose = PoseOf(o);
    rec.watch.Take(o, nullptr);
    if (rec.body->kinematic_) {
      MoveKinematic(*rec.object, pose * rec.offset);
    } else {
      TeleportBody(rec, pose);
    }
  }
  for (MoverRecord& rec : movers_) {
    if (!rec.mover) continue;
    const CharacterMover& m = *rec.mover;
    const GameObject& o = m.Owner();
    if (m.radius != rec.radius || m.height != rec.height || o.Layer() != rec.layer ||
        !(o.Tf().LossyScale() == rec.scale)) {
      RebuildMover(rec);
    } else if (rec.watch.Changed(o, nullptr)) {
      MoveKinematic(*rec.object, CapsulePose(rec));
      rec.watch.Take(o, nullptr);
    }
  }
  // Comes last, since carried colliders are placed from the poses of the bodies and movers just
  // moved.
  SyncColliders();
}

void PhysicsWorld::SyncColliders() {
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    ColliderRecord& rec = colliders_[i];
    if (!rec.collider || !rec.inWorld) continue;
    const int32_t slot = int32_t(i);
    const Collider& c = *rec.collider;
    const GameObject& o = c.Owner();
    if (o.Layer() != rec.layer || !(c.center == rec.center)) {
      Refit(slot);
      continue;
    }
    GameObject* anchorObject = AnchorObject(rec.anchor);
    if (rec.watch.Changed(o, anchorObject)) {
      bool parked = false;
      const Anchor want = FindAnchor(c, nullptr, parked);
      if (parked || !(want == rec.anchor)) {
        // Re-parented into or out of what carried it.
        Place(slot, nullptr);
        continue;
      }
      UpdateLocal(rec);
      if (rec.part) {
        BodyRecord& body = bodies_[std::size_t(rec.anchor.slot)];
        const auto at = std::find(body.parts.begin(), body.parts.end(), slot);
        if (body.compound) {
          body.compound->updateChildTransform(int(at - body.parts.begin()), rec.local);
        } else {
          RebuildBody(rec.anchor.slot);  // the one part's place is the body's frame
        }
      } else if (rec.anchor.kind == Anchor::None) {
        rec.object->setWorldTransform(rec.local);
        rec.object->setInterpolationWorldTransform(rec.local);
        world_->updateSingleAabb(rec.object.get());
        WakeAround(*rec.object);
      }
    }
    // Done each step even when the watch saw no change, for the carrier may have moved; a part has
    // no object of its own to move.
    if (!rec.part && rec.anchor.kind != Anchor::None)
      MoveKinematic(*rec.object, AnchorPose(rec.anchor) * rec.local);
  }
}

void PhysicsWorld::WriteBack() {
  for (BodyRecord& rec : bodies_) {
    if (!rec.body || rec.body->kinematic_) continue;
    const bool active = rec.object->isActive();
    // A body that fell asleep in this step is written once more, for its last bit of motion; after
    // that awake is false and its transform is left alone.
    if (active || rec.awake) {
      GameObject& o = rec.body->Owner();
      const btTransform pose = ObjectPose(rec);
      o.Tf().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
      // Otherwise the next step would take this write for a move by game code and teleport the
      // body.
      rec.watch.Take(o, nullptr);
    }
    rec.awake = active;
  }
}

void PhysicsWorld::PhysicsStep(float step) {
  SyncBeforeStep();
  StepWheels(step);
  // Forces from the wheels must be in by now, since Bullet uses them up in the step. Zero substeps
  // makes it run one step of just this length instead of saving up time.
  world_->stepSimulation(step, 0, step);
  WriteBack();
  GatherTouches();
  QueueEvents();
  Drain();
}

// ---- settings ----

void PhysicsWorld::SetGravity(Vector3 gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  // Bullet passes new gravity on to active bodies alone, so sleepers are told here and woken to
  // feel it.
  for (BodyRecord& rec : bodies_) {
    if (rec.body && rec.body->useGravity_ && !rec.body->kinematic_) {
      rec.object->setGravity(ToBt(gravity));
      rec.object->activate();
    }
  }
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= Layers::kCount || layerB < 0 || layerB >= Layers::kCount) {
    Log::Warn("There are no layers {} and {} to set apart", layerA, layerB);
    return;
  }
  auto set = [&](int row, int column) {
    // Setting layers 2 and 5 apart clears bit 5 (32) in row 2 and, on the second call, bit 2 (4)
    // in row 5, so the table stays symmetric.
    const uint32_t bit = 1u << unsigned(column);
    uint32_t& r = collides_[std::size_t(row)];
    r = ignore ? (r & ~bit) : (r | bit);
  };
  set(layerA, layerB);
  set(layerB, layerA);
  // Every object takes its new masks, and pairs already made are made again under them.
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    if (colliders_[i].collider && colliders_[i].inWorld) Refit(int32_t(i));
  }
  for (MoverRecord& rec : movers_) {
    if (rec.mover) RebuildMover(rec);
  }
  Drain();
}

}  // namespace Stompvale
