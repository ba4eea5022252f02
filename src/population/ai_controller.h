#pragma once
// A pedestrian or police officer of the city: walks its waypoints, flees the dinosaur screaming or
// (police) stands and shoots at it, dies once, reports its death and goes back to the crowd pool.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
// Those who reach a pedestrian here reach the traffic car's driver too.

namespace Stompvale {
class PlayerController;
}

namespace Stompvale::AI {

class AIController : public Component, public AnimatorIkListener {
 public:
  // What the crowd reads and writes for every pedestrian each frame, kept together.
  float moveSpeed = 0;         // running pace, units per second; walking is half of it
  float playerDistance = 250;  // reaction radius, against the squared distance to the dinosaur
  float distanceToPlayer = 0;  // squared
  // The pace the animator was last given, so that the crowd tells it only of a change; below
  // zero when it has been told nothing since the pedestrian came out of the pool.
  float shownMoveSpeed = -1;
  Vector3 distanceVectorToPlayer;
  Vector3 moveDirection;   // unit direction toward the current target
  Vector3 playerOffset;    // from the pedestrian to the dinosaur
  Ref<GameObject> Player;  // the dinosaur
  Ref<PlayerController> playerController;
  int16_t health = 100;
  bool isWalking = true;  // calm, walking pace; cleared when it runs (fleeing or hurt)
  bool IsPolice = false;  // shoots at the dinosaur instead of fleeing
  bool isDead = false;
  bool startMoving = true;  // the crowd moves it only while set
  bool DinoEating = false;  // held in the jaws: no reaction, no movement
  bool shootPlayer = false;
  bool rotateAwayfromPlayer = false;  // fleeing, and the dinosaur hasn't left the radius since
  // The rest.
  Ref<Stompvale::Animator> m_animator;
  Ref<GameObject> healthbar;         // optional: its x-scale shows health / 100
  Ref<GameObject> targetTransform;   // the waypoint it heads for
  Ref<GameObject> dynamicWaypoint;   // the temporary (flee or detour) waypoint steering it
  Ref<GameObject> GunTransform;      // the muzzle its bullets leave from
  Ref<GameObject> ChangePathObject;  // its obstacle sensor, when the template has one
  Ref<GameObject> HeadPoint;         // the head bone: where the police aim from
  Ref<AudioSource> audioSource;
  std::vector<std::shared_ptr<const AudioClip>> ScreamClips;
  float fireRate = 1;  // seconds between two shots
  float lastShot = 0;  // game time of the last shot
  RaycastHit hit;      // the last aiming ray
  Vector3 PlayerTransformPosition;
  Vector3 inversePosition;  // from the dinosaur to the pedestrian, at the flee's start
  float weightIK = 1, bodyWeight = 0.3f, headWeight = 1, eyesWeight = 1, clampWeight = 0.5f;
  float leftHandWeight = 1, rightHandWeight = 1;
  Ref<GameObject> LeftHandTarget, RightHandTarget;  // points on the gun
  Vector3 offset;  // added to the dinosaur's position for the look-at point

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(AIController, DestroyThis),
                        STOMPVALE_CALL(AIController, LookAtTargetWithDelay),
                        STOMPVALE_CALL(AIController, OnCrawlBack),
                        STOMPVALE_CALL(AIController, OnFootStepsEnd),
                        STOMPVALE_CALL(AIController, PlayAnimation))

  Stompvale::Animator* Animator() const { return m_animator.Get(); }

  // Faces the current target (yaw only) and points moveDirection at it.
  void RotateTowardsTarget();
  // Turns toward the dinosaur for a shot; returns the aim point.
  Vector3 RotateTowardsPlayer();
  // One police bullet along the head's aim; the argument is not used.
  void Shoot(Vector3 targetPos);
  // Starts a flee, once until the dinosaur has left the radius.
  void RotateAwayFromPlayer();
  // The stages of a flee: run off, crawl, stop crawling.
  void LookAtTargetWithDelay();
  void OnCrawlBack();
  void OnFootStepsEnd();
  void StopMoving();
  // Detours through a temporary waypoint at `pos`.
  void InstantiatePathChanger(Vector3 pos);
  // Screams, unless it is screaming already.
  void PlayScreamingSound();
  // A bullet hit it; `tag` is the tag of the collider hit ("AI_Head" for a head shot).
  void DecreaseHealth(const std::string& tag);
  // Takes `damage` from its health; at zero it dies and returns to the pool 3.15 s later.
  void DecreaseHealth(short damage);
  // Counts the death once and returns to the crowd pool.
  void DestroyThis();
  void PlayAnimation(const std::string& triggerName);

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnDisable() override;
  void OnAnimatorIK(Stompvale::Animator& animator) override;

 private:
  void ReactInRange();
  void ReactOutOfRange();
  void Fall();
  // Back in the pool: whole again, with nothing of its last life pending.
  void ReturnToPool();
  // A temporary waypoint of its own at `position`, replacing any it held; null without a pool.
  GameObject* PlaceTemporaryWaypoint(Vector3 position);
};

}  // namespace Stompvale::AI
