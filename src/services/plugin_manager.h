#pragma once
// The app's one service component, kept across every scene load: the start-up, with its
// connectivity check, server time, remote configuration and version check, and the facade
// through which game code reaches the toast line, ads, store links, prompts and shares.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/routine.h"
#include "services/facebook_handler.h"
#include "services/native_share.h"
#include "services/reward_type.h"

namespace Stompvale {

class PluginManager : public Component {
 public:
  using DateTime = std::chrono::sys_seconds;

  static inline PluginManager* Instance = nullptr;

  // Where start-up ends: the first game scene, loaded once the save is; empty: stay. When
  // `openFirstScene` is set (a level asked for on the command line), it opens the game instead.
  std::string NextScene;
  std::function<void()> openFirstScene;
  std::string CommonDataURL, BaseDataURL;  // the two remote documents
  std::string DateTimeURL;                 // the server-time endpoint
  bool isPotraitGame = false;

  // Set by the connectivity check; the offline start-up leaves it false for the whole run.
  bool isInternetAvailable = false;
  // Whether the app run is online: the facade is there and found a network.
  static bool Online() { return Instance && Instance->isInternetAvailable; }

  float lastShown = 0;  // s, the ad-to-ad clock

  // This app's store id and version, as the store and the version check know them.
  static std::string PackageName();
  static std::string AppVersion();

  // ---- start-up ----
  // How long start-up waits on the network in all, on the wall clock: past it, it goes on with
  // what it has.
  static constexpr double kStartUpBound = 5;
  enum class StartUpStage { Probing, Loading, UpdateDialog, Continuing, Entered };
  StartUpStage Stage() const { return stage_; }
  // What the version check decided: "skipped (...)", "same", "update offered", or "" before it.
  const std::string& VersionCheck() const { return versionCheck_; }

  void RequestingServerData();
  void OnServerDataLoaded();
  void CheckGameUpdatedVersion();
  void ShowUpdateVersionDailog();
  // Either answer of the update dialog: start-up goes on, once.
  void OnUpdateVersionCancel();
  void ContinueToGame();
  void LoadNextScene();
  void OnDataLoaded();
  // The one way into the game, whichever path start-up took: the save is loaded and the first
  // scene opened, each once.
  void EnterGame();

  // ---- server time ----
  // The endpoint's time, or the device's; the zero time until the time routine has answered.
  DateTime currentDateTime{};
  // currentDateTime moved on by the time since the app started.
  DateTime CurrentDateTime() const;
  Routine HitServer();
  // "05-03-2019#14:07:09" (day-month-year#hour:minute:second); nothing for any other text.
  static std::optional<DateTime> StringToDateTime(const std::string& dateType);

  // The documents a new server starts with, written to the log.
  void CreateDefaultServerJSON();

  void ShowToast(const std::string& msg);
  void ShowLoading();
  void DismissLoading();
  void OnNoAdsFound() { DismissLoading(); }

  // Ads and store links. Until the ad networks are wired in, each request is written to the log
  // and nothing is shown, so no reward is ever paid for an unseen video.
  void RequestRewardedVideoAd();
  void RequestInterstitial(int index);
  void ShowRewardedVideoAd(RewardType_Tessaly type);
  void ShowLevelCompletedInterstitialAd();
  void ShowLevelFailedInterstitialAd();
  // This app's page in the store.
  void RateUS();
  // The maker's other games: a package id (with a ".") or a publisher name, from the maker-wide
  // document; nothing without it.
  void MoreGames();
  void NativeShare(enum NativeShare share);
  // The native promo-code dialog with its message and buttons; the typed code comes back through
  // the native bridge.
  void ShowPromoPage(const std::string& msg, const std::string& yesButtonName,
                     const std::string& noButtonName);
  void OnPromoCodeSuccess(int gift);
  // A web page in the browser.
  void OpenUrl(const std::string& address);

  // The games service: its screens, and a plain sign-in (a sign-out when signed in).
  void ShowAcheivments();
  void ShowLeaderboard();
  void GoogleSignIn();
  void GoogleSignInOnStart();
  // The social service's login, for a purpose.
  void FacebookLogin(FacebookHandler_Tessaly::SignIn signInType);

  // The remotely configured prompts, after a level and on their own.
  void ShowRatePopUp(int levelNumber);
  void ShowRatePopUp();
  void ShowSharePopUp(int levelNumber);
  void ShowSharePopUp();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void OnConnectivity(bool connected);
  Routine StartUpWatchdog();

  StartUpStage stage_ = StartUpStage::Probing;
  RoutineId watchdog_;
  std::string versionCheck_;
  std::chrono::steady_clock::time_point startedAt_;
};

}  // namespace Stompvale
