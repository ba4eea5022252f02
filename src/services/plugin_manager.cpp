#include "services/plugin_manager.h"

#include "platform/log.h"
#include "platform/scene.h"
#include "profile/game_data_handler.h"
#include "services/tessaly_lib_handler.h"

namespace Stompvale {

void PluginManager::OnCreate() {
  Instance = this;
  KeepAcrossLoads(Owner());
}

void PluginManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Start-up as it runs without a connection: the save record comes from the local file and the
// first scene follows at once.
void PluginManager::OnStart() {
  ContinueToGame();
}

void PluginManager::OnUpdateVersionCancel() {
  ContinueToGame();
}

void PluginManager::ContinueToGame() {
  if (GameDataHandler::Instance) GameDataHandler::Instance->NoInternetLoadGameData();
  if (!NextScene.empty()) Scenes::Load(NextScene);
}

void PluginManager::ShowToast(const std::string& msg) {
  if (TessalyLibHandler_Tessaly::Instance) TessalyLibHandler_Tessaly::Instance->ShowToast(msg);
}

void PluginManager::RequestRewardedVideoAd() {
  Log::Info("Ads: rewarded video requested (no ad network yet)");
}

void PluginManager::RequestInterstitial(int index) {
  Log::Info("Ads: interstitial {} requested (no ad network yet)", index);
}

void PluginManager::ShowRewardedVideoAd(RewardType_Tessaly type) {
  Log::Info("Ads: rewarded video for {} not shown (no ad network yet)", RewardTypeName(type));
}

void PluginManager::ShowLevelCompletedInterstitialAd() {
  Log::Info("Ads: level-completed interstitial not shown (no ad network yet)");
}

void PluginManager::ShowLevelFailedInterstitialAd() {
  Log::Info("Ads: level-failed interstitial not shown (no ad network yet)");
}

void PluginManager::RateUS() {
  Log::Info("Store: rating page not opened (no store yet)");
}

void PluginManager::MoreGames() {
  Log::Info("Store: more games not opened (no store yet)");
}

void PluginManager::ShowPromoPage(const std::string& msg, const std::string& yesButtonName,
                                  const std::string& noButtonName) {
  Log::Info("Promo page \"{}\" [{}] [{}] not shown (no native library yet)", msg, yesButtonName,
            noButtonName);
}

void PluginManager::OpenUrl(const std::string& address) {
  Log::Info("Browser: {} not opened (no native library yet)", address);
}

void PluginManager::NativeShare(enum NativeShare share) {
  Log::Info("Share to {} not sent (no share yet)", NativeShareName(share));
}

const char* RewardTypeName(RewardType_Tessaly type) {
  switch (type) {
    case RewardType_Tessaly::Revive:
      return "Revive";
    case RewardType_Tessaly::DoubleReward:
      return "DoubleReward";
    case RewardType_Tessaly::Hammer:
      return "Hammer";
    case RewardType_Tessaly::FreeCash:
      return "FreeCash";
    case RewardType_Tessaly::ShopPack:
      return "ShopPack";
    case RewardType_Tessaly::Resume:
      return "Resume";
  }
  return "?";
}

const char* NativeShareName(enum NativeShare share) {
  switch (share) {
    case NativeShare::FACEBOOK:
      return "FACEBOOK";
    case NativeShare::TWITTER:
      return "TWITTER";
    case NativeShare::WHATSAPP:
      return "WHATSAPP";
    case NativeShare::INSTAGRAM:
      return "INSTAGRAM";
    case NativeShare::COMMON:
      return "COMMON";
  }
  return "?";
}

}  // namespace Stompvale
