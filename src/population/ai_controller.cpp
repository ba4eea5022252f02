#include "population/ai_controller.h"

#include <algorithm>

#include "dinosaur/player_controller.h"
#include "hostiles/bullet.h"
#include "hostiles/hostile_fire.h"
#include "hostiles/object_pools.h"
#include "level/level_manager_handler.h"
#include "level/target_manager.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"
#include "population/ai_waypoint.h"
#include "population/change_path.h"
#include "population/game_ai_handler.h"

namespace Stompvale::AI {

namespace {
constexpr short kHeadShotDamage = 100;
constexpr short kBodyHitDamage = 20;
constexpr int16_t kFullHealth = 100;
constexpr double kDeathToReturnSeconds = 3.15;  // the fall plays out before the body goes
constexpr float kFleePointDistance = 40;
constexpr float kRunOffLookDistance = 10;
constexpr double kRunOffAfterFallSeconds = 7;
constexpr double kCrawlSeconds = 3;
constexpr float kAimHeight = 2;  // the dinosaur's body, not its feet
// A shot that hits nothing still flies, this far along the aim, and then falls harmless.
constexpr float kMissRange = 120;

void SetBarLength(const Ref<GameObject>& bar, float health) {
  if (!bar) return;
  Vector3 scale = bar->Tf().LocalScale();
  scale.x = health / kFullHealth;
  bar->Tf().SetLocalScale(scale);
}

void KeepYawOnly(Transform& tf) {
  tf.SetEulerAngles({0, tf.EulerAngles().y, 0});
}

GameObject* TakeTemporaryWaypoint() {
  Pooling::PoolManager* pool = Pooling::PoolManager::Instance;
  return pool ? pool->InstantiateHumanAIWayPoint() : nullptr;
}
}  // namespace

// ---- life cycle ----

void AIController::OnCreate() {
  m_animator = GetComponent<Stompvale::Animator>();
  if (m_animator && !HeadPoint) HeadPoint = m_animator->GetBoneTransform(HumanBone::Head);
  if (const ChangePath* sensor = Owner().GetComponentInChildren<ChangePath>(true))
    ChangePathObject = sensor->Owner();
}

void AIController::OnDisable() {
  // Switched off while its object lives on: behaviour must keep running.
  if (Owner().ActiveInHierarchy()) {
    SetEnabled(true);
    return;
  }
  ReturnToPool();
}

void AIController::ReturnToPool() {
  // Nothing planned for this life may reach the next one.
  CancelInvoke();
  DynamicAIWayPoint::Release(*this);
  shownMoveSpeed = -1;  // its animator starts over when it comes out again
  health = kFullHealth;
  isDead = false;
  DinoEating = false;
  shootPlayer = false;
  rotateAwayfromPlayer = false;
  if (healthbar) {
    healthbar->SetActive(true);
    SetBarLength(healthbar, kFullHealth);
  }
}

GameObject* AIController::PlaceTemporaryWaypoint(Vector3 position) {
  // One point at a time: a flee during a detour must not leave the detour point behind.
  DynamicAIWayPoint::Release(*this);
  GameObject* waypoint = TakeTemporaryWaypoint();
  if (!waypoint) return nullptr;
  waypoint->Tf().SetPosition(position);
  waypoint->SetActive(true);
  if (auto* point = waypoint->GetComponent<DynamicAIWayPoint>())
    point->targetTransform = targetTransform;
  dynamicWaypoint = waypoint;
  return waypoint;
}

// ---- reactions ----

void AIController::OnPhysicsStep() {
  GameObject* player = Player.Get();
  if (DinoEating || !player) return;
  playerOffset = player->Tf().Position() - Tf().Position();
  distanceToPlayer = playerOffset.SqrMagnitude();
  // The dying neither run nor take aim, nor get up to walk on.
  if (isDead) return;
  const PlayerController* dino = playerController.Get();
  const bool dinoAlive = !dino || !dino->isDead;
  if (distanceToPlayer <= playerDistance && dinoAlive) {
    ReactInRange();
  } else {
    ReactOutOfRange();
  }
}

void AIController::ReactInRange() {
  if (!IsPolice) {
    RotateAwayFromPlayer();
    return;
  }
  if (!shootPlayer) {
    shootPlayer = true;
    PlayAnimation("Shooting");
    startMoving = false;
    return;
  }
  const float now = float(Time::GameTime());
  // Before Start and once the run has its outcome the officers hold their fire.
  if (now <= lastShot + fireRate || !Hostiles::FightIsOn()) return;
  Shoot(RotateTowardsPlayer());
  lastShot = now;
}

void AIController::ReactOutOfRange() {
  if (IsPolice && shootPlayer) {
    startMoving = true;
    isWalking = true;
    PlayAnimation("Moving");
    RotateTowardsTarget();
    shootPlayer = false;
    return;
  }
  rotateAwayfromPlayer = false;
}

void AIController::RotateTowardsTarget() {
  GameObject* target = targetTransform.Get();
  if (!target) return;
  const Vector3 to = target->Tf().Position() - Tf().Position();
  if (to.SqrMagnitude() == 0) return;
  Tf().LookAt(target->Tf().Position());
  KeepYawOnly(Tf());
  moveDirection = to.Normalized();
}

Vector3 AIController::RotateTowardsPlayer() {
  const Vector3 dino = Player ? Player->Tf().Position() : Tf().Position();
  PlayerTransformPosition = dino + Vector3{0, kAimHeight, 0};
  if (HeadPoint) HeadPoint->Tf().LookAt(PlayerTransformPosition);
  Tf().LookAt(dino);
  KeepYawOnly(Tf());
  return PlayerTransformPosition;
}

void AIController::Shoot(Vector3 /*targetPos*/) {
  Pooling::ObjectPooler* pool = Pooling::ObjectPooler::Instance;
  GameObject* shot = pool ? pool->GetPooledObject("HumanBullet") : nullptr;
  if (!shot) return;
  shot->SetActive(true);
  if (GunTransform) shot->Tf().SetPosition(GunTransform->Tf().Position());
  shot->Tf().SetParent(nullptr);
  shot->Tf().LookAt(PlayerTransformPosition);

  const Transform& aim = HeadPoint ? HeadPoint->Tf() : Tf();
  Bullet* bullet = shot->GetComponent<Bullet>();
  if (Physics::Raycast(aim.Position(), aim.Forward(), hit)) {
    const GameObject* struck = hit.Object();
    Log::Info("Did Hit {}", struck ? std::string_view(struck->Tag()) : std::string_view());
    if (!bullet) return;
    bullet->hitPoint = hit;
    shot->Tf().LookAt(hit.point);
    bullet->Direction = hit.point;
  } else if (bullet) {
    // A miss must not fly to where the bullet's last flight went, nor hurt what it hit then.
    bullet->hitPoint = RaycastHit{};
    bullet->Direction = aim.Position() + aim.Forward() * kMissRange;
  }
}

// ---- fleeing ----

void AIController::RotateAwayFromPlayer() {
  if (rotateAwayfromPlayer || !Player) return;
  rotateAwayfromPlayer = true;
  PlayScreamingSound();
  const Vector3 dino = Player->Tf().Position();
  inversePosition = (Tf().Position() - dino).Normalized();
  Tf().LookAt(dino);
  PlaceTemporaryWaypoint(Tf().Position() + inversePosition * kFleePointDistance);
  StopMoving();
  if (Random::Range(0, 2) == 1) {
    Fall();
  } else {
    LookAtTargetWithDelay();
  }
}

void AIController::Fall() {
  PlayAnimation(Random::Range(0, 2) == 1 ? "FallingLeft" : "FallingRight");
  const Stompvale::Animator* animator = Animator();
  const int clips = animator ? animator->ClipCount() : 0;
  Invoke("OnCrawlBack", clips + 1.0);
  Invoke("LookAtTargetWithDelay", kRunOffAfterFallSeconds);
}

void AIController::OnCrawlBack() {
  const GameObject* towards = dynamicWaypoint ? dynamicWaypoint.Get() : targetTransform.Get();
  if (towards) moveDirection = (towards->Tf().Position() - Tf().Position()).Normalized();
  startMoving = true;
  Invoke("OnFootStepsEnd", kCrawlSeconds);
}

void AIController::OnFootStepsEnd() {
  StopMoving();
}

void AIController::LookAtTargetWithDelay() {
  startMoving = true;
  isWalking = false;
  Tf().LookAt(Tf().Position() + inversePosition * kRunOffLookDistance);
  if (dynamicWaypoint) targetTransform = dynamicWaypoint;
  RotateTowardsTarget();
}

void AIController::StopMoving() {
  startMoving = false;
  shownMoveSpeed = 0;
  if (Stompvale::Animator* animator = Animator()) animator->SetFloat("MoveSpeed", 0);
}

void AIController::InstantiatePathChanger(Vector3 pos) {
  GameObject* waypoint = PlaceTemporaryWaypoint(pos);
  if (!waypoint) return;
  targetTransform = waypoint;
  RotateTowardsTarget();
  startMoving = true;
}

void AIController::PlayScreamingSound() {
  AudioSource* source = audioSource.Get();
  if (!source || source->IsPlaying() || ScreamClips.empty()) return;
  source->clip = ScreamClips[std::size_t(Random::Range(0, int(ScreamClips.size())))];
  source->Play();
}

void AIController::PlayAnimation(const std::string& triggerName) {
  if (Stompvale::Animator* animator = Animator()) animator->SetTrigger(triggerName);
}

// ---- hits and death ----

void AIController::DecreaseHealth(const std::string& tag) {
  if (tag == "AI_Head") {
    DecreaseHealth(kHeadShotDamage);
    return;
  }
  DecreaseHealth(kBodyHitDamage);
  if (!isDead) isWalking = false;
}

void AIController::DecreaseHealth(short damage) {
  // A bullet still in flight when the pedestrian went back to the pool must not kill the pooled
  // body, and one in the jaws is already the dinosaur's: the eat's end counts it.
  if (isDead || DinoEating || !Owner().ActiveInHierarchy()) return;
  health = int16_t(health - damage);
  SetBarLength(healthbar, health);
  health = std::max<int16_t>(health, 0);
  if (health != 0) return;
  isDead = true;
  if (IsPolice) {
    if (healthbar) healthbar->SetActive(false);
    PlayAnimation("Dead");
  } else {
    PlayAnimation("DeadAnimation");
  }
  Invoke("DestroyThis", kDeathToReturnSeconds);
}

void AIController::DestroyThis() {
  // Already back in the pool: the kill was counted when it went there.
  if (!Owner().ActiveSelf()) return;
  if (GameAIHandler::Instance)
    std::erase(GameAIHandler::Instance->allAIHumans, Ref<AIController>(this));
  health = kFullHealth;
  isDead = false;
  DinoEating = false;
  if (Stompvale::Animator* animator = Animator()) animator->SetEnabled(true);
  Owner().SetActive(false);  // its pending calls and temporary waypoint go with it
  if (TargetManager::Instance)
    TargetManager::Instance->DeathObject(IsPolice ? LevelManagerHandler::Armys
                                                  : LevelManagerHandler::Humans);
}

// ---- the shooting pose ----

void AIController::OnAnimatorIK(Stompvale::Animator& animator) {
  if (!shootPlayer) return;
  // The engine's look-at has a single weight for head and body alike.
  animator.SetLookAtWeight(weightIK);
  if (Player) animator.SetLookAtPosition(Player->Tf().Position() + offset);
  animator.SetIKPositionWeight(IkGoal::LeftHand, leftHandWeight);
  animator.SetIKPositionWeight(IkGoal::RightHand, rightHandWeight);
  if (LeftHandTarget) animator.SetIKPosition(IkGoal::LeftHand, LeftHandTarget->Tf().Position());
  if (RightHandTarget) animator.SetIKPosition(IkGoal::RightHand, RightHandTarget->Tf().Position());
}

}  // namespace Stompvale::AI
