// Trigger and contact events: the touching pairs read from Bullet's manifolds after the step,
// compared with the step before, and delivered in the pairs' order once Bullet is done.

#include <algorithm>

#include "platform/physics/world.h"

namespace Stompvale {

namespace {

// Points this close count as touching: resting contacts hover about zero and must not flicker.
// A solid pair also touches once the solver has pushed it apart, which happens a little before
// the shapes meet: its enter comes in the very step of the impact.
constexpr float kTouchDistance = 0.01f;

// Compares sequence numbers and not slots, since a slot can pass to another collider. Comparing a
// with a and b with b is enough because GatherTouches puts the lower number in a.
bool SamePair(const Touch& x, const Touch& y) {
  return x.a.seq == y.a.seq && x.b.seq == y.b.seq;
}

// What a phase calls on the components, with the names a failing call is logged by; indexed by
// the phase (enter, stay, exit).
struct PhaseCalls {
  const char* triggerName;
  void (Component::*trigger)(Collider&);
  const char* contactName;
  void (Component::*contact)(const Contact&);
};
constexpr PhaseCalls kPhaseCalls[] = {
    {"OnTriggerEnter", &Component::OnTriggerEnter, "OnContactEnter", &Component::OnContactEnter},
    {"OnTriggerStay", &Component::OnTriggerStay, "OnContactStay", &Component::OnContactStay},
    {"OnTriggerExit", &Component::OnTriggerExit, "OnContactExit", &Component::OnContactExit},
};

// One side's objects hear of it: its own and, for a child collider, its body's.
template <class F>
void TellSide(const Ref<Component>& self, const Ref<GameObject>& body, const char* what, F&& call) {
  for (GameObject* o : {self ? &self->Owner() : nullptr, body.Get()}) {
    if (o) ToComponents(*o, what, call);
  }
}

}  // namespace

// Velocity of the object's matter at a world point, the straight motion plus the spin's share.
// Objects that are no rigid body count as still.
btVector3 PhysicsWorld::VelocityAt(const btCollisionObject* object, const btVector3& point) const {
  const btRigidBody* body = btRigidBody::upcast(object);
  if (!body) return btVector3(0, 0, 0);
  const btVector3 arm = point - body->getCenterOfMassPosition();
  // Contacts are read after the step, when Bullet's velocity already includes the bounce or stop,
  // so a dynamic body answers from the values kept in its record. A spin of (0, 2, 0) at an arm of
  // (1, 0, 0) adds (0, 0, -2).
  if (object->getUserIndex2() == kBodyObject && !object->isKinematicObject()) {
    const BodyRecord& rec = bodies_[std::size_t(object->getUserIndex())];
    return rec.velocityBefore + rec.spinBefore.cross(arm);
  }
  return body->getVelocityInLocalPoint(arm);
}

// Turns Bullet's object into the collider or mover that events speak of. User index 2 tells which
// kind of record it is and user index which slot. A body is never a participant itself: the part
// that was touched stands for it, and where none is found the empty result makes GatherTouches
// drop the point.
Participant PhysicsWorld::Resolve(const btCollisionObject* object, int childIndex) const {
  const int slot = object->getUserIndex();
  switch (object->getUserIndex2()) {
    case kColliderObject:
      return {slot, false, colliders_[std::size_t(slot)].seq};
    case kMoverObject:
      return {slot, true, movers_[std::size_t(slot)].seq};
    case kBodyObject: {
      const int32_t c = ColliderAt(object, childIndex);
      if (c >= 0) return {c, false, colliders_[std::size_t(c)].seq};
      break;
    }
    default:
      break;
  }
  return {};
}

int32_t PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) const {
  const int slot = object->getUserIndex();
  switch (object->getUserIndex2()) {
    case kColliderObject:
      return slot;
    case kBodyObject: {
      const BodyRecord& rec = bodies_[std::size_t(slot)];
      // The child index means something only for a compound, whose children match the parts by
      // position; a body with a single shape uses part 0. An index of -1 becomes a huge number
      // here and fails the range test.
      const std::size_t i = rec.compound ? std::size_t(childIndex) : 0;
      return i < rec.parts.size() ? rec.parts[i] : -1;
    }
    default:
      return -1;
  }
}

