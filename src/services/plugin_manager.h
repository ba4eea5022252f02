#pragma once
// The app's one service component, kept across every scene load: the start-up and the facade
// through which game code reaches the toast line, ads, store links and shares.

#include <string>

#include "platform/engine.h"
#include "services/native_share.h"
#include "services/reward_type.h"

namespace Stompvale {

class PluginManager : public Component {
 public:
  static inline PluginManager* Instance = nullptr;

  // The scene the offline start-up opens once the save record is loaded; empty: stay.
  std::string NextScene;

  // Set by the connectivity check; the offline start-up leaves it false for the whole run.
  bool isInternetAvailable = false;
  // Whether the app run is online: the facade is there and found a network.
  static bool Online() { return Instance && Instance->isInternetAvailable; }

  // The update dialog's "Cancel" (and "Update" once the player comes back): start-up goes on.
  void OnUpdateVersionCancel();
  // The rest of start-up once the configuration and the version check are through.
  void ContinueToGame();

  void ShowToast(const std::string& msg);

  // Ads and store links. Until the ad networks and the store are wired in, each request is
  // written to the log and nothing is shown, so no reward is ever paid for an unseen video.
  void RequestRewardedVideoAd();
  void RequestInterstitial(int index);
  void ShowRewardedVideoAd(RewardType_Tessaly type);
  void ShowLevelCompletedInterstitialAd();
  void ShowLevelFailedInterstitialAd();
  void RateUS();
  void MoreGames();
  void NativeShare(enum NativeShare share);
  // The native promo-code dialog with its message and buttons; the typed code comes back through
  // the native bridge.
  void ShowPromoPage(const std::string& msg, const std::string& yesButtonName,
                     const std::string& noButtonName);
  // A web page in the browser.
  void OpenUrl(const std::string& address);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
};

}  // namespace Stompvale
