/*
 * Runs start-up as a chain of stages and gives the game one place to reach the services. A
 * connectivity answer leads to the remote documents, the version check, the menu ad's preparation
 * and "BaseScene"; offline it leads straight to EnterGame, which loads the save and opens the
 * first scene. Callbacks and the watchdog can both push the chain on, so the steps test stage_
 * first and a late or repeated answer changes nothing. The forwards in the second half do nothing
 * when their service has no instance.
 */
#include "services/plugin_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/native.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/web.h"
#include "profile/game_data_handler.h"
#include "profile/server_data_handler.h"
#include "services/admob_handler.h"
#include "services/bridge_manager.h"
#include "services/facebook_ads_handler.h"
#include "services/facebook_handler.h"
#include "services/google_play_games_handler.h"
#include "services/internet_handler.h"
#include "services/iron_source_handler.h"
#include "services/native_dialog_type.h"
#include "services/server_documents.h"
#include "services/store_links.h"
#include "services/tessaly_ad_handler.h"
#include "services/tessaly_lib_handler.h"
#include "services/track_installs_handler.h"
#include "services/vungle_ad_handler.h"

namespace Stompvale {
namespace {

// Rounded down to whole seconds, so 12:00:05.9 becomes 12:00:05, the same precision as the time
// StringToDateTime reads.
PluginManager::DateTime DeviceTime() {
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

bool Contains(const std::vector<int>& levels, int level) {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// A publisher's name as a query value: letters and digits as they are, the rest escaped, so the
// remote text can add nothing to the address.
std::string QueryText(std::string_view text) {
  std::string out;
  // The loop variable is unsigned because std::isalnum is undefined for negative values, which a
  // plain char may have for bytes from 0x80 up. "A&B C" becomes "A%26B%20C".
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
      out += char(c);
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

// The pointer leads into the loader's own document, so callers ask for it anew each time instead
// of keeping it. Null means no loader or no per-app document yet.
const BaseData* LoadedBaseData() {
  const ServerDataHandler* loader = ServerDataHandler::Instance;
  return loader && loader->BaseData ? &*loader->BaseData : nullptr;
}

}  // namespace

std::string PluginManager::PackageName() {
  return kAppPackageId;
}

std::string PluginManager::AppVersion() {
  return STOMPVALE_VERSION;
}

void PluginManager::OnCreate() {
  Instance = this;
  // The manager has to outlive the load of "BaseScene", whose menu ad handler calls back into
  // EnterGame through Instance.
  KeepAcrossLoads(Owner());
}

void PluginManager::OnDestroy() {
  // A newer manager may already have taken Instance over; its pointer must not be cleared by the
  // old one going away.
  if (Instance == this) Instance = nullptr;
}

void PluginManager::OnFrame() {
  lastShown += Time::Delta();
}

// ---- start-up ----

// The connectivity check first; every later wait on the network is bounded by the watchdog.
void PluginManager::OnStart() {
  // A steady clock, so a change to the device's time neither shortens nor stretches the start-up's
  // bound.
  startedAt_ = std::chrono::steady_clock::now();
  deadline_ = startedAt_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(kStartUpBound));
  // Started before the check, because an offline answer can come at once and run right through to
  // EnterGame, which stops this routine.
  watchdog_ = StartRoutine(StartUpWatchdog());
  if (!InternetHandler::Instance) {
    OnConnectivity(false);
    return;
  }
  // The answer may arrive after the manager is destroyed, so the callback holds a Ref and tests
  // it.
  const Ref<PluginManager> self(*this);
  InternetHandler::Instance->CheckInternetConnection([self](bool connected) {
    if (self) self->OnConnectivity(connected);
  });
}

void PluginManager::OnConnectivity(bool connected) {
  if (stage_ != StartUpStage::Probing) return;  // the watchdog went on without it
  // Set before HitServer starts, which reads it to choose between the server's time and the
  // device's. Both branches below then leave the Probing stage, so a second answer is dropped by
  // the test above.
  isInternetAvailable = connected;
  StartRoutine(HitServer());
  if (connected) {
    RequestingServerData();
  } else {
    EnterGame();
  }
}

// On the wall clock: the network's time is the world's, however fast a headless run's frames go.
Routine PluginManager::StartUpWatchdog() {
  // Each pass waits for the deadline and then pushes on whichever stage is stuck. In any other
  // stage it does nothing and ends.
  for (;;) {
    co_await WaitUntil([this] { return std::chrono::steady_clock::now() >= deadline_; });
    if (stage_ == StartUpStage::Probing) {
      Log::Warn("Start-up: no connectivity answer in {} s; going on offline", kStartUpBound);
      OnConnectivity(false);
    } else if (stage_ == StartUpStage::Loading) {
      Log::Warn("Start-up: the remote documents took over {} s; going on with the packed copies",
                kStartUpBound);
      if (ServerDataHandler::Instance) {
        ServerDataHandler::Instance->FinishWithPackedCopies();
      } else {
        OnServerDataLoaded();
      }
    } else if (stage_ == StartUpStage::Continuing && waitingOnMenuAd_) {
      Log::Warn("Start-up: no menu ad within the start-up's bound; going on without it");
      LoadNextScene();
    }
    // The documents' late copies may have started the menu ad: the bound is spent, so it has
    // until the next frame.
    if (stage_ != StartUpStage::Continuing || !waitingOnMenuAd_) co_return;
  }
}

void PluginManager::RequestingServerData() {
  // Comes before either path below, since OnServerDataLoaded ignores a call in any stage but
  // Loading.
  stage_ = StartUpStage::Loading;
  if (!ServerDataHandler::Instance) {
    OnServerDataLoaded();
    return;
  }
  ServerDataHandler::Instance->StartLoading();
}

void PluginManager::OnServerDataLoaded() {
  // Drops a second report, such as a download that ends after the watchdog has already settled for
  // the packed copies.
  if (stage_ != StartUpStage::Loading) return;
  // Starts the count that OnFrame adds to at the configured delay instead of zero: with a delay of
  // 30 it stands at 30 now and at 31 once frames worth 1 have passed.
  if (const BaseData* config = LoadedBaseData()) lastShown = config->AdsDelay.AdToAdDelay;
  CheckGameUpdatedVersion();
}

// The version the store has for this device's kind against ours, exactly as the texts stand; a
// device of another kind, or a document that names no version, is not checked.
void PluginManager::CheckGameUpdatedVersion() {
  const BaseData* config = LoadedBaseData();
  const TessalyLibHandler_Tessaly* bridge = TessalyLibHandler_Tessaly::Instance;
  if (!config || !bridge) {
    versionCheck_ = "skipped (no per-app document)";
    ContinueToGame();
    return;
  }
  const std::string architecture = bridge->GetArchitecture();
  // Points at the matching text in the document, or is null for any architecture other than these
  // two exact names. Null and an empty text are told apart below only for the note in
  // versionCheck_; both let the game go on.
  const std::string* expected = architecture == "ARM"   ? &config->version.armv7
                                : architecture == "X86" ? &config->version.x86
                                                        : nullptr;
  if (!expected) {
    versionCheck_ = "skipped (architecture " + architecture + ")";
  } else if (expected->empty()) {
    // Tests for equality, not for newer or older: "1.4" against "1.4.0" counts as different and
    // offers the update.
    versionCheck_ = "skipped (no version on the server)";
  } else if (*expected == AppVersion()) {
    versionCheck_ = "same";
  } else {
    versionCheck_ = "update offered (" + *expected + " for " + AppVersion() + ")";
    ShowUpdateVersionDailog();
    return;
  }
  ContinueToGame();
}

void PluginManager::ShowUpdateVersionDailog() {
  if (!TessalyLibHandler_Tessaly::Instance) {
    ContinueToGame();
    return;
  }
  // Set before the dialog opens, so that even an immediate answer finds the stage
  // OnUpdateVersionCancel asks for.
  stage_ = StartUpStage::UpdateDialog;
  StopRoutine(watchdog_);  // the player's answer takes what time it takes
  TessalyLibHandler_Tessaly::Instance->ShowAlertDialog(
      "Please Update The Game To Latest Version!!!", "Update", "Cancel",
      NativeDialogType::UPDATEPOPUP);
}

void PluginManager::OnUpdateVersionCancel() {
  // The stage test lets one cancel through; ContinueToGame leaves UpdateDialog, so a repeated one
  // has no effect.
  if (stage_ == StartUpStage::UpdateDialog) ContinueToGame();
}

// The start-up menu ad is prepared here and shown in "BaseScene"; its wait is bounded like the
// others, counted afresh when the player spent the first bound on the update dialog.
void PluginManager::ContinueToGame() {
  // These stages lie at or beyond this step; coming back from them would prepare the ad and load
  // the scene twice.
  if (stage_ == StartUpStage::Continuing || stage_ == StartUpStage::CloudSave ||
      stage_ == StartUpStage::Entered)
    return;
  // Read before stage_ is overwritten on the next line, as the stage is the only sign that the
  // dialog stopped the watchdog.
  const bool watchdogStopped = stage_ == StartUpStage::UpdateDialog;
  stage_ = StartUpStage::Continuing;
  // Set before StartMenuAd, because an ad that reports back at once goes through EndMenuAdWait,
  // which ignores it unless this is true.
  waitingOnMenuAd_ = true;
  if (watchdogStopped) {
    deadline_ = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(kStartUpBound));
    watchdog_ = StartRoutine(StartUpWatchdog());
  }
  // On true, the next step comes from OnTessalyAdLoaded, OnAdmobInitialized or the watchdog,
  // whichever is first.
  if (!StartMenuAd()) LoadNextScene();
}

// False when there is no menu ad to wait for.
bool PluginManager::StartMenuAd() {
  // Only the first entry of the list is prepared: {ADMOB, TESSALY} starts the ad network and
  // leaves the house picture alone. MenuAdHandler_Tessaly walks the rest of the list later, in the
  // scene.
  const BaseData* config = LoadedBaseData();
  if (!config || config->MenuAds.empty()) return false;
  if (config->MenuAds[0] == ADS::TESSALY) {
    TessalyAdHandler_Tessaly* house = TessalyAdHandler_Tessaly::Instance;
    if (!house) return false;
    house->StartRoutine(house->Initialize());
    return true;
  }
  if (config->MenuAds[0] == ADS::ADMOB) {
    AdmobHandler_Tessaly* admob = AdmobHandler_Tessaly::Instance;
    if (!admob) return false;
    admob->Initialize();
    admob->RequestInterstitial(AdmobHandler_Tessaly::RequestPage::Menu_Page);
    return true;
  }
  return false;
}

void PluginManager::OnTessalyAdLoaded() {
  EndMenuAdWait();
}

void PluginManager::OnAdmobInitialized() {
  // Ends the wait without asking whether the interstitial is ready; the menu ad handler asks that
  // when its turn comes.
  EndMenuAdWait();
}

// Only while start-up waits for it: a late answer after the watchdog went on changes nothing.
void PluginManager::EndMenuAdWait() {
  if (waitingOnMenuAd_ && stage_ == StartUpStage::Continuing) LoadNextScene();
}

void PluginManager::LoadNextScene() {
  // Cleared first, so an initialisation started by OnDataLoaded that reports back to
  // OnAdmobInitialized finds the wait over and does not load the scene again.
  waitingOnMenuAd_ = false;
  if (isInternetAvailable) OnDataLoaded();
  // The stage stays Continuing while the scene's menu ad handler decides when to call EnterGame.
  // If the scene cannot load, no handler will make that call, so it is made here.
  if (!Scenes::Load("BaseScene")) EnterGame();
}

void PluginManager::OnDataLoaded() {
  if (IronSourceHandler::Instance) IronSourceHandler::Instance->Initialize();
  if (VungleAdHandler_Tessaly::Instance) VungleAdHandler_Tessaly::Instance->Initialize();
  if (FacebookHandler_Tessaly::Instance) {
    // This initialisation is handed to the main thread's queue, and the handler may be gone when
    // its turn comes, hence the Ref.
    const Ref<FacebookHandler_Tessaly> social(*FacebookHandler_Tessaly::Instance);
    MainThread::Call([social] {
      if (social) social->Initialize();
    });
  }
  if (FacebookAdsHandler::Instance) FacebookAdsHandler::Instance->Initialize();
  if (TrackInstallsHandler::Instance) TrackInstallsHandler::Instance->Initialize();
  const BaseData* config = LoadedBaseData();
  // Covers the case where the house ad came first but the network is still needed for
  // interstitials, as with MenuAds {TESSALY} and ADMOB among InterstitialAds. When ADMOB leads the
  // menu list, StartMenuAd has already initialised it.
  if (config && !config->MenuAds.empty() && config->MenuAds[0] == ADS::TESSALY &&
      std::ranges::find(config->InterstitialAds, ADS::ADMOB) != config->InterstitialAds.end() &&
      AdmobHandler_Tessaly::Instance)
    AdmobHandler_Tessaly::Instance->Initialize();
}

void PluginManager::EnterGame() {
  // Several paths end here: offline start, a failed scene load, and the menu ad handler. The first
  // to arrive wins, so the save is loaded and the first scene opened once.
  if (stage_ == StartUpStage::CloudSave || stage_ == StartUpStage::Entered) return;
  StopRoutine(watchdog_);
  Log::Info("Start-up: {} after {} ms", isInternetAvailable ? "online" : "offline",
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  startedAt_)
                .count());
  LoadSaveThenOpenFirstScene();
}

// The cloud step needs a sign-in the player has made before: it never asks at start-up.
void PluginManager::LoadSaveThenOpenFirstScene() {
  GooglePlayGamesHandler* games = GooglePlayGamesHandler::Instance;
  if (isInternetAvailable && games && GooglePlayGamesHandler::SignedInBefore()) {
    // Set before the cloud step starts: if its callback ran at once, setting this afterwards would
    // overwrite the Entered stage from OpenFirstScene.
    stage_ = StartUpStage::CloudSave;
    const Ref<PluginManager> self(*this);
    games->StartCloudStep([self] {
      if (self) self->OpenFirstScene();
    });
    return;
  }
  // Reached when offline, without the games service, or when the player has never signed in. The
  // save is loaded before the first scene opens, so that scene can count on it.
  if (GameDataHandler::Instance) GameDataHandler::Instance->NoInternetLoadGameData();
  OpenFirstScene();
}

void PluginManager::OpenFirstScene() {
  stage_ = StartUpStage::Entered;
  // A callback, when set, takes the place of NextScene; the two are never both used. With neither,
  // the stage still becomes Entered but no scene is loaded.
  if (openFirstScene) {
    openFirstScene();
  } else if (!NextScene.empty()) {
    Scenes::Load(NextScene);
  }
}

// ---- server time ----

PluginManager::DateTime PluginManager::CurrentDateTime() const {
  return currentDateTime + std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::steady_clock::now() - startedAt_);
}

