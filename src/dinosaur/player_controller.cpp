#include "dinosaur/player_controller.h"

#include <algorithm>

#include "dinosaur/camera_rig.h"
#include "level/game_manager_handler.h"
#include "level/ui_handler.h"
#include "profile/global_varibales.h"
#include "services/plugin_manager.h"

namespace Stompvale {

namespace {
constexpr double kDeathToOfferSeconds = 2;
}

void PlayerController::OnCreate() {
  Instance = this;
  WithGun = GetComponent<GunController>() != nullptr;
  defaultHealth = Health;
}

void PlayerController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void PlayerController::UpdateHealthBar() {
  if (gameManager && gameManager->HealthBar)
    gameManager->HealthBar->fillAmount = defaultHealth > 0 ? Health / defaultHealth : 0;
}

void PlayerController::DecreasePlayerHealth(float damage) {
  if (isDead) return;
  Health = std::max(0.0f, Health - damage);
  UpdateHealthBar();
  if (Health != 0) return;
  isDead = true;
  if (UIHandler::Instance) UIHandler::Instance->GamePlayCanvas(false);
  GlobalVaribales* profile = GlobalVaribales::Instance;
  const bool online = PluginManager::Instance && PluginManager::Instance->isInternetAvailable;
  if (!gameManager) return;
  if (!online || (profile && profile->ResumeShowdOnce)) {
    gameManager->Invoke("ShowLevelFail", kDeathToOfferSeconds);
  } else {
    gameManager->Invoke("ShowResumePage", kDeathToOfferSeconds);
    if (profile) profile->ResumeShowdOnce = true;
  }
}

void PlayerController::ResumePlayerDino() {
  if (isDead) isDead = false;
  if (Health <= defaultHealth / 2) {
    Health = defaultHealth / 2;
    UpdateHealthBar();
    isDead = false;
  }
}

}  // namespace Stompvale
