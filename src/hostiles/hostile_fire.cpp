/*
 * Shared combat steps for soldiers and armed vehicles: they test whether firing is allowed, put an
 * enemy on the mesh, check the sight line and launch a pooled bullet. Army::OnFrame passes
 * ClearLineOfFire and FightIsOn before its shot reaches FireEnemyBullet. That call only casts the
 * aiming ray and loads the bullet; damage comes later, when Bullet::Arrive reads the stored hit.
 * Check and shot cast separate rays, so a car the check looked past can still stop the bullet.
 */
#include "hostiles/hostile_fire.h"

#include "hostiles/armed_vehicles.h"
#include "hostiles/army.h"
#include "hostiles/bullet.h"
#include "hostiles/object_pools.h"
#include "level/game_manager_handler.h"
#include "level/target_manager.h"
#include "platform/log.h"

namespace Stompvale::Hostiles {

bool FightIsOn() {
  const GameManagerHandler* run = GameManagerHandler::Instance;
  const TargetManager* missions = TargetManager::Instance;
  // A missing TargetManager counts as a level not yet finished, while a missing GameManagerHandler
  // means no fight.
  return run && run->IsRunLive() && !(missions && missions->isLevelFinished);
}

bool IsLive(const GameObject& enemy) {
  if (!enemy.ActiveInHierarchy()) return false;
  if (const Army* soldier = enemy.GetComponent<Army>(); soldier && soldier->isDead) return false;
  const ArmedVehicle* vehicle = enemy.GetComponent<ArmedVehicle>();
  return !(vehicle && vehicle->Blasted);
}

bool PlaceOnMesh(GameObject& object, NavMeshHit& sample) {
  // With no mesh inside the radius the object stays put, and Army::OnCreate then adds no agent.
  if (!NavMesh::SamplePosition(object.Tf().Position(), sample, kPlacementRadius)) return false;
  object.Tf().SetPosition(sample.position);
  return true;
}

NavMeshAgent* CheckedAgent(const Ref<NavMeshAgent>& agent, const GameObject& enemy, bool& logged) {
  if (NavMeshAgent* present = agent.Get()) return present;
  if (!logged) {
    logged = true;
    const Vector3 at = enemy.Tf().Position();
    Log::Warn("{} at ({:.1f}, {:.1f}, {:.1f}) has no navigation agent: no mesh near its spawn",
              enemy.Name(), at.x, at.y, at.z);
  }
  return nullptr;
}

GameObject* DinosaurBody(const GameObject& dino) {
  Transform* body = dino.Tf().Find("Model/pCube1");
  return body ? &body->Owner() : nullptr;
}

Vector3 AimPoint(const GameObject& dino, const GameObject* body, Vector3 above) {
  return body ? body->Tf().Position() : dino.Tf().Position() + above;
}

bool ClearLineOfFire(const GameObject& shooter, Vector3 from, Vector3 to, const GameObject& dino) {
  // Only the scenery stands in the way for good: a car or a soldier moves on, or is blown away,
  // and what is behind it still counts.
  constexpr int kMovingThingsToLookPast = 4;
  constexpr float kPast = 0.05f;
  Vector3 start = from;
  for (int looked = 0; looked <= kMovingThingsToLookPast; ++looked) {
    const Vector3 way = to - start;
    const float length = way.Magnitude();
    RaycastHit hit;
    if (!(length > 0) || !Physics::RaycastPast(shooter.Tf(), start, way, hit, length)) return true;
    const GameObject* struck = hit.Object();
    if (!struck || struck->Tf().IsChildOf(dino.Tf())) return true;
    if (!hit.AttachedRigidBody()) return false;
    // With the target 20 units off and a car struck at 8, the next ray starts at 8.05 and covers
    // the remaining 11.95.
    start = hit.point + way / length * kPast;
  }
  // Five movable things in a row end the search, and the line counts as clear.
  return true;
}

GameObject* FireEnemyBullet(const GameObject& shooter, std::string_view poolTag, Vector3 start,
                            const Transform& aim, float damage, RaycastHit& hit) {
  Pooling::ObjectPooler* pool = Pooling::ObjectPooler::Instance;
  GameObject* shot = pool ? pool->GetPooledObject(poolTag) : nullptr;
  if (!shot) return nullptr;
  shot->SetActive(true);
  shot->Tf().SetPosition(start);
  shot->Tf().SetParent(nullptr);
  Bullet* bullet = shot->GetComponent<Bullet>();
  const bool struck = Physics::RaycastPast(shooter.Tf(), aim.Position(), aim.Forward(), hit);
  // Emptied on a miss, so the bullet can't carry a target left in the caller's `hit` by an earlier
  // shot.
  if (!struck) hit = RaycastHit{};
  const Vector3 destination = struck ? hit.point : aim.Position() + aim.Forward() * kMissRange;
  if ((destination - start).SqrMagnitude() > 0) shot->Tf().LookAt(destination);
  if (!bullet) return shot;
  bullet->hitPoint = hit;
  bullet->Direction = destination;
  if (struck) bullet->PlayerHealthDamagevalue = damage;
  return shot;
}

}  // namespace Stompvale::Hostiles