Routine PluginManager::HitServer() {
  // Offline, or with no address to ask, the device's time is taken without any wait.
  if (!isInternetAvailable || DateTimeURL.empty()) {
    currentDateTime = DeviceTime();
    co_return;
  }
  const WebResponse answer = co_await Web::GetText(DateTimeURL);
  // Empty both when the request failed and when its text is not a time. The two warnings below
  // tell these cases apart, and either way the device's time is used.
  const std::optional<DateTime> server = answer.ok ? StringToDateTime(answer.text) : std::nullopt;
  if (!server && answer.ok) {
    Log::Warn("Server time not used (\"{}\" is not a time); the device's time instead",
              answer.text.substr(0, 40));
  } else if (!server) {
    Log::Warn("Server time not used ({}); the device's time instead", answer.error);
  }
  currentDateTime = server.value_or(DeviceTime());
}

std::optional<PluginManager::DateTime> PluginManager::StringToDateTime(
    const std::string& dateType) {
  // Six decimal fields: day-month-year#hour:minute:second.
  int field[6] = {};
  const char* at = dateType.data();
  const char* end = at + dateType.size();
  // The separator expected after field i. The sixth entry is only a filler, since the check stops
  // at i < 5.
  constexpr char kAfter[] = {'-', '-', '#', ':', ':', '\0'};
  for (int i = 0; i < 6; ++i) {
    // std::from_chars skips no spaces and reports an overflow as an error, so " 8" or a number too
    // large for an int refuses the whole text. Leading zeros are optional: "8:5" reads like
    // "08:05".
    const auto [next, error] = std::from_chars(at, end, field[i]);
    if (error != std::errc() || next == at) return std::nullopt;
    at = next;
    if (i < 5) {
      if (at == end || *at != kAfter[i]) return std::nullopt;
      ++at;
    }
  }
  // A line break or spaces at the end are accepted, as a text answer may well close with one;
  // anything else after the seconds is refused.
  while (at != end && (*at == '\n' || *at == '\r' || *at == ' '))
    ++at;
  if (at != end) return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{year(field[2]), month(unsigned(field[1])), day(unsigned(field[0]))};
  // Calendar rules come from ok(), which refuses day 31 of month 2. The lower bounds are needed
  // because from_chars accepts a minus sign, so an hour of -5 would parse. A second of 60 is
  // refused.
  if (!date.ok() || field[3] < 0 || field[3] > 23 || field[4] < 0 || field[4] > 59 ||
      field[5] < 0 || field[5] > 59)
    return std::nullopt;
  return sys_days(date) + hours(field[3]) + minutes(field[4]) + seconds(field[5]);
}

