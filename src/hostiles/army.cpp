#include "hostiles/army.h"

#include <algorithm>

#include "dinosaur/player_controller.h"
#include "hostiles/hostile_fire.h"
#include "level/game_manager_handler.h"
#include "level/level_manager_handler.h"
#include "level/target_manager.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/time.h"

namespace Stompvale {

namespace {
constexpr const char* kLiveTag = "AIArmy";
constexpr double kDeathToReturnSeconds = 5;
constexpr double kFindDinosaurSeconds = 1;
constexpr int kAvoidancePriority = 10;
constexpr float kBulletDamage = 4;

void SetShownIfAny(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void Army::OnCreate() {
  if (!animator) animator = GetComponent<Stompvale::Animator>();
  if (Hostiles::PlaceOnMesh(Owner(), closeHitPosition) && !navMeshAgent) {
    navMeshAgent = Owner().AddComponent<NavMeshAgent>();
    SetNavmeshProperties();
  }
  Invoke("GetCurrentPlayerTransform", kFindDinosaurSeconds);
}

void Army::SetNavmeshProperties() {
  NavMeshAgent* agent = navMeshAgent.Get();
  if (!agent) return;
  agent->stoppingDistance = NavmeshAgentStoppingDistance;
  agent->speed = NavmeshAgentSpeed;
  agent->radius = NavmeshAgentRadius;
  agent->avoidancePriority = kAvoidancePriority;
}

void Army::GetCurrentPlayerTransform() {
  const GameManagerHandler* run = GameManagerHandler::Instance;
  if (run && run->CurrentPlayer) Player = &run->CurrentPlayer->Owner();
}

void Army::OnEnable() {
  Owner().SetTag(kLiveTag);
  Hostiles::PlaceOnMesh(Owner(), closeHitPosition);
  if (NavMeshAgent* agent = Hostiles::CheckedAgent(navMeshAgent, Owner(), agentMissingLogged_)) {
    agent->SetEnabled(true);
    agent->Warp(Tf().Position());
  }
  Tf().SetLocalScale(Vector3::one);
}

void Army::OnDisable() {
  // A reset still pending from this life must not send the next one back to the pool.
  CancelInvoke("ResetArmy");
  isDead = false;
  shootPlayer = false;
  health = 100;
  SetShownIfAny(healthbar, true);
  DecreaseHealth(0);
  if (NavMeshAgent* agent = navMeshAgent.Get()) agent->SetEnabled(true);
}

bool Army::CanAct() {
  const GameManagerHandler* run = GameManagerHandler::Instance;
  if (!run || !run->CanGamePlayResume() || !Player || isDead) return false;
  const NavMeshAgent* agent = navMeshAgent.Get();
  return agent && agent->Enabled();
}

void Army::OnFrame() {
  if (!CanAct()) return;
  NavMeshAgent& agent = *navMeshAgent;
  if (!agent.IsOnNavMesh()) {
    // Re-enabling places it on the mesh again.
    agent.SetEnabled(false);
    agent.SetEnabled(true);
    return;
  }
  // Steered first: an agent that has no path yet reads 0 to go, which is no reason to shoot.
  NavmeshMovement();
  const bool near = agent.RemainingDistance() < NavmeshAgentStoppingDistance;
  // With a wall in the way it walks on round it until it has the dinosaur in sight.
  const bool clear = !near || !GunTransform ||
                     Hostiles::ClearLineOfFire(Owner(), GunTransform->Tf().Position(),
                                               Player->Tf().Position() + offset, *Player);
  agent.stoppingDistance = clear ? NavmeshAgentStoppingDistance : Hostiles::kCloseInDistance;
  shootPlayer = near && clear;
  if (animator) animator->SetTrigger(shootPlayer ? "Shooting" : "Moving");
  const float now = float(Time::GameTime());
  if (shootPlayer && now > lastShot + fireRate && Hostiles::FightIsOn()) {
    Shoot(Player->Tf().Position() + offset);
    lastShot = now;
  }
}

void Army::NavmeshMovement() {
  NavMeshAgent* agent = navMeshAgent.Get();
  if (!agent || !Player) return;
  const Vector3 dino = Player->Tf().Position();
  if (agent->IsOnNavMesh()) agent->SetDestination(dino);
  if ((dino - Tf().Position()).SqrMagnitude() > 0) Tf().LookAt(dino);
}

void Army::Shoot(Vector3 targetPos) {
  // The rifle is shouldered and levelled at the aim point as the shot goes off, whatever the
  // stance left it pointing at.
  if (!GunTransform) return;
  Transform& muzzle = GunTransform->Tf();
  if ((targetPos - muzzle.Position()).SqrMagnitude() > 0) muzzle.LookAt(targetPos);
  if (!Hostiles::FireEnemyBullet(Owner(), "HumanBullet", muzzle.Position(), muzzle, kBulletDamage,
                                 hit))
    return;
  if (AudioSource* gunshot = audioSource.Get()) gunshot->Play();
  if (auto* flash = GunTransform->GetComponent<ParticleEffect>()) flash->Play();
}

void Army::OnAnimatorIK(Stompvale::Animator& rig) {
  if (!shootPlayer || !Player) return;
  rig.SetLookAtWeight(weightIK);
  rig.SetLookAtPosition(Player->Tf().Position() + offset);
  rig.SetIKPositionWeight(IkGoal::LeftHand, leftHandWeight);
  rig.SetIKPositionWeight(IkGoal::RightHand, rightHandWeight);
  if (LeftHandTarget) rig.SetIKPosition(IkGoal::LeftHand, LeftHandTarget->Tf().Position());
  if (RightHandTarget) rig.SetIKPosition(IkGoal::RightHand, RightHandTarget->Tf().Position());
}

void Army::DecreaseHealth(float damage) {
  if (isDead) return;
  health -= damage;
  if (healthbar) {
    Vector3 scale = healthbar->Tf().LocalScale();
    scale.x = health / 100;
    healthbar->Tf().SetLocalScale(scale);
  }
  health = std::max(health, 0.0f);
  if (health != 0) return;
  isDead = true;
  shootPlayer = false;
  // The dead stand where they fell: no march and no rifle for the seconds before the pool.
  if (NavMeshAgent* agent = navMeshAgent.Get()) agent->SetEnabled(false);
  SetShownIfAny(healthbar, false);
  if (animator) animator->SetTrigger("Dead");
  DestroyThis();
  Invoke("ResetArmy", kDeathToReturnSeconds);
}

void Army::DestroyThis() {
  // Shot dead while the dinosaur was eating it: the end of the eat must not count it again.
  if (!Owner().CompareTag(kLiveTag)) return;
  if (TargetManager::Instance) TargetManager::Instance->DeathObject(LevelManagerHandler::Armys);
  Owner().SetTag("Untagged");
}

void Army::PlayScreamingSound() {
  AudioSource* source = ArmyaudioSource.Get();
  if (!source || source->IsPlaying() || ArmySounds.empty()) return;
  source->clip = ArmySounds[std::size_t(Random::Range(0, int(ArmySounds.size())))];
  source->Play();
}

void Army::ResetArmy() {
  Owner().SetActive(false);
}

NavMeshAgent* Army::Agent() {
  return Hostiles::CheckedAgent(navMeshAgent, Owner(), agentMissingLogged_);
}

}  // namespace Stompvale
