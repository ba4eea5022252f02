// Ray casts, sphere overlaps, named layers and the world's settings, as game code asks for them.

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/physics/counts.h"
#include "platform/physics/world.h"

namespace Stompvale {

namespace {

// What a query may meet: never a mover's capsule (it is no collider), triggers when asked, and
// nothing of the anchor whose key is `skip`.
bool Passes(const PhysicsWorld& world, const btBroadphaseProxy* proxy, uint32_t mask, bool triggers,
            int skip) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (o->getUserIndex2() == kMoverObject) return false;
  if (!triggers && !o->hasContactResponse()) return false;
  // A body's object and the triggers it carries share one anchor key, so a single number leaves
  // them all out; a negative skip leaves nothing out.
  if (skip >= 0 && o->getUserIndex3() == skip) return false;
  return world.OnLayers(o, mask);
}

}  // namespace

// ---- ray casts ----

bool PhysicsWorld::OnLayers(const btCollisionObject* object, uint32_t mask) const {
  const std::size_t slot = std::size_t(object->getUserIndex());
  switch (object->getUserIndex2()) {
    case kColliderObject:
      return OnLayers(int32_t(slot), mask);
    case kBodyObject:
      // A coarse test: one solid part on a wanted layer lets the whole body through, and the query
      // callbacks then ask again about the part that was hit. A body without parts is on no layer.
      for (const int32_t part : bodies_[slot].parts) {
        if (OnLayers(part, mask)) return true;
      }
      return false;
    case kMoverObject:
      return (1u << unsigned(movers_[slot].mover->Owner().Layer() & 31)) & mask;
    default:
      return false;
  }
}

bool RayQuery::needsCollision(btBroadphaseProxy* proxy) const {
  return Passes(world, proxy, mask, triggers, skip);
}

btScalar RayQuery::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                   bool normalInWorldSpace) {
  // For a compound shape Bullet gives the child's index here, which ColliderAt needs to tell one
  // part of a body from another; -1 stands for a shape without children.
  const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
  const int32_t slot = world.ColliderAt(result.m_collisionObject, child);
  // A body's shape may hold parts of several layers; the mask is the part's business.
  if (slot < 0 || !world.OnLayers(slot, mask)) return m_closestHitFraction;
  // Lowering the fraction makes Bullet drop whatever lies farther along, so the last hit accepted
  // is the nearest. A refused hit returned the old fraction above, so a collider behind it can
  // still be found.
  m_closestHitFraction = result.m_hitFraction;
  m_collisionObject = result.m_collisionObject;
  collider = slot;
  normal = normalInWorldSpace
               ? result.m_hitNormalLocal
               : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
  return result.m_hitFraction;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, TriggerHits triggers) const {
  const Vector3 unit = direction.Normalized();
  // The negated comparison refuses a NaN distance along with zero and negative ones. hit is
  // written on success alone.
  if (unit == Vector3::zero || !(maxDistance > 0)) return false;
  // A ray is no longer than the way across everything there is: Bullet's fractions are floats, and
  // a ray a million metres long would put its hits centimetres off.
  btVector3 min, max;
  broadphase_.getBroadphaseAabb(min, max);
  const btVector3 from = ToBt(origin);
  // Distance to the middle of the broadphase's bounds, plus half their diagonal, plus a metre to
  // spare. With bounds 60 by 0 by 80 the half diagonal is 50; from 20 m off the middle the reach
  // is 71, so a ray asked to go 1000 m is cast 71 m.
  const float reach = (from - (min + max) * 0.5f).length() + (max - min).length() * 0.5f + 1;
  const float length = std::min(maxDistance, reach);
  RayQuery query(*this, layerMask, triggers == TriggerHits::Collide, -1);
  world_->rayTest(from, ToBt(origin + unit * length), query);
  if (!query.hasHit()) return false;
  // The fraction is of the shortened ray, so it is scaled by length and not by maxDistance.
  hit.distance = query.m_closestHitFraction * length;
  hit.point = origin + unit * hit.distance;
  hit.normal = FromBt(query.normal.normalized());
  hit.collider = colliders_[std::size_t(query.collider)].collider;
  return true;
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out,
                                 uint32_t layerMask, TriggerHits triggers) {
  if (!(radius >= 0)) return;
  // A zero radius still asks about a point, as a sphere a tenth of a millimetre in radius. The
  // probe is not added to the world and lives for this call alone.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

  struct Collect : btCollisionWorld::ContactResultCallback {
    Collect(const PhysicsWorld& world, const btCollisionObject& probe, uint32_t mask, bool triggers,
            std::vector<int32_t>& found)
        : world(world), probe(probe), mask(mask), triggers(triggers), found(found) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return Passes(world, proxy, mask, triggers, -1);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      // Bullet may hand over the pair in either order, so the probe is looked for first and the
      // other side's object and child index are used.
      const bool probeFirst = w0->getCollisionObject() == &probe;
      const int32_t slot =
          world.ColliderAt(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                           probeFirst ? index1 : index0);
      // A collider can give several contact points, hence the search for its slot before adding
      // it. The layer is asked of the part, since needsCollision let the whole body by.
      if (slot >= 0 && world.OnLayers(slot, mask) &&
          std::find(found.begin(), found.end(), slot) == found.end()) {
        found.push_back(slot);
      }
      return 0;
    }
    const PhysicsWorld& world;
    const btCollisionObject& probe;
    uint32_t mask;
    bool triggers;
    std::vector<int32_t>& found;
  };

  overlapping_.clear();
  Collect collect(*this, probe, layerMask, triggers == TriggerHits::Collide, overlapping_);
  world_->contactTest(&probe, collect);
  // Slots are reused, so seq, given on entering the world, sets the order: the same colliders come
  // out alike whatever order Bullet met them in.
  std::sort(overlapping_.begin(), overlapping_.end(), [this](int32_t a, int32_t b) {
    return colliders_[std::size_t(a)].seq < colliders_[std::size_t(b)].seq;
  });
  // Appends to out without clearing it, so a caller may gather several spheres in one list.
  for (const int32_t slot : overlapping_)
    out.push_back(colliders_[std::size_t(slot)].collider);
}