void PluginManager::CreateDefaultServerJSON() {
  // Writes the built-in documents to the log in their encoded form and changes no state.
  const ServerDocuments defaults = DefaultServerDocuments();
  Log::Info("CommonData: {}", EncodeCommonData(defaults.CommonData));
  Log::Info("BaseData: {}", EncodeBaseData(defaults.BaseData));
}

// ---- forwards ----

void PluginManager::ShowToast(const std::string& msg) {
  // Without a bridge, this and the two loading calls do nothing, so callers need no check of their
  // own.
  if (TessalyLibHandler_Tessaly::Instance) TessalyLibHandler_Tessaly::Instance->ShowToast(msg);
}

void PluginManager::ShowLoading() {
  if (TessalyLibHandler_Tessaly::Instance) TessalyLibHandler_Tessaly::Instance->ShowLoading();
}

void PluginManager::DismissLoading() {
  if (TessalyLibHandler_Tessaly::Instance) TessalyLibHandler_Tessaly::Instance->DismissLoading();
}

void PluginManager::RateUS() {
  OpenStorePage(PackageName());
}

void PluginManager::MoreGames() {
  const ServerDataHandler* loader = ServerDataHandler::Instance;
  if (!loader || !loader->CommonData) return;
  const std::string& target = loader->CommonData->MoreGames;
  // A dot marks the setting as a package id, which has a store page of its own. Text without one
  // is searched for as a publisher's name, escaped first: "Two Words" is sent as "Two%20Words".
  if (target.find('.') != std::string::npos) {
    OpenStorePage(target);
    return;
  }
  if (target.empty()) return;
  OpenUrl("market://search?q=pub:" + QueryText(target));
}

