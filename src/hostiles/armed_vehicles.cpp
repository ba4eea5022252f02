#include "hostiles/armed_vehicles.h"

#include "dinosaur/player_controller.h"
#include "level/game_manager_handler.h"
#include "level/target_manager.h"
#include "platform/random.h"

namespace Stompvale {

namespace {
using Kind = LevelManagerHandler::TargetTypes;

// How the kinds differ in the hit and the blast; the rest they share.
struct KindRules {
  bool PlayerController::*upgrade;  // the dinosaur's gun can harm this kind only with it
  Vector3 blastImpulse;             // the ground vehicles jump, the flying ones are knocked back
  double resetSeconds;              // negative: the wreck stays where it fell
};

KindRules RulesFor(Kind kind) {
  switch (kind) {
    case LevelManagerHandler::Tanks:
      return {&PlayerController::CanShootTank, {0, 10, 0}, 3};
    case LevelManagerHandler::Helicopter:
      return {&PlayerController::CanShootHelicopter, {0, 0, -10}, 5};
    case LevelManagerHandler::Drone:
      return {&PlayerController::CanShootDrone, {0, 0, -10}, -1};
    default:
      return {&PlayerController::CanShootJeep, {0, 10, 0}, 3};
  }
}
}  // namespace

void ArmedVehicle::OnCreate() {
  if (!_rigidbody) _rigidbody = GetComponent<RigidBody>();
  if (!Anim) Anim = GetComponent<Animator>();
}

void ArmedVehicle::OnEnable() {
  if (!isBlasted) Owner().SetTag(tag_);
}

void ArmedVehicle::CheckVehicleHealth(float damage) {
  PlayerController* dino = PlayerController::Instance;
  if (!dino) return;
  if (!(dino->*RulesFor(kind_).upgrade)) {
    if (dino->gameManager) dino->gameManager->ShowDinoUpgradeText();
    return;
  }
  if (health > 0) {
    health -= damage;
  } else {
    BlastVehicle(true);
  }
}

void ArmedVehicle::BlastVehicle(bool requireForce) {
  // Every kind blasts once per life, so a wreck can never be counted twice.
  if (isBlasted) return;
  const KindRules rules = RulesFor(kind_);
  isBlasted = true;
  if (navMeshAgent) navMeshAgent->SetEnabled(false);
  if (RigidBody* body = _rigidbody.Get()) {
    body->SetUseGravity(true);
    body->SetKinematic(false);
    if (requireForce)
      body->AddForceAtPosition(rules.blastImpulse, Tf().Position(), ForceMode::Impulse);
  }
  if (BlastParticle) BlastParticle->SetActive(true);
  if (TargetManager::Instance) TargetManager::Instance->DeathObject(kind_);
  if (AudioSource* source = BlastSource(); source && !BlastSounds.empty()) {
    // The source may have been looping an engine or rotor sound; the blast plays once.
    source->Stop();
    source->loop = false;
    source->clip = BlastSounds[std::size_t(Random::Range(0, int(BlastSounds.size())))];
    source->Play();
  }
  Owner().SetTag("Untagged");
  OnBlasted();
  if (rules.resetSeconds >= 0) Invoke("ResetVehicle", rules.resetSeconds);
}

void ArmedVehicle::ResetVehicle() {
  isBlasted = false;
  Owner().SetTag(tag_);
  if (BlastParticle) BlastParticle->SetActive(false);
  health = 100;
  if (RigidBody* body = _rigidbody.Get()) {
    body->SetUseGravity(false);
    body->SetKinematic(true);
  }
  if (navMeshAgent) navMeshAgent->SetEnabled(true);
  OnReset();
  Owner().SetActive(false);
}

void TankVehicle::OnBlasted() {
  if (TankMesh) TankMesh->SetActive(false);
}

void TankVehicle::OnReset() {
  if (TankMesh) TankMesh->SetActive(true);
}

void Choper::OnBlasted() {
  if (Anim) Anim->SetEnabled(false);
}

void HoverHelicopter::OnBlasted() {
  if (Anim) Anim->SetEnabled(false);
  SetEnabled(false);
}

}  // namespace Stompvale
