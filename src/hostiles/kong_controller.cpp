/*
 * Holds the ape's health, its bar and its death. Each hit comes in through UpdateKongHealth, and
 * isDead shuts out later hits, so TargetManager hears of the kill once.
 */
#include "hostiles/kong_controller.h"

#include "level/level_manager_handler.h"
#include "level/target_manager.h"
#include "platform/physics.h"

namespace Stompvale {

void Kong_COntroller::OnCreate() {
  insto = this;
  // Whatever health the scene gave it becomes the full mark for the bar.
  defaultHealth = health;
  if (!KongAnim) KongAnim = GetComponent<Animator>();
}

void Kong_COntroller::UpdateKongHealth(int amount) {
  if (isDead) return;
  health -= amount;
  // From 100, a hit of 30 sets the fill to 0.7; the second test avoids dividing by zero.
  if (KongHealthBar && defaultHealth > 0)
    KongHealthBar->fillAmount = float(health) / float(defaultHealth);
  if (health > 0) return;
  health = 0;
  isDead = true;
  if (KongAnim) KongAnim->SetBool("die", true);
  if (TargetManager::Instance) TargetManager::Instance->DeathObject(LevelManagerHandler::Kong);
  // Without its body colliders the dinosaur can no longer grab or throw the dead ape.
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
}

}  // namespace Stompvale
