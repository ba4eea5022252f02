#include "hostiles/army.h"

#include <algorithm>

#include "level/level_manager_handler.h"
#include "level/target_manager.h"
#include "platform/random.h"

namespace Stompvale {

namespace {
constexpr const char* kLiveTag = "AIArmy";
constexpr double kDeathToReturnSeconds = 5;

void SetShownIfAny(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
void SetEnabledIfAny(const Ref<Component>& component, bool enabled) {
  if (component) component->SetEnabled(enabled);
}
}  // namespace

void Army::OnCreate() {
  if (!animator) animator = GetComponent<Stompvale::Animator>();
}

void Army::OnEnable() {
  Owner().SetTag(kLiveTag);
  SetEnabledIfAny(navMeshAgent, true);
  Tf().SetLocalScale(Vector3::one);
}

void Army::OnDisable() {
  // A reset still pending from this life must not send the next one back to the pool.
  CancelInvoke("ResetArmy");
  isDead = false;
  health = 100;
  SetShownIfAny(healthBar, true);
  DecreaseHealth(0);
  SetEnabledIfAny(navMeshAgent, true);
}

void Army::DecreaseHealth(float damage) {
  if (isDead) return;
  health -= damage;
  if (healthBar) {
    Vector3 scale = healthBar->Tf().LocalScale();
    scale.x = health / 100;
    healthBar->Tf().SetLocalScale(scale);
  }
  health = std::max(health, 0.0f);
  if (health != 0) return;
  isDead = true;
  SetShownIfAny(healthBar, false);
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
  AudioSource* source = screamSource.Get();
  if (!source || source->IsPlaying() || ArmySounds.empty()) return;
  source->clip = ArmySounds[std::size_t(Random::Range(0, int(ArmySounds.size())))];
  source->Play();
}

void Army::ResetArmy() {
  Owner().SetActive(false);
}

}  // namespace Stompvale
