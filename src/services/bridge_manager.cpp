/*
 * Keeps at most one armed reward and settles it when the video ends. ArmReward comes before the
 * video; a finish, an early close or a failure then goes through Disarm, which restores the time
 * scale, and asks for the next video. Only a finish goes on to Pay.
 */
#include "services/bridge_manager.h"

#include "level/game_manager_handler.h"
#include "level/level_complete.h"
#include "platform/log.h"
#include "platform/time.h"
#include "profile/global_varibales.h"
#include "services/plugin_manager.h"

namespace Stompvale {

// Call this before the clock is changed for the video, as the current scale is the one restored.
// Arming again replaces the earlier placement and scale.
void BridgeManager_Tessaly::ArmReward(RewardType_Tessaly placement) {
  armed_ = Armed{placement, Time::Scale()};
}

std::optional<BridgeManager_Tessaly::Armed> BridgeManager_Tessaly::Disarm() {
  // Emptying the slot as it is read makes a second call return nothing and leave the time scale
  // alone.
  const std::optional<Armed> was = std::exchange(armed_, std::nullopt);
  if (was) Time::SetScale(was->timeScale);
  return was;
}

void BridgeManager_Tessaly::RequestNextVideo() {
  if (PluginManager::Instance) PluginManager::Instance->RequestRewardedVideoAd();
}

// A duplicate or late report finds nothing armed and pays nothing.
void BridgeManager_Tessaly::MainThreadOnRewardedFinished() {
  const std::optional<Armed> armed = Disarm();
  RequestNextVideo();
  if (!armed) {
    Log::Warn("Ads: a rewarded video's end was reported again; nothing paid");
    return;
  }
  Log::Info("On Rewarded Video Finished:::{}", RewardTypeName(armed->placement));
  // Counts only payments that went through: a finished Revive video, for example, leaves the count
  // unchanged.
  if (Pay(armed->placement)) ++rewardsPaid_;
}

// False when the placement pays nothing or whoever it pays is gone.
bool BridgeManager_Tessaly::Pay(RewardType_Tessaly placement) {
  switch (placement) {
    case RewardType_Tessaly::FreeCash:
    case RewardType_Tessaly::ShopPack:
      if (!GlobalVaribales::Instance) return false;
      GlobalVaribales::Instance->AddCash(
          placement == RewardType_Tessaly::FreeCash ? kFreeCash : kShopPackCash, false);
      return true;
    case RewardType_Tessaly::DoubleReward:
      if (!LevelComplete::Instance) return false;
      LevelComplete::Instance->RewardSuccess();
      return true;
    case RewardType_Tessaly::Resume:
      if (!GameManagerHandler::Instance) return false;
      GameManagerHandler::Instance->OnResumeSuccess();
      return true;
    case RewardType_Tessaly::Revive:
    case RewardType_Tessaly::Hammer:
      break;
  }
  return false;
}

// With the payment disarmed here, a finish reported afterwards pays nothing.
void BridgeManager_Tessaly::OnRewardVideoMiddleClosed() {
  Disarm();
  RequestNextVideo();
}

void BridgeManager_Tessaly::OnRewardedVideoFailed() {
  Disarm();
  RequestNextVideo();
}

}  // namespace Stompvale
