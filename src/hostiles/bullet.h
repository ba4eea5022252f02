#pragma once
// Every shot of the game: a pooled bullet that flies to where its shooter's ray hit and damages,
// on arrival, what the ray hit, then leaves a short-lived impact effect from the same pool.

#include <string>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/physics.h"

namespace Stompvale {

class Bullet : public Component {
 public:
  float Speed = 10;                    // units per second
  Vector3 Direction = Vector3::zero;   // where it flies to: the hit point of the shooter's ray
  RaycastHit hitPoint;                 // the shooter's ray result
  bool PlayerBullet = false;           // fired by the dinosaur's gun
  float PlayerHealthDamagevalue = 10;  // to the dinosaur, from an enemy bullet
  float EnemyHealthDamagevalue = 5;    // to enemies, from a player bullet
  Ref<GameObject> impact;              // the effect taken at the last arrival

  void OnFrame() override;
  // Back in the pool: the next shooter gets an enemy bullet of the default damage.
  void OnDisable() override;

 private:
  void Arrive();
  // No flight lasts longer than a couple of seconds, however far the ray reached: a slow bullet
  // from afar would hold its place in the pool for half a minute.
  float flightSpeed_ = 0;  // of this flight; 0 until its first frame measures it
  void DamageFromPlayer(GameObject& target, const std::string& tag) const;
  void ShowImpact();
};

// The puff where a bullet arrived; it goes back to its pool after `timeSpan` seconds.
class BulletImpact : public Component {
 public:
  float timeSpan = 1;

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(BulletImpact, DisableThis))

  void DisableThis();

  void OnEnable() override;
};

}  // namespace Stompvale