// ---- layers ----

void PhysicsWorld::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= Layers::kCount) {
    Log::Warn("There is no layer {} to name '{}'", layer, name);
    return;
  }
  layerNames_[std::size_t(layer)] = std::move(name);
}

std::string_view PhysicsWorld::LayerName(int layer) const {
  if (layer < 0 || layer >= Layers::kCount) return {};
  return layerNames_[std::size_t(layer)];
}

// Names need not be unique: the lowest layer of that name wins. An empty name is refused first, or
// it would match a layer that was never named.
int PhysicsWorld::LayerFromName(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < Layers::kCount; ++i) {
    if (layerNames_[std::size_t(i)] == name) return i;
  }
  return -1;
}

void Layers::SetName(int layer, std::string name) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) {
    world->SetLayerName(layer, std::move(name));
  } else {
    Log::Warn("Layer '{}' was named before there was an engine to keep it", name);
  }
}

std::string_view Layers::Name(int layer) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->LayerName(layer) : std::string_view(layer == 0 ? "Default" : "");
}

int Layers::FromName(std::string_view name) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->LayerFromName(name) : (name == "Default" ? 0 : -1);
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  // An unknown name is reported and adds no bit: names on layers 0 and 3 give 1 | 8 = 9, and a
  // list with no known name gives 0, which matches no layer.
  uint32_t mask = 0;
  for (const std::string_view name : names) {
    const int layer = FromName(name);
    if (layer < 0) {
      Log::Warn("There is no layer named '{}' to put in a mask", name);
    } else {
      mask |= 1u << unsigned(layer);
    }
  }
  return mask;
}

// ---- the world's settings and queries for game code ----

Vector3 Physics::Gravity() {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->Gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 gravity) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (PhysicsWorld* world = PhysicsWorld::Current())
    world->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, TriggerHits triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      TriggerHits triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

// Casts repeatedly along one line, starting anew just beyond each hit that belongs to own. Read
// hit only when this returns true, since a search that fails may leave one of own's colliders in
// it.
bool Physics::RaycastPast(const Transform& own, Vector3 origin, Vector3 direction, RaycastHit& hit,
                          float maxDistance) {
  // A step past each of its own colliders met: a body has only a few.
  constexpr int kOwnCollidersToSkip = 4;
  constexpr float kPastOwnCollider = 0.01f;
  const Vector3 along = direction.Normalized();
  Vector3 from = origin;
  float left = maxDistance;
  // Five casts at most: four may meet own colliders, and if the fifth does too the search ends
  // without a hit.
  for (int skipped = 0; skipped <= kOwnCollidersToSkip; ++skipped) {
    if (!Raycast(from, along, hit, left)) return false;
    const GameObject* struck = hit.Object();
    if (!struck || !struck->Tf().IsChildOf(own)) {
      // Each cast measures from its own start, so the distance is taken afresh from the first
      // origin. An own collider at 0.5 m moves the start to 0.51; something at 3 m is then hit at
      // 2.49 and reported as 3.
      hit.distance = Vector3::Distance(hit.point, origin);
      return true;
    }
    const float step = hit.distance + kPastOwnCollider;
    from = from + along * step;
    left -= step;
    if (!(left > 0)) return false;
  }
  return false;
}

void Physics::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out,
                            uint32_t layerMask, TriggerHits triggers) {
  if (PhysicsWorld* world = PhysicsWorld::Current())
    world->OverlapSphere(center, radius, out, layerMask, triggers);
}

int PhysicsCounts::BulletObjects() {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->BulletObjectCount() : 0;
}

int PhysicsCounts::Records() {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->RecordCount() : 0;
}

}  // namespace Stompvale
