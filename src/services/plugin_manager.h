#pragma once
// The app's one service component, kept across every scene load: the start-up, with its
// connectivity check, server time, remote configuration and version check, and the facade
// through which game code reaches the toast line, ads, store links, prompts and shares.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/routine.h"
#include "services/ads.h"
#include "services/analytics_handler.h"
#include "services/facebook_handler.h"
#include "services/native_share.h"
#include "services/reward_type.h"

namespace Stompvale {

class AdNetworkAdapter;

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
  // CloudSave: the save is being merged with its cloud copy before the first scene opens.
  enum class StartUpStage { Probing, Loading, UpdateDialog, Continuing, CloudSave, Entered };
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
  // The start-up menu ad's step has ended, whatever came of it.
  void OnTessalyAdLoaded();
  void OnAdmobInitialized();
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

  // ---- ad mediation ----
  // Each kind of ad walks its configured list of networks until one has an ad ready: the state
  // is that network, or NONE, LOADING (a network was asked) or NEWREQUEST (the next may be).
  ADS LoadedAd = ADS::NONE;
  int RequestInterstitialIndex = 0;
  int BackupRotationalInterstitialAdsCountInGame = 0;
  ADS LoadedRewardedAd = ADS::NONE;
  int RewardedVideoAdIndex = 0;
  int BackupRotationalRewardedAdsCountInGame = 0;
  RewardType_Tessaly RewardPlacement = RewardType_Tessaly::Revive;
  // Where the last rotated walk of the process started; -1 before the first.
  static inline int RotationInterstitialAdsPreference = -1;
  static inline int RotationRewardedAdsPreference = -1;

  // A walk by the configured mode; a walk asks each entry of its list at most once.
  void RequestInterstitial();
  void RequestInterstitial(int index);
  void RequestRotationInterstitialAd();
  // The asked network had nothing: the next entry is asked in a later frame.
  void RequestNextInterstitial();
  void ShowInterstialAd();
  // The interstitial after a level's end, once its delay has passed, unless the level's scene was
  // left or a rewarded video started meanwhile.
  void ShowLevelCompletedInterstitialAd();
  void ShowLevelFailedInterstitialAd();
  void ShowPauseToHomeInterstitalAd();
  bool LevelEndInterstitialPending() const;

  void RequestRewardedVideoAd();
  void RequestRewardedVideoAd(int index);
  void RequestRotationRewardedAd();
  void RequestNextRewardedVideoAd();
  // Plays the network that has a video ready; the show ends in exactly one of the three reports
  // below, and each starts the next walk.
  void ShowRewardedVideoAd(RewardType_Tessaly placement);
  void OnRewardedVideoFinished();
  void OnRewardVideoMiddleClosed();
  void OnRewardedVideoFailed();

  // The adapters' answers: a network has an ad ready, or had none.
  void InterstitialAnswered(ADS source, bool ready);
  void RewardedAnswered(ADS source, bool ready);
  void OnInterstitialClosed(ADS source);
  // The adapter of a network, when the start scene made it.
  static AdNetworkAdapter* Adapter(ADS source);
  static const char* AdsName(ADS source);

  // What the report tells of each kind: the network asked last and the last show's outcome.
  struct AdHistory {
    int requests = 0;    // networks asked in the run
    int lastEntry = -1;  // the list entry asked last
    std::string lastRequest;
    std::string lastShow;
  };
  const AdHistory& InterstitialHistory() const { return interstitialHistory_; }
  const AdHistory& RewardedHistory() const { return rewardedHistory_; }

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

  // The analytics pages, reported to every analytics service.
  static void SetReachedPage(AnalyticsHandler_Tessaly::Page page);
  static void SetReachedPage(AnalyticsHandler_Tessaly::Page page, int levelNo);
  static void SetReachedPage(std::string_view page);
  static void SetReachedPage(std::string_view page, int levelNo);

  // The games service: its screens, and a plain sign-in (a sign-out when signed in).
  void ShowAcheivments();
  void ShowLeaderboard();
  void GoogleSignIn();
  void GoogleSignInOnStart();
  // An achievement at full progress, a score to a leaderboard; offline, nothing.
  void UnlockAchievment(const std::string& id);
  void PushScoreToLeaderboard(const std::string& id, int64_t score);
  // The games service's sign-in and sign-out, told to the reward bridge.
  void OnSignIn(bool isSignIn);
  void OnSignOut(bool isSignIn);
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
  // The cloud step when the player signed in before and the run is online, else the local file;
  // then the first scene.
  void LoadSaveThenOpenFirstScene();
  void OpenFirstScene();
  Routine StartUpWatchdog();
  bool StartMenuAd();
  void EndMenuAdWait();

  struct WalkProgress {
    int attempts = 0;         // entries asked in this walk
    unsigned generation = 0;  // which walk a deferred step belongs to
  };
  void AskInterstitial(int index);
  void AskRewarded(int index);
  void StartLevelEndInterstitial(float delay, AnalyticsHandler_Tessaly::Page page);
  Routine LevelEndInterstitial(float delay, Ref<GameObject> scene);

  StartUpStage stage_ = StartUpStage::Probing;
  RoutineId watchdog_;
  std::chrono::steady_clock::time_point deadline_;
  bool waitingOnMenuAd_ = false;
  WalkProgress interstitialWalk_, rewardedWalk_;
  ADS rewardedShow_ = ADS::NONE;  // the network playing a rewarded video now
  RoutineId levelEnd_;
  AdHistory interstitialHistory_, rewardedHistory_;
  std::string versionCheck_;
  std::chrono::steady_clock::time_point startedAt_;
};

}  // namespace Stompvale
