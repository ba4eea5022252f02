#include "population/ai_controller.h"

#include <algorithm>

#include "level/level_manager_handler.h"
#include "level/target_manager.h"
#include "platform/random.h"

namespace Stompvale::AI {

namespace {
constexpr float kHeadShotDamage = 100;
constexpr float kBodyHitDamage = 20;
constexpr double kDeathToReturnSeconds = 3.15;  // the fall plays out before the body goes

void SetBarLength(const Ref<GameObject>& bar, float health) {
  if (!bar) return;
  Vector3 scale = bar->Tf().LocalScale();
  scale.x = health / 100;
  bar->Tf().SetLocalScale(scale);
}
}  // namespace

void AIController::PlayScreamingSound() {
  AudioSource* source = screamSource.Get();
  if (!source || source->IsPlaying() || screamSounds.empty()) return;
  source->clip = screamSounds[std::size_t(Random::Range(0, int(screamSounds.size())))];
  source->Play();
}

void AIController::DecreaseHealth(const std::string& tag) {
  if (tag == "AI_Head") {
    DecreaseHealth(kHeadShotDamage);
    return;
  }
  DecreaseHealth(kBodyHitDamage);
  if (!isDead) isWalking = false;
}

void AIController::DecreaseHealth(float damage) {
  // A bullet still in flight when the pedestrian went back to the pool must not kill the pooled
  // body: that would count it a second time.
  if (isDead || !Owner().ActiveInHierarchy()) return;
  health -= damage;
  SetBarLength(healthbar, health);
  health = std::max(health, 0.0f);
  if (health != 0) return;
  isDead = true;
  Stompvale::Animator* animator = Animator();
  if (isPolice) {
    if (healthbar) healthbar->SetActive(false);
    if (animator) animator->SetTrigger("Dead");
  } else if (animator) {
    animator->SetTrigger("DeadAnimation");
  }
  Invoke("DestroyThis", kDeathToReturnSeconds);
}

void AIController::DestroyThis() {
  // Already back in the pool: the kill was counted when it went there.
  if (!Owner().ActiveSelf()) return;
  // Eaten while dying: this return is the one that counts, the pending one must not follow.
  CancelInvoke("DestroyThis");
  health = 100;
  isDead = false;
  DinoEating = false;
  if (Stompvale::Animator* animator = Animator()) animator->SetEnabled(true);
  Owner().SetActive(false);
  if (TargetManager::Instance)
    TargetManager::Instance->DeathObject(isPolice ? LevelManagerHandler::Armys
                                                  : LevelManagerHandler::Humans);
}

}  // namespace Stompvale::AI