void PluginManager::ShowPromoPage(const std::string& msg, const std::string& yesButtonName,
                                  const std::string& noButtonName) {
  if (TessalyLibHandler_Tessaly::Instance)
    TessalyLibHandler_Tessaly::Instance->ShowAlertPromoCode(msg, yesButtonName, noButtonName);
}

void PluginManager::OnPromoCodeSuccess(int /*gift*/) {
  ShowToast("Promo Code Applied Successfully..!");
}

void PluginManager::OpenUrl(const std::string& address) {
  NativeLibrary::OpenUrl(address);
}

// The word `enum` is needed because inside the class this method's name hides the enumeration of
// the same name.
void PluginManager::NativeShare(enum NativeShare share) {
  if (TessalyLibHandler_Tessaly::Instance)
    TessalyLibHandler_Tessaly::Instance->NativeSharing(share);
}

// ---- analytics ----

void PluginManager::SetReachedPage(AnalyticsHandler_Tessaly::Page page) {
  if (AnalyticsHandler_Tessaly::Instance) AnalyticsHandler_Tessaly::Instance->SetReachedPage(page);
}

void PluginManager::SetReachedPage(AnalyticsHandler_Tessaly::Page page, int levelNo) {
  if (AnalyticsHandler_Tessaly::Instance)
    AnalyticsHandler_Tessaly::Instance->SetReachedPage(page, levelNo);
}