void PhysicsWorld::GatherTouches() {
  next_.clear();
  const int manifolds = dispatcher_.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    const std::size_t first = next_.size();
    for (int p = 0, n = manifold->getNumContacts(); p < n; ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() > kTouchDistance && point.getAppliedImpulse() <= 0) continue;
      const Participant p0 = Resolve(o0, point.m_index0);
      const Participant p1 = Resolve(o1, point.m_index1);
      if (p0.slot < 0 || p1.slot < 0 || (p0.mover && p1.mover)) continue;
      auto isTrigger = [this](const Participant& x) {
        return !x.mover && colliders_[std::size_t(x.slot)].collider->IsTrigger();
      };
      const bool trigger = isTrigger(p0) || isTrigger(p1);
      // What a mover bumps into it hears of through its mover hits.
      if ((p0.mover || p1.mover) && !trigger) continue;
      Touch t;
      const bool inOrder = p0.seq < p1.seq;
      t.a = inOrder ? p0 : p1;
      t.b = inOrder ? p1 : p0;
      t.trigger = trigger;
      // A pair's first point stands for its touch: the others cost nothing more.
      bool seen = false;
      for (std::size_t i = first; i < next_.size() && !seen; ++i)
        seen = SamePair(next_[i], t);
      if (seen) continue;
      // Bullet's normal points from body 1 toward body 0.
      const btVector3 normal = inOrder ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
      const btVector3 at = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
      const btVector3 v0 = VelocityAt(o0, at), v1 = VelocityAt(o1, at);
      t.point = FromBt(at);
      t.normal = FromBt(normal);
      t.relativeVelocity = FromBt(inOrder ? v1 - v0 : v0 - v1);
      next_.push_back(t);
    }
  }
  // The manifolds' order is Bullet's; the events' order is that of the pairs' entry into the world.
  std::sort(next_.begin(), next_.end());
  next_.erase(std::unique(next_.begin(), next_.end(), SamePair), next_.end());
}

// Each record counts the pairs of touches_ it is in, so that Leave can tell at once when there is
// nothing to end.
void PhysicsWorld::Count(const Touch& t, int delta) {
  for (const Participant* p : {&t.a, &t.b}) {
    if (p->mover) {
      movers_[std::size_t(p->slot)].touches += delta;
    } else {
      colliders_[std::size_t(p->slot)].touches += delta;
    }
  }
}

// Walks both sorted lists together. With pairs A and B in the last step and B and C in this one, A
// gets an exit, B a stay and C an enter.
void PhysicsWorld::QueueEvents() {
  std::size_t i = 0, j = 0;
  while (i < touches_.size() || j < next_.size()) {
    if (j == next_.size() || (i < touches_.size() && touches_[i] < next_[j])) {
      // A pair whose enter was never delivered ends silently, so no behaviour gets an exit without
      // an enter. Its count drops all the same.
      if (touches_[i].announced) events_.push_back(MakeEvent(Event::Exit, touches_[i]));
      Count(touches_[i], -1);
      ++i;
    } else if (i == touches_.size() || next_[j] < touches_[i]) {
      next_[j].announced = false;
      events_.push_back(MakeEvent(Event::Enter, next_[j]));
      Count(next_[j], 1);
      ++j;
    } else {
      next_[j].announced = touches_[i].announced;
      // Deliver marks a pair as announced. If that has not happened by the next step, the pair is
      // sent as an enter again and not as a stay.
      events_.push_back(MakeEvent(next_[j].announced ? Event::Stay : Event::Enter, next_[j]));
      ++i;
      ++j;
    }
  }
  touches_.swap(next_);
}

// Takes weak handles to both sides while their records are still filled, because the event may be
// delivered after a slot has been emptied.
PhysicsWorld::Event PhysicsWorld::MakeEvent(Event::Phase phase, const Touch& touch) const {
  Event e{phase, touch, {}, {}, {}, {}};
  auto side = [this](const Participant& p, Ref<Component>& who, Ref<GameObject>& body) {
    if (p.mover) {
      who = movers_[std::size_t(p.slot)].mover;
      return;
    }
    const ColliderRecord& rec = colliders_[std::size_t(p.slot)];
    who = rec.collider;
    if (rec.anchor.kind == Anchor::Body) {
      GameObject& owner = bodies_[std::size_t(rec.anchor.slot)].body->Owner();
      // Set only when the collider sits on another object than its body; otherwise the same object
      // would be told twice.
      if (&owner != &rec.collider->Owner()) body = owner;
    }
  };
  side(touch.a, e.a, e.aBody);
  side(touch.b, e.b, e.bBody);
  return e;
}

