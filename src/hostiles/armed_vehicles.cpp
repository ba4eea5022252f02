#include "hostiles/armed_vehicles.h"

#include "dinosaur/player_controller.h"
#include "hostiles/hostile_fire.h"
#include "level/game_manager_handler.h"
#include "level/target_manager.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/time.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"

namespace Stompvale {

namespace {
using Kind = LevelManagerHandler::TargetTypes;

// How the kinds differ in the shot, the hit and the blast; the rest they share.
struct KindRules {
  bool PlayerController::*upgrade;  // the dinosaur's gun can harm this kind only with it
  float bulletDamage;               // to the dinosaur
  Vector3 blastImpulse;             // the ground vehicles jump, the flying ones are knocked back
  double resetSeconds;              // negative: the wreck stays where it fell
  double findDinosaurSeconds;
};

KindRules RulesFor(Kind kind) {
  switch (kind) {
    case LevelManagerHandler::Tanks:
      return {&PlayerController::CanShootTank, 8, {0, 10, 0}, 3, 1};
    case LevelManagerHandler::Helicopter:
      return {&PlayerController::CanShootHelicopter, 14, {0, 0, -10}, 5, 1};
    case LevelManagerHandler::Drone:
      return {&PlayerController::CanShootDrone, 10, {0, 0, -10}, -1, 1};
    default:
      return {&PlayerController::CanShootJeep, 6, {0, 10, 0}, 3, 0.5};
  }
}

constexpr Vector3 kAimAbove{0, 5, 0};
constexpr float kBarrelSpinDegreesPerSecond = 1000;
constexpr float kWheelRollPerSpeed = 20;
constexpr float kMountTurnRate = 5;
constexpr float kDesertFlyerRadius = 5;

bool Flies(Kind kind) {
  return kind == LevelManagerHandler::Helicopter || kind == LevelManagerHandler::Drone;
}
bool InDesert() {
  return GlobalVaribales::Instance &&
         GlobalVaribales::Instance->ReturnGamePlayScene() == SceneNames::EgyptLevels;
}

// Every part of the vehicle that bullets know it by: the root, and hit colliders further down.
void CollectTagged(GameObject& object, std::string_view tag, std::vector<Ref<GameObject>>& out) {
  if (object.CompareTag(tag)) out.emplace_back(object);
  for (const auto& child : object.Children())
    CollectTagged(*child, tag, out);
}
}  // namespace

// ---- life ----

void ArmedVehicle::OnCreate() {
  if (Hostiles::PlaceOnMesh(Owner(), closeHitPosition) && !navMeshAgent) {
    navMeshAgent = Owner().AddComponent<NavMeshAgent>();
    SetNavmeshProperties();
  }
  if (BlastParticles) BlastParticles->SetActive(false);
  if (!Anim) Anim = GetComponent<Animator>();
  if (Anim && !Flies(kind_)) Anim->SetEnabled(false);
  if (!_rigidbody) _rigidbody = GetComponent<RigidBody>();
  _playerController = PlayerController::Instance;
  CollectTagged(Owner(), tag_, taggedParts_);
}

void ArmedVehicle::SetNavmeshProperties() {
  NavMeshAgent* agent = navMeshAgent.Get();
  if (!agent) return;
  agent->stoppingDistance = NavmeshAgentStoppingDistance;
  agent->speed = NavmeshAgentSpeed;
  agent->radius = Flies(kind_) && InDesert() ? kDesertFlyerRadius : NavmeshAgentRadius;
}

void ArmedVehicle::OnEnable() {
  if (Blasted) return;
  SetTagged(true);
  if (NavMeshAgent* agent = Agent()) agent->SetEnabled(true);
}

void ArmedVehicle::OnStart() {
  Invoke("GetCurrentPlayerTransform", RulesFor(kind_).findDinosaurSeconds);
}

void ArmedVehicle::GetCurrentPlayerTransform() {
  const GameManagerHandler* run = GameManagerHandler::Instance;
  if (run && run->CurrentPlayer) Player = &run->CurrentPlayer->Owner();
  playerBody_ = Player ? Hostiles::DinosaurBody(*Player) : nullptr;
}

NavMeshAgent* ArmedVehicle::Agent() {
  return Hostiles::CheckedAgent(navMeshAgent, Owner(), agentMissingLogged_);
}

void ArmedVehicle::SetTagged(bool live) {
  Owner().SetTag(live ? tag_ : "Untagged");
  for (const Ref<GameObject>& part : taggedParts_)
    if (part) part->SetTag(live ? tag_ : "Untagged");
}

// ---- the chase ----

bool ArmedVehicle::CanAct() {
  const GameManagerHandler* run = GameManagerHandler::Instance;
  if (!run || !run->CanGamePlayResume() || !Player || Blasted) return false;
  const NavMeshAgent* agent = navMeshAgent.Get();
  return agent && agent->Enabled() && MayDrive(*agent);
}

void ArmedVehicle::OnAfterFrame() {
  firing_ = false;
  if (!CanAct()) return;
  NavMeshAgent& agent = *navMeshAgent;
  PlayerLookAtPosition = Hostiles::AimPoint(*Player, playerBody_.Get(), kAimAbove);
  // Steered first: an agent that has no path yet reads 0 to go, which is no reason to fire.
  NavmeshMovement();
  const bool near = agent.RemainingDistance() <= NavmeshAgentStoppingDistance;
  // With a building in the way it drives on round it until it has the dinosaur in sight.
  const Transform& gun = Turret ? Turret->Tf() : Tf();
  const bool clear =
      !near || Hostiles::ClearLineOfFire(Owner(), gun.Position(), PlayerLookAtPosition, *Player);
  agent.stoppingDistance = clear ? NavmeshAgentStoppingDistance : Hostiles::kCloseInDistance;
  const bool inRange = near && clear;
  firing_ = inRange;
  Aim(inRange);
  if (inRange) {
    const float now = float(Time::GameTime());
    if (now > lastShot + fireRate && Hostiles::FightIsOn()) {
      ShootPlayer();
      lastShot = now;
    }
    InRange();
  } else {
    OutOfRange();
  }
}

void ArmedVehicle::NavmeshMovement() {
  if (NavMeshAgent* agent = navMeshAgent.Get(); agent && Player)
    agent->SetDestination(Player->Tf().Position());
}

void ArmedVehicle::ShootPlayer() {
  const Transform& aim = Turret ? Turret->Tf() : Tf();
  const Vector3 start = MuzzlePosition();
  if (!Hostiles::FireEnemyBullet(Owner(), "Bullet", start, aim, RulesFor(kind_).bulletDamage, hit))
    return;
  AudioSource* gunfire = GunSource();
  if (!gunfire) return;
  gunfire->Play();
  // A gun without flash objects of its own flashes where it sounds.
  if (auto* flash = gunfire->Owner().GetComponent<ParticleEffect>()) flash->Play();
}

void ArmedVehicle::InRange() {}

Vector3 ArmedVehicle::AlternateMuzzle(const std::vector<Ref<GameObject>>& flashes,
                                      std::size_t barrels, int& count, Vector3& pos) {
  for (std::size_t i = 0; i < barrels && i < flashes.size(); ++i)
    if (flashes[i]) flashes[i]->SetActive(false);
  count = count == 0 ? 1 : 0;
  const std::size_t lit = std::size_t(count);
  GameObject* flash = lit < flashes.size() ? flashes[lit].Get() : nullptr;
  if (flash) flash->SetActive(true);
  // A template with fewer flashes than two still fires, from the turret.
  pos = flash ? flash->Tf().Position() : (Turret ? Turret->Tf().Position() : Tf().Position());
  return pos;
}

void ArmedVehicle::Spin(const std::vector<Ref<GameObject>>& barrels) {
  const float degrees = kBarrelSpinDegreesPerSecond * float(Time::Delta());
  for (const Ref<GameObject>& barrel : barrels)
    if (barrel) barrel->Tf().Rotate({0, 0, degrees});
}

void ArmedVehicle::Face(const Ref<GameObject>& part, Vector3 point) {
  if (part && (point - part->Tf().Position()).SqrMagnitude() > 0) part->Tf().LookAt(point);
}

// ---- hits and the blast ----

void ArmedVehicle::CheckVehicleHealth(float damage) {
  // A wreck takes no more hits: it has paid its points once.
  if (Blasted) return;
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

void ArmedVehicle::BlastVehicle(bool forceRequired) {
  // Every kind blasts once per life, so a wreck can never be counted twice, nor reset twice.
  if (Blasted) return;
  const KindRules rules = RulesFor(kind_);
  Blasted = true;
  if (NavMeshAgent* agent = Agent()) agent->SetEnabled(false);
  if (RigidBody* body = _rigidbody.Get()) {
    body->SetUseGravity(true);
    body->SetKinematic(false);
    if (forceRequired)
      body->AddForceAtPosition(rules.blastImpulse, Tf().Position(), ForceMode::Impulse);
  }
  if (BlastParticles) BlastParticles->SetActive(true);
  if (TargetManager::Instance) TargetManager::Instance->DeathObject(kind_);
  PlayBlastSound();
  SetTagged(false);
  OnBlasted();
  if (rules.resetSeconds >= 0) Invoke("ResetVehicle", rules.resetSeconds);
}

void ArmedVehicle::PlayBlastSound() {
  AudioSource* source = BlastSource();
  if (!source || BlastSounds.empty()) return;
  // The source may have been looping an engine or rotor sound; the blast plays once.
  source->Stop();
  source->loop = false;
  source->clip = BlastSounds[std::size_t(Random::Range(0, int(BlastSounds.size())))];
  source->Play();
}

void ArmedVehicle::ResetVehicle() {
  Blasted = false;
  SetTagged(true);
  if (BlastParticles) BlastParticles->SetActive(false);
  health = 100;
  if (RigidBody* body = _rigidbody.Get()) {
    body->SetUseGravity(false);
    body->SetKinematic(true);
  }
  if (NavMeshAgent* agent = Agent()) agent->SetEnabled(true);
  OnReset();
  Owner().SetActive(false);
}

// ---- the jeep ----

Vector3 JeepVehicle::GetMusscleFlash() {
  return AlternateMuzzle(MuzzelFlashs, GunTransforms.size(), count, pos);
}

void JeepVehicle::Aim(bool inRange) {
  if (!inRange) return;
  Face(TurretBase, PlayerLookAtPosition);
  Face(Turret, PlayerLookAtPosition);
}

void JeepVehicle::InRange() {
  Spin(GunTransforms);
  if (Anim) Anim->SetEnabled(true);
}

void JeepVehicle::OutOfRange() {
  if (Anim) Anim->SetEnabled(false);
  const NavMeshAgent* agent = navMeshAgent.Get();
  const float degrees = float(Time::Delta()) * (agent ? agent->speed : 0) * kWheelRollPerSpeed;
  for (const Ref<GameObject>& wheel : WheelTransforms)
    if (wheel) wheel->Tf().Rotate({degrees, 0, 0});
}

// ---- the tank ----

bool TankVehicle::MayDrive(const NavMeshAgent& agent) const {
  return agent.IsOnNavMesh();
}

AudioSource* TankVehicle::GunSource() const {
  return ShootPivot ? ShootPivot->GetComponent<AudioSource>() : nullptr;
}

Vector3 TankVehicle::MuzzlePosition() {
  return ShootPivot ? ShootPivot->Tf().Position() : Tf().Position();
}

void TankVehicle::Aim(bool inRange) {
  if (!inRange) return;
  Face(Turret, PlayerLookAtPosition);
  if (!TurretBase || !Player) return;
  // The mount only yaws toward the dinosaur, easing round rather than snapping.
  Transform& mount = TurretBase->Tf();
  turretRotationPrevious = mount.Rotation();
  Face(TurretBase, Player->Tf().Position());
  turretRotation = mount.Rotation();
  const Quaternion& p = turretRotationPrevious;
  const Quaternion yawed{p.x, turretRotation.y, p.z, turretRotation.w};
  mount.SetRotation(Quaternion::Slerp(p, yawed, float(Time::Delta()) * kMountTurnRate));
}

void TankVehicle::OnBlasted() {
  if (TankMesh) TankMesh->SetActive(false);
}

void TankVehicle::OnReset() {
  if (TankMesh) TankMesh->SetActive(true);
}

// ---- the helicopter ----

Vector3 Choper::GetMusscleFlash() {
  return AlternateMuzzle(MuzzelFlashs, GunTransforms.size(), count, pos);
}

void Choper::Aim(bool /*inRange*/) {
  Face(Turret, PlayerLookAtPosition);
}

void Choper::InRange() {
  Spin(GunTransforms);
}

void Choper::OnBlasted() {
  if (Anim) Anim->SetEnabled(false);
}

void Choper::OnReset() {
  // A reused helicopter's rotor turns again.
  if (Anim) Anim->SetEnabled(true);
}

// ---- the hover drone ----

Vector3 HoverHelicopter::MuzzlePosition() {
  // Switched off and on so that its flash plays again for this shot.
  if (MuzzelFlash) {
    MuzzelFlash->SetActive(false);
    MuzzelFlash->SetActive(true);
  }
  return GunTransform ? GunTransform->Tf().Position() : Tf().Position();
}

void HoverHelicopter::Aim(bool /*inRange*/) {
  Face(Turret, PlayerLookAtPosition);
}

void HoverHelicopter::InRange() {
  if (GunTransform) Spin({GunTransform});
}

void HoverHelicopter::OnBlasted() {
  if (Anim) Anim->SetEnabled(false);
  SetEnabled(false);
}

}  // namespace Stompvale