void PluginManager::SetReachedPage(std::string_view page) {
  if (AnalyticsHandler_Tessaly::Instance) AnalyticsHandler_Tessaly::Instance->SetReachedPage(page);
}

void PluginManager::SetReachedPage(std::string_view page, int levelNo) {
  if (AnalyticsHandler_Tessaly::Instance)
    AnalyticsHandler_Tessaly::Instance->SetReachedPage(page, levelNo);
}

// ---- games service and social login ----

void PluginManager::ShowAcheivments() {
  // Goes through SignIn with the wanted page as its argument, instead of opening the page from
  // here.
  if (GooglePlayGamesHandler::Instance)
    GooglePlayGamesHandler::Instance->SignIn(GooglePlayGamesHandler::ACHEIVMENTS);
}

void PluginManager::ShowLeaderboard() {
  if (GooglePlayGamesHandler::Instance)
    GooglePlayGamesHandler::Instance->SignIn(GooglePlayGamesHandler::LEADERBOARD);
}

void PluginManager::GoogleSignIn() {
  GooglePlayGamesHandler* games = GooglePlayGamesHandler::Instance;
  if (!games) return;
  // Works as a toggle: a signed-in player is signed out, anyone else is signed in with no page to
  // follow. GoogleSignInOnStart has no such branch and never signs out.
  if (games->isSignIn) {
    games->Logout();
    return;
  }
  games->SignIn(GooglePlayGamesHandler::NONE);
}