// A collider or mover left the world: the pairs it was in end now, with their exits.
void PhysicsWorld::Leave(Participant who) {
  const int touching = who.mover ? movers_[std::size_t(who.slot)].touches
                                 : colliders_[std::size_t(who.slot)].touches;
  if (touching == 0) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    const Touch& t = touches_[i];
    if (t.a.seq != who.seq && t.b.seq != who.seq) {
      // Closing the gaps in place keeps the remaining pairs sorted.
      touches_[kept++] = t;
      continue;
    }
    // MakeEvent reads the records of both sides, so the leaver's record must still be intact when
    // Leave is called.
    if (t.announced) events_.push_back(MakeEvent(Event::Exit, t));
    Count(t, -1);
  }
  touches_.resize(kept);
}

// The sequence number must match as well, or a newcomer in the same slot would pass for the one
// that left.
bool PhysicsWorld::StillIn(const Participant& p) const {
  if (p.mover) {
    const MoverRecord& rec = movers_[std::size_t(p.slot)];
    return rec.mover && rec.seq == p.seq;
  }
  const ColliderRecord& rec = colliders_[std::size_t(p.slot)];
  return rec.collider && rec.inWorld && rec.seq == p.seq;
}

void PhysicsWorld::Drain() {
  // A handler may cause another Drain. That one returns at once, and the loop already running
  // reaches whatever was added, since it checks the size on every turn.
  if (draining_) return;
  draining_ = true;
  while (cursor_ < events_.size()) {
    // A copy, because a handler can add events and make the vector move its storage.
    const Event e = events_[cursor_++];
    Deliver(e);
  }
  events_.clear();
  cursor_ = 0;
  draining_ = false;
}

void PhysicsWorld::Deliver(const Event& e) {
  if (!e.a || !e.b) return;
  if (e.phase != Event::Exit && !Announce(e)) return;
  if (e.touch.trigger) {
    DeliverTrigger(e);
  } else {
    DeliverContact(e);
  }
}

bool PhysicsWorld::Announce(const Event& e) {
  const Touch& t = e.touch;
  // One side left the world since the step, and its exit has taken this event's place.
  if (!StillIn(t.a) || !StillIn(t.b)) return false;
  if (e.phase == Event::Enter) {
    auto it = std::lower_bound(touches_.begin(), touches_.end(), t);
    if (it != touches_.end() && SamePair(*it, t)) it->announced = true;
  }
  return true;
}

void PhysicsWorld::DeliverTrigger(const Event& e) {
  const PhaseCalls& calls = kPhaseCalls[e.phase];
  auto tell = [&](Component& c, const Ref<Component>& other) {
    if (auto* collider = static_cast<Collider*>(other.Get())) (c.*calls.trigger)(*collider);
  };
  // A mover's capsule is no collider, so the trigger's side has nothing to be told of.
  if (!e.touch.b.mover)
    TellSide(e.a, e.aBody, calls.triggerName, [&](Component& c) { tell(c, e.b); });
  if (!e.touch.a.mover)
    TellSide(e.b, e.bBody, calls.triggerName, [&](Component& c) { tell(c, e.a); });
}

void PhysicsWorld::DeliverContact(const Event& e) {
  const Touch& t = e.touch;
  auto* a = static_cast<Collider*>(e.a.Get());
  auto* b = static_cast<Collider*>(e.b.Get());
  const Contact forA{a, b, t.point, t.normal, t.relativeVelocity};
  const Contact forB{b, a, t.point, -t.normal, -t.relativeVelocity};
  const PhaseCalls& calls = kPhaseCalls[e.phase];
  TellSide(e.a, e.aBody, calls.contactName, [&](Component& c) { (c.*calls.contact)(forA); });
  TellSide(e.b, e.bBody, calls.contactName, [&](Component& c) { (c.*calls.contact)(forB); });
}

}  // namespace Stompvale
