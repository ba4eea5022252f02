#pragma once
// A soldier: placed on the navigation mesh, it marches on the dinosaur, stops at its stopping
// distance and fires its rifle once per `fireRate`; shot dead or eaten, it is counted and pooled.

#include <memory>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/physics.h"

namespace Stompvale {

class Army : public Component, public AnimatorIkListener {
 public:
  Ref<NavMeshAgent> navMeshAgent;  // null when no mesh was near its spawn
  Ref<Stompvale::Animator> animator;
  Ref<AudioSource> audioSource;      // the gunshot
  Ref<AudioSource> ArmyaudioSource;  // the scream
  std::vector<std::shared_ptr<const AudioClip>> ArmySounds;
  Ref<GameObject> Player;        // the dinosaur, found 1 s after creation
  Ref<GameObject> GunTransform;  // the muzzle: bullets start here, the aim leaves along it
  float health = 100;
  bool isDead = false;
  Ref<GameObject> healthbar;  // optional: its x-scale shows health / 100
  float fireRate = 1;         // seconds between shots
  float lastShot = 0;         // game time of the last shot
  NavMeshHit closeHitPosition;
  float NavmeshAgentStoppingDistance = 20;
  float NavmeshAgentRadius = 0.5f;
  float NavmeshAgentSpeed = 10;
  RaycastHit hit;  // the last aiming ray
  float weightIK = 1, bodyWeight = 0, headWeight = 1, eyesWeight = 0, clampWeight = 0.5f;
  float leftHandWeight = 1, rightHandWeight = 1;
  Ref<GameObject> LeftHandTarget, RightHandTarget;
  Vector3 offset = Vector3::zero;  // added to the dinosaur's position: the aim and look-at point
  bool shootPlayer = false;        // in the shooting stance

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(Army, ResetArmy),
                        STOMPVALE_CALL(Army, GetCurrentPlayerTransform))

  // At zero health it dies: counted at once, back to its pool 5 s later.
  void DecreaseHealth(float damage);
  // Counts the kill as a soldier's and untags it; a soldier already untagged isn't counted again.
  void DestroyThis();
  void PlayScreamingSound();
  void GetCurrentPlayerTransform();
  void ResetArmy();
  void SetNavmeshProperties();
  void NavmeshMovement();
  void Shoot(Vector3 targetPos);
  // The agent, or null; the first time it is missing the log names the soldier and its place.
  NavMeshAgent* Agent();

  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override;
  void OnAnimatorIK(Stompvale::Animator& animator) override;

 private:
  bool CanAct();
  bool agentMissingLogged_ = false;
};

}  // namespace Stompvale
