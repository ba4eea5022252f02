// PluginManager's ad mediation: the walks over the configured networks, the shows, and the
// reports of the shown videos. Only the main thread runs any of it.

#include <fmt/format.h>

#include "platform/ad_networks.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "profile/game_data_handler.h"
#include "profile/server_data_handler.h"
#include "services/admob_handler.h"
#include "services/app_lovin_ads_handler.h"
#include "services/bridge_manager.h"
#include "services/facebook_ads_handler.h"
#include "services/iron_source_handler.h"
#include "services/plugin_manager.h"
#include "services/quenby_ads_handler.h"
#include "services/vungle_ad_handler.h"

namespace Stompvale {
namespace {

// Points into the loader's own document, so callers fetch it anew for each use. Null until that
// document is loaded; requests then do nothing and a walk sees an empty list.
const BaseData* Config() {
  const ServerDataHandler* loader = ServerDataHandler::Instance;
  return loader && loader->BaseData ? &*loader->BaseData : nullptr;
}

bool IsNetwork(ADS state) {
  return state != ADS::NONE && state != ADS::LOADING && state != ADS::NEWREQUEST;
}

// False while a network is being asked (LOADING) and while one holds a ready ad, so a running walk
// is not restarted and a ready ad is not thrown away.
bool MayRequest(ADS state) {
  return state == ADS::NONE || state == ADS::NEWREQUEST;
}

// One kind's walk: its list and mode from the configuration, its state fields on the manager.
struct Walk {
  // A Walk is a short-lived view, built anew by each method that needs one. The three int
  // references write straight into the manager's fields, so Rotate and Next take lasting effect
  // even on a temporary; the list is borrowed from the configuration.
  ADSHOWINGTYPE mode;
  int rotating;  // B, at most the list's length
  const std::vector<ADS>& list;
  int& index;
  int& count;
  int& preference;

  int Size() const { return int(list.size()); }

  // Picks the start of a new walk, one past the entry stored in preference; the initial -1 gives
  // entry 0. In backup mode the start stays inside the rotating group: with rotating 2 of 4
  // entries, a walk that ended on entry 3 moves to 4, which is past the group, so the next starts
  // at 0.
  int Rotate() {
    ++preference;
    if (mode == ADSHOWINGTYPE::BACKUP_ROTATIONAL) {
      count = 1;
      if (preference >= rotating) preference = 0;
    }
    // Covers the other modes and a list that is now shorter than the stored preference. An empty
    // list gives 0, which the Ask methods then reject as out of range.
    if (preference >= Size()) preference = 0;
    return preference;
  }