void PluginManager::GoogleSignInOnStart() {
  if (GooglePlayGamesHandler::Instance)
    GooglePlayGamesHandler::Instance->SignIn(GooglePlayGamesHandler::NONE);
}

void PluginManager::UnlockAchievment(const std::string& id) {
  // Unlocking is sent as progress of 100, that is, complete.
  if (GooglePlayGamesHandler::Instance) GooglePlayGamesHandler::Instance->ReportProgress(id, 100);
}

void PluginManager::PushScoreToLeaderboard(const std::string& id, int64_t score) {
  if (GooglePlayGamesHandler::Instance) GooglePlayGamesHandler::Instance->ReportScore(id, score);
}

void PluginManager::OnSignIn(bool isSignIn) {
  // Signing in and signing out reach the same bridge event, which gets the flag as passed; it
  // cannot tell which of the two methods was called.
  if (BridgeManager_Tessaly::Instance) BridgeManager_Tessaly::Instance->OnSignInEvent(isSignIn);
}

void PluginManager::OnSignOut(bool isSignIn) {
  if (BridgeManager_Tessaly::Instance) BridgeManager_Tessaly::Instance->OnSignInEvent(isSignIn);
}

void PluginManager::FacebookLogin(FacebookHandler_Tessaly::SignIn signInType) {
  if (FacebookHandler_Tessaly::Instance) FacebookHandler_Tessaly::Instance->Login(signInType);
}

// ---- prompts ----

void PluginManager::ShowRatePopUp(int levelNumber) {
  const BaseData* config = LoadedBaseData();
  const GameDataHandler* data = GameDataHandler::Instance;
  // Without a loaded save there is no telling whether the player has rated, so nothing is asked.
  // With levels {3, 8}, level 8 asks an unrated player and level 5 does not. The version without a
  // level skips the switch, the list and the rated test.
  if (!config || !config->RatePopUp.isEnabled ||
      !Contains(config->RatePopUp.levelNumbers, levelNumber) || !data || !data->GameData ||
      data->GameData->isRated)
    return;
  ShowRatePopUp();
}

void PluginManager::ShowRatePopUp() {
  if (!LoadedBaseData() || !TessalyLibHandler_Tessaly::Instance) return;
  TessalyLibHandler_Tessaly::Instance->ShowAlertDialog("Please Rate this game", "Rate US", "Cancel",
                                                       NativeDialogType::RATEPOPUP);
}

void PluginManager::ShowSharePopUp(int levelNumber) {
  const BaseData* config = LoadedBaseData();
  // The level list is the only condition here; an empty list turns the prompt off after levels.
  if (config && Contains(config->SharePopUp.levelNumbers, levelNumber)) ShowSharePopUp();
}

void PluginManager::ShowSharePopUp() {
  const BaseData* config = LoadedBaseData();
  if (!config || !TessalyLibHandler_Tessaly::Instance) return;
  TessalyLibHandler_Tessaly::Instance->ShowAlertDialog(
      PromptText(config->SharePopUp.message), "Share", "Cancel", NativeDialogType::SHAREPOPUP);
}

const char* RewardTypeName(RewardType_Tessaly type) {
  // There is no default label, so a compiler's switch warning can point out an enumerator added
  // later. "?" is left for a number outside the set.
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

// Declared in native_share.h but defined here; a value outside the enumerators gives "?" instead
// of a null pointer.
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
