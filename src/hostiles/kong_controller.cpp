#include "hostiles/kong_controller.h"

#include "dinosaur/player_controller.h"
#include "hostiles/hostile_fire.h"
#include "level/level_manager_handler.h"
#include "level/target_manager.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"

using namespace Stompvale;

namespace {
constexpr float kAttackDistance = 16;
constexpr float kRushFloor = 14;        // a rush never closes nearer than this
constexpr float kRushRate = 10;         // of the gap per second, eased
constexpr float kLandedSpeed = 1;       // a thrown ape that flew and is now slower has come down
constexpr double kLongestFlight = 2.5;  // one that never settles (in the sea) rushes anyway
constexpr float kOnGround = 2;          // metres from the walkable ground it may stand
constexpr float kAttackDamage = 5;
constexpr const char* kDinosaurBody = "pCube1";
}  // namespace

void Kong_COntroller::OnCreate() {
  // Known from the moment it is made, so a grab in its first frame finds it.
  insto = this;
  if (!KongAnim) KongAnim = GetComponent<Stompvale::Animator>();
}

void Kong_COntroller::OnStart() {
  insto = this;
  if (GameObject* dino = GameObject::FindWithTag("Player")) player = dino;
  defaultHealth = Health;
}

void Kong_COntroller::OnDestroy() {
  if (insto == this) insto = nullptr;
}

bool Kong_COntroller::Landed() {
  if (Time::GameTime() - thrownAt_ >= kLongestFlight) return true;
  const RigidBody* body = GetComponent<RigidBody>();
  if (!body) return true;
  // Let go, it is still for a moment before the throw's push reaches it: that is no landing.
  const float speed = body->Velocity().Magnitude();
  if (speed >= kLandedSpeed) flew_ = true;
  return flew_ && !body->IsKinematic() && speed < kLandedSpeed;
}

void Kong_COntroller::Settle() {
  // Thrown free of every constraint it would roll on and on: it gets up where it came down.
  if (RigidBody* body = GetComponent<RigidBody>()) {
    body->SetVelocity(Vector3::zero);
    body->SetAngularVelocity(Vector3::zero);
    body->SetConstraints(FreezeRotation);
  }
  Tf().SetRotation(Quaternion::Euler({0, Tf().EulerAngles().y, 0}));
  // Come down where the dinosaur can't follow (in the sea, on a roof), it climbs back to the
  // nearest ground it can.
  NavMeshHit ground;
  if (!NavMesh::SamplePosition(Tf().Position(), ground, kOnGround) &&
      NavMesh::SamplePosition(Tf().Position(), ground, Hostiles::kPlacementRadius))
    Tf().SetPosition(ground.position);
}

void Kong_COntroller::OnFrame() {
  GameObject* dino = player.Get();
  // The dead ape stays where it fell, facing nothing.
  if (!dino || dead_) return;
  const Vector3 target = dino->Tf().Position();
  if ((target - Tf().Position()).SqrMagnitude() > 0) Tf().LookAt(target);
  if (isKongThrow && !rushing_) {
    // In flight it is still near the jaws that threw it: the rush waits for it to come down.
    if (thrownAt_ < 0) {
      thrownAt_ = Time::GameTime();
      flew_ = false;
    }
    if (!Landed()) return;
    Settle();
    rushing_ = true;
  }
  const float distance = Vector3::Distance(target, Tf().Position());
  if (isKongThrow && distance > kRushFloor) {
    Tf().SetPosition(Vector3::Lerp(Tf().Position(), target, float(Time::Delta()) * kRushRate));
    if (KongAnim) KongAnim->SetBool("Kong_Run", true);
  }
  if (distance <= range) EndRush();
  const bool attack = distance <= kAttackDistance;
  if (KongAnim) KongAnim->SetBool("Attack", attack);
  if (attack) {
    if (KongAnim) KongAnim->SetBool("Kong_Run", false);
    EndRush();
  }
}

void Kong_COntroller::EndRush() {
  isKongThrow = false;
  rushing_ = false;
  thrownAt_ = -1;
}

void Kong_COntroller::UpdateKongHealth(int health) {
  if (dead_) return;
  Health -= float(health);
  if (KongHealthBar && defaultHealth > 0) KongHealthBar->fillAmount = Health / defaultHealth;
  if (Health > 0) return;
  Health = 0;
  dead_ = true;
  EndRush();
  if (KongAnim) KongAnim->SetBool("die", true);
  if (TargetManager::Instance) TargetManager::Instance->DeathObject(LevelManagerHandler::Kong);
  // Without its body colliders the dinosaur can no longer grab or throw the dead ape.
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
}

void Kong_COntroller::OnContactEnter(const Contact& contact) {
  if (contact.otherCollider && contact.Other().CompareTag("Player")) Log::Info("gitted player");
}

// ---- the attack volume ----

void Kong_attack::OnCreate() {
  if (!kong) kong = Owner().GetComponentInParent<Kong_COntroller>();
}

void Kong_attack::OnStart() {
  insto = this;
}

void Kong_attack::OnDestroy() {
  if (insto == this) insto = nullptr;
}

void Kong_attack::OnTriggerEnter(Collider& other) {
  // A dead ape's fists hurt nobody.
  if (kong && kong->IsDead()) return;
  GameObject& body = other.Owner();
  if (body.Name() != kDinosaurBody || !body.Parent()) return;
  if (auto* dino = body.Parent()->GetComponent<PlayerController>())
    dino->DecreasePlayerHealth(kAttackDamage);
}