  // The entry after the one asked last: inside the rotating group until each of its entries was
  // tried, then the backups behind it.
  int Next() {
    // Backup mode with 4 entries, rotating 2 and a start at 1 (count 1): next is 2 with count
    // below 2, so it wraps to 0 and count becomes 2; then count equals rotating, so it jumps to 2;
    // then plainly 3. The order is 1, 0, 2, 3, and a start at 0 gives 0, 1, 2, 3.
    int next = index + 1;
    if (mode == ADSHOWINGTYPE::BACKUP_ROTATIONAL) {
      if (next == rotating && count < rotating) {
        next = 0;
      } else if (count == rotating) {
        next = rotating;
      }
      count = count == Size() ? 1 : count + 1;
    }
    if (next >= Size()) next = 0;
    // Storing the entry here as well makes the next Rotate continue behind it.
    preference = next;
    index = next;
    return next;
  }
};

// Needs static storage because Walk keeps a reference to its list; a temporary empty vector would
// leave that reference dangling.
const std::vector<ADS> kNoNetworks;

Walk InterstitialWalk(PluginManager& p) {
  const BaseData* config = Config();
  const std::vector<ADS>& list = config ? config->InterstitialAds : kNoNetworks;
  // The configured group size may be negative or exceed the list; clamping keeps the jump to the
  // backups within the list's length.
  const int rotating =
      config ? std::clamp(config->BackupRotationalInterstitialAdsCount, 0, int(list.size())) : 0;
  return {config ? config->InterstitialAdsShowingType : ADSHOWINGTYPE::NORMAL,
          rotating,
          list,
          p.RequestInterstitialIndex,
          p.BackupRotationalInterstitialAdsCountInGame,
          PluginManager::RotationInterstitialAdsPreference};
}

Walk RewardedWalk(PluginManager& p) {
  const BaseData* config = Config();
  const std::vector<ADS>& list = config ? config->RewardVideoAds : kNoNetworks;
  const int rotating =
      config ? std::clamp(config->BackupRotationalRewardedAdsCount, 0, int(list.size())) : 0;
  return {config ? config->RewardedAdsShowingType : ADSHOWINGTYPE::NORMAL,
          rotating,
          list,
          p.RewardedVideoAdIndex,
          p.BackupRotationalRewardedAdsCountInGame,
          PluginManager::RotationRewardedAdsPreference};
}

// The first object of the scene that is active now: gone once that scene is left.
Ref<GameObject> ActiveSceneMark() {
  Engine* engine = Engine::Current();
  // An empty mark reads the same as a scene that was left, so a level-end interstitial started
  // without a scene object is not shown.
  if (!engine || engine->ActiveScene().Roots().empty()) return {};
  return Ref<GameObject>(*engine->ActiveScene().Roots().front());
}

}  // namespace

const char* PluginManager::AdsName(ADS source) {
  switch (source) {
    case ADS::TESSALY:
      return "TESSALY";
    case ADS::QUENBY:
      return "QUENBY";
    case ADS::ADMOB:
      return "ADMOB";
    case ADS::VUNGLE:
      return "VUNGLE";
    case ADS::IRONSOURCE:
      return "IRONSOURCE";
    case ADS::FACEBOOK:
      return "FACEBOOK";
    case ADS::APPLOVIN:
      return "APPLOVIN";
    case ADS::NONE:
      return "NONE";
    case ADS::LOADING:
      return "LOADING";
    case ADS::NEWREQUEST:
      return "NEWREQUEST";
  }
  // Reached by a value outside the enumeration, for instance a number cast to ADS.
  return "?";
}

AdNetworkAdapter* PluginManager::Adapter(ADS source) {
  switch (source) {
    case ADS::QUENBY:
      return QuenbyAdsHandler_Tessaly::Instance;
    case ADS::ADMOB:
      return AdmobHandler_Tessaly::Instance;
    case ADS::VUNGLE:
      return VungleAdHandler_Tessaly::Instance;
    case ADS::IRONSOURCE:
      return IronSourceHandler::Instance;
    case ADS::FACEBOOK:
      return FacebookAdsHandler::Instance;
    case ADS::APPLOVIN:
      return AppLovinAdsHandler::Instance;
    // TESSALY has no adapter here, so a walk that meets it in a list logs the entry and moves on.
    case ADS::TESSALY:
    case ADS::NONE:
    case ADS::LOADING:
    case ADS::NEWREQUEST:
      break;
  }
  return nullptr;
}

// ---- interstitials ----

void PluginManager::RequestInterstitial() {
  const BaseData* config = Config();
  if (!config) return;
  if (config->InterstitialAdsShowingType == ADSHOWINGTYPE::NORMAL) {
    RequestInterstitial(0);
  } else {
    RequestRotationInterstitialAd();
  }
}

void PluginManager::RequestRotationInterstitialAd() {
  // Checked before Rotate, although RequestInterstitial checks again: Rotate moves the shared
  // preference, and a refused request would otherwise skip an entry.
  if (!MayRequest(LoadedAd)) return;
  RequestInterstitial(InterstitialWalk(*this).Rotate());
}

void PluginManager::RequestInterstitial(int index) {
  if (!MayRequest(LoadedAd)) return;  // a network is being asked or has an ad ready
  interstitialWalk_.attempts = 0;
  // A new walk may begin while a step of the previous one is still queued, since NEWREQUEST allows
  // a request. The new number makes that queued step do nothing.
  ++interstitialWalk_.generation;
  AskInterstitial(index);
}

void PluginManager::AskInterstitial(int index) {
  const Walk walk = InterstitialWalk(*this);
  LoadedAd = ADS::LOADING;
  if (index < 0 || index >= walk.Size()) {
    LoadedAd = ADS::NONE;
    return;
  }
  RequestInterstitialIndex = index;
  ++interstitialWalk_.attempts;
  const ADS source = walk.list[size_t(index)];
  ++interstitialHistory_.requests;
  interstitialHistory_.lastEntry = index;
  interstitialHistory_.lastRequest = fmt::format("{} (entry {})", AdsName(source), index);
  AdNetworkAdapter* adapter = Adapter(source);
  // The entry has already been counted as an attempt, so a list made up wholly of such entries
  // still ends the walk.
  if (!adapter) {
    Log::Info("Ads: interstitial entry {} names no network ({})", index, int(source));
    RequestNextInterstitial();
    return;
  }
  // Comes last because the adapter may answer inside this call; InterstitialAnswered then finds
  // LOADING and the right index.
  adapter->RequestInterstitial();
}

// The next entry is asked in a later frame, so a network that answers at once never makes the
// walk call itself. After every entry was asked once the walk ends where it is: the next
// rotation starts after the entry asked last.
void PluginManager::RequestNextInterstitial() {
  Walk walk = InterstitialWalk(*this);
  LoadedAd = ADS::NEWREQUEST;
  // With 3 entries, the third failure arrives with attempts at 3 and ends the walk in NONE, from
  // which a new request is allowed.
  if (interstitialWalk_.attempts >= walk.Size()) {
    Log::Info("Ads: no network had an interstitial");
    LoadedAd = ADS::NONE;
    return;
  }
  const int next = walk.Next();
  const Ref<PluginManager> self(*this);
  const unsigned generation = interstitialWalk_.generation;
  MainThread::Call([self, generation, next] {
    // By the time this runs the manager may be gone, a newer walk may have started, or another
    // network may have reported a ready ad. In each case the queued step must not ask again.
    if (self && self->interstitialWalk_.generation == generation &&
        self->LoadedAd == ADS::NEWREQUEST)
      self->AskInterstitial(next);
  });
}

// A failure counts only from the network the walk is waiting for; a ready ad from any network
// is taken while none is.
void PluginManager::InterstitialAnswered(ADS source, bool ready) {
  if (ready) {
    // The first ready ad is kept; a later one does not replace it. Taking it also leaves LOADING
    // or NEWREQUEST, which stops the walk.
    if (!IsNetwork(LoadedAd)) LoadedAd = source;
    return;
  }
  const Walk walk = InterstitialWalk(*this);
  // The index is checked against the list as it is now, because the Walk is rebuilt from the
  // configuration for every answer.
  if (LoadedAd == ADS::LOADING && RequestInterstitialIndex < walk.Size() &&
      walk.list[size_t(RequestInterstitialIndex)] == source)
    RequestNextInterstitial();
}

void PluginManager::ShowInterstialAd() {
  if (!isInternetAvailable || !GameDataHandler::Instance) return;
  if (AdNetworks::IsShowing()) {
    Log::Info("Ads: an ad is up already; no interstitial over it");
    return;
  }
  AdNetworkAdapter* adapter = Adapter(LoadedAd);
  bool shown = false;
  if (LoadedAd == ADS::VUNGLE && VungleAdHandler_Tessaly::Instance) {
    shown = VungleAdHandler_Tessaly::Instance->PlaySkippable();
  } else if (adapter && adapter->IsInterstitialReady()) {
    shown = adapter->ShowInterstitial();
  }
  interstitialHistory_.lastShow =
      fmt::format("{} {}", AdsName(LoadedAd), shown ? "shown" : "nothing shown");
  // An outstanding request stays LOADING so its answer still counts. Other states return to NONE,
  // whether or not anything was shown, which permits the next request and also cancels a queued
  // step.
  if (LoadedAd != ADS::LOADING) LoadedAd = ADS::NONE;
}

void PluginManager::OnInterstitialClosed(ADS source) {
  interstitialHistory_.lastShow = fmt::format("{} closed", AdsName(source));
}

// ---- level-end interstitials ----

void PluginManager::ShowLevelCompletedInterstitialAd() {
  StartLevelEndInterstitial(Config() ? Config()->AdsDelay.LevelCompletedDelay : 0,
                            AnalyticsHandler_Tessaly::Level_Completed);
}

void PluginManager::ShowLevelFailedInterstitialAd() {
  StartLevelEndInterstitial(Config() ? Config()->AdsDelay.LevelFailedDelay : 0,
                            AnalyticsHandler_Tessaly::Level_Failed);
}

void PluginManager::ShowPauseToHomeInterstitalAd() {
  StartLevelEndInterstitial(Config() ? Config()->AdsDelay.LevelCompletedDelay : 0,
                            AnalyticsHandler_Tessaly::Pause_To_Home);
}

void PluginManager::StartLevelEndInterstitial(float delay, AnalyticsHandler_Tessaly::Page page) {
  // Replaces a level-end interstitial still waiting out its delay, so two cannot follow each
  // other.
  StopRoutine(levelEnd_);
  // The scene is marked now, before the delay, so the routine can tell later whether this same
  // scene is still there. Offline no routine starts, yet the page is still reported.
  if (isInternetAvailable) levelEnd_ = StartRoutine(LevelEndInterstitial(delay, ActiveSceneMark()));
  SetReachedPage(page);
}

bool PluginManager::LevelEndInterstitialPending() const {
  return levelEnd_ != RoutineId{};
}

Routine PluginManager::LevelEndInterstitial(float delay, Ref<GameObject> scene) {
  co_await WaitSeconds(delay);
  // Cleared before the scene check, so the wait no longer counts as pending whichever way the
  // routine ends.
  levelEnd_ = {};
  if (!scene) {
    Log::Info("Ads: the level's scene was left; its interstitial is not shown");
    co_return;
  }
  ShowInterstialAd();
}

// ---- rewarded videos ----

void PluginManager::RequestRewardedVideoAd() {
  Log::Info("Ads: rewarded video requested");
  const BaseData* config = Config();
  if (!config) return;
  if (config->RewardedAdsShowingType == ADSHOWINGTYPE::NORMAL) {
    RequestRewardedVideoAd(0);
  } else {
    RequestRotationRewardedAd();
  }
}

void PluginManager::RequestRotationRewardedAd() {
  // Unlike interstitials, rewarded requests also need a connection; testing it before Rotate keeps
  // offline calls from advancing the rotation.
  if (!isInternetAvailable || !MayRequest(LoadedRewardedAd)) return;
  RequestRewardedVideoAd(RewardedWalk(*this).Rotate());
}

void PluginManager::RequestRewardedVideoAd(int index) {
  if (!isInternetAvailable || !MayRequest(LoadedRewardedAd)) return;
  rewardedWalk_.attempts = 0;
  ++rewardedWalk_.generation;
  AskRewarded(index);
}

void PluginManager::AskRewarded(int index) {
  const Walk walk = RewardedWalk(*this);
  LoadedRewardedAd = ADS::LOADING;
  if (index < 0 || index >= walk.Size()) {
    LoadedRewardedAd = ADS::NONE;
    return;
  }
  RewardedVideoAdIndex = index;
  ++rewardedWalk_.attempts;
  const ADS source = walk.list[size_t(index)];
  ++rewardedHistory_.requests;
  rewardedHistory_.lastEntry = index;
  rewardedHistory_.lastRequest = fmt::format("{} (entry {})", AdsName(source), index);
  AdNetworkAdapter* adapter = Adapter(source);
  if (!adapter) {
    Log::Info("Ads: rewarded entry {} names no network ({})", index, int(source));
    RequestNextRewardedVideoAd();
    return;
  }
  adapter->RequestRewardedVideo();
}

void PluginManager::RequestNextRewardedVideoAd() {
  Walk walk = RewardedWalk(*this);
  LoadedRewardedAd = ADS::NEWREQUEST;
  if (rewardedWalk_.attempts >= walk.Size()) {
    Log::Info("Ads: no network had a rewarded video");
    LoadedRewardedAd = ADS::NONE;
    return;
  }
  const int next = walk.Next();
  const Ref<PluginManager> self(*this);
  const unsigned generation = rewardedWalk_.generation;
  MainThread::Call([self, generation, next] {
    // The same three guards as for interstitials: manager alive, same walk, and no ready video
    // taken in the meantime.
    if (self && self->rewardedWalk_.generation == generation &&
        self->LoadedRewardedAd == ADS::NEWREQUEST)
      self->AskRewarded(next);
  });
}

void PluginManager::RewardedAnswered(ADS source, bool ready) {
  if (ready) {
    // LoadedRewardedAd is NONE during a show, so a network may report its next video ready while
    // one is still playing.
    if (!IsNetwork(LoadedRewardedAd)) LoadedRewardedAd = source;
    return;
  }
  const Walk walk = RewardedWalk(*this);
  if (LoadedRewardedAd == ADS::LOADING && RewardedVideoAdIndex < walk.Size() &&
      walk.list[size_t(RewardedVideoAdIndex)] == source)
    RequestNextRewardedVideoAd();
}

void PluginManager::ShowRewardedVideoAd(RewardType_Tessaly placement) {
  Log::Info("Ads: rewarded video for {} asked for", RewardTypeName(placement));
  if (!isInternetAvailable) {
    ShowToast("Network Not Available");
    return;
  }
  // Null while no network has a video ready, since NONE, LOADING and NEWREQUEST have no adapter;
  // the player then gets the toast below.
  AdNetworkAdapter* adapter = Adapter(LoadedRewardedAd);
  if (!adapter || rewardedShow_ != ADS::NONE || AdNetworks::IsShowing()) {
    ShowToast("No Ads please try later...");
    if (BridgeManager_Tessaly::Instance)
      BridgeManager_Tessaly::Instance->OnNoRewardedVideoAdsFound();
    return;
  }
  StopRoutine(levelEnd_);  // no interstitial after the video, over the page that asked for it
  levelEnd_ = {};
  RewardPlacement = placement;
  // The network moves from the ready slot to the playing slot before the show starts, so a report
  // that arrives inside ShowRewardedVideo finds its show.
  rewardedShow_ = LoadedRewardedAd;
  LoadedRewardedAd = ADS::NONE;
  if (BridgeManager_Tessaly::Instance) BridgeManager_Tessaly::Instance->ArmReward(placement);
  rewardedHistory_.lastShow =
      fmt::format("{} for {}", AdsName(rewardedShow_), RewardTypeName(placement));
  // A refused start is reported as a failure. If the adapter already reported one during the call,
  // rewardedShow_ is NONE and this second report is ignored.
  if (!adapter->ShowRewardedVideo()) OnRewardedVideoFailed();
}

// Each report ends the show it belongs to; one with no show playing is a duplicate.
void PluginManager::OnRewardedVideoFinished() {
  if (rewardedShow_ == ADS::NONE) return;
  rewardedHistory_.lastShow = fmt::format("{} finished", AdsName(rewardedShow_));
  rewardedShow_ = ADS::NONE;
  // The follow-up is handed to the main-thread queue and looks up both instances when it runs, as
  // either may have gone by then. Without a bridge the manager requests the next video itself.
  MainThread::Call([] {
    if (BridgeManager_Tessaly::Instance) {
      BridgeManager_Tessaly::Instance->MainThreadOnRewardedFinished();
    } else if (PluginManager::Instance) {
      PluginManager::Instance->RequestRewardedVideoAd();
    }
  });
}

void PluginManager::OnRewardVideoMiddleClosed() {
  if (rewardedShow_ == ADS::NONE) return;
  rewardedHistory_.lastShow = fmt::format("{} closed early", AdsName(rewardedShow_));
  // Cleared before the bridge is told, so a new show requested from within that call is not
  // refused as already playing.
  rewardedShow_ = ADS::NONE;
  if (BridgeManager_Tessaly::Instance) {
    BridgeManager_Tessaly::Instance->OnRewardVideoMiddleClosed();
  } else {
    RequestRewardedVideoAd();
  }
}

void PluginManager::OnRewardedVideoFailed() {
  if (rewardedShow_ == ADS::NONE) return;
  rewardedHistory_.lastShow = fmt::format("{} failed", AdsName(rewardedShow_));
  rewardedShow_ = ADS::NONE;
  ShowToast("No Ads");
  if (BridgeManager_Tessaly::Instance) {
    BridgeManager_Tessaly::Instance->OnRewardedVideoFailed();
  } else {
    RequestRewardedVideoAd();
  }
}

}  // namespace Stompvale
