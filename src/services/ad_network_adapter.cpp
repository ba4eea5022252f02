/*
 * Carries requests from PluginManager to one ad network and the network's events back as answers.
 * A request is answered at once when an ad is ready or the traits say the network fails at once;
 * otherwise the answer comes later through OnAdEvent. The traits decide which path holds, and the
 * event handlers check the same flags so that a failure isn't told twice. Rewarded videos also
 * keep a flag between the reward event and the closing.
 */
#include "services/ad_network_adapter.h"

#include "platform/log.h"
#include "services/plugin_manager.h"

namespace Stompvale {

void AdNetworkAdapter::Initialize() {
  // Events can come after this component is gone, so the callback holds a Ref and tests it before
  // each use.
  const Ref<AdNetworkAdapter> self(*this);
  AdNetworks::Initialize(traits_.network, [self](const AdEvent& event) {
    if (self) self->OnAdEvent(event);
  });
}

// True means an ad can be shown now. False means a load has been asked for and its result will
// come as an event.
bool AdNetworkAdapter::Load(AdFormat format, const std::string& placement) {
  if (!IsInitialized()) Initialize();
  if (AdNetworks::IsReady(traits_.network, format, placement)) return true;
  AdNetworks::Load(traits_.network, format, placement);
  return false;
}

void AdNetworkAdapter::RequestInterstitial() {
  if (traits_.interstitialNeedsInternet && !PluginManager::Online()) {
    InterstitialFailed();  // no network to ask: the walk goes on rather than waiting for ever
    return;
  }
  const bool ready = Load(AdFormat::Interstitial, traits_.interstitialPlacement);
  if (ready) {
    if (PluginManager::Instance) PluginManager::Instance->InterstitialAnswered(Source(), true);
  } else if (traits_.interstitialFailsAtOnce) {
    // The load begun above goes on after this answer. If it succeeds, its Loaded event still
    // reports the interstitial as ready; if it fails, OnAdEvent only logs it.
    InterstitialFailed();
  }
}

void AdNetworkAdapter::RequestRewardedVideo() {
  const bool ready = Load(AdFormat::Rewarded, traits_.rewardedPlacement);
  if (!PluginManager::Instance) return;
  // Passes on true for a ready video and false for a network that fails at once. In the remaining
  // case nothing is said yet, and OnRewardedEvent answers when the load ends.
  if (ready || traits_.rewardedFailsAtOnce)
    PluginManager::Instance->RewardedAnswered(Source(), ready);
}

bool AdNetworkAdapter::IsInterstitialReady() const {
  return AdNetworks::IsReady(traits_.network, AdFormat::Interstitial,
                             traits_.interstitialPlacement);
}

bool AdNetworkAdapter::IsRewardedVideoReady() const {
  return AdNetworks::IsReady(traits_.network, AdFormat::Rewarded, traits_.rewardedPlacement);
}

bool AdNetworkAdapter::ShowInterstitial() {
  return AdNetworks::Show(traits_.network, AdFormat::Interstitial, traits_.interstitialPlacement);
}

bool AdNetworkAdapter::ShowRewardedVideo() {
  // Cleared before each show, so a reward noted for an earlier video can't count for this one.
  rewardEarned_ = false;
  return AdNetworks::Show(traits_.network, AdFormat::Rewarded, traits_.rewardedPlacement);
}

void AdNetworkAdapter::InterstitialFailed() {
  if (PluginManager::Instance) PluginManager::Instance->InterstitialAnswered(Source(), false);
}

void AdNetworkAdapter::OnInterstitialLoaded(const AdEvent& /*event*/) {
  if (PluginManager::Instance) PluginManager::Instance->InterstitialAnswered(Source(), true);
}

void AdNetworkAdapter::OnAdEvent(const AdEvent& event) {
  if (event.format == AdFormat::Rewarded) {
    OnRewardedEvent(event);
    return;
  }
  // Events for other placements of the same network are dropped, so they can't answer a request
  // made for this one.
  if (event.placement != traits_.interstitialPlacement) return;
  switch (event.kind) {
    case AdEvent::Kind::Loaded:
      OnInterstitialLoaded(event);
      break;
    case AdEvent::Kind::LoadFailed:
      Log::Info("Ads: {} has no interstitial ({} {})", AdNetworks::Name(traits_.network),
                event.errorCode, event.error);
      // A network that fails at once has told the walk already; its background load is its own.
      if (!traits_.interstitialFailsAtOnce) InterstitialFailed();
      break;
    case AdEvent::Kind::Closed:
    // A show that fails is reported like a closed ad, so whatever waits for the interstitial to
    // end goes on in both cases.
    case AdEvent::Kind::ShowFailed:
      if (PluginManager::Instance) PluginManager::Instance->OnInterstitialClosed(Source());
      break;
    case AdEvent::Kind::Opened:
    case AdEvent::Kind::Rewarded:
      break;
  }
}

// A shown video ends in exactly one report: watched to its end, closed early, or not shown.
void AdNetworkAdapter::OnRewardedEvent(const AdEvent& event) {
  PluginManager* plugins = PluginManager::Instance;
  if (!plugins || event.placement != traits_.rewardedPlacement) return;
  switch (event.kind) {
    case AdEvent::Kind::Loaded:
      plugins->RewardedAnswered(Source(), true);
      break;
    case AdEvent::Kind::LoadFailed:
      Log::Info("Ads: {} has no rewarded video ({} {})", AdNetworks::Name(traits_.network),
                event.errorCode, event.error);
      // A network that fails at once was already answered with false in RequestRewardedVideo; a
      // second answer here would count the same failure twice.
      if (!traits_.rewardedFailsAtOnce) plugins->RewardedAnswered(Source(), false);
      break;
    case AdEvent::Kind::Rewarded:
      // Only noted here; the player's result is reported when the video closes.
      rewardEarned_ = true;
      break;
    case AdEvent::Kind::Closed:
      // Rewarded followed by Closed reports a finished video, while Closed alone reports one left
      // early. The flag is reset after either.
      if (rewardEarned_) {
        plugins->OnRewardedVideoFinished();
      } else {
        plugins->OnRewardVideoMiddleClosed();
      }
      rewardEarned_ = false;
      break;
    case AdEvent::Kind::ShowFailed:
      plugins->OnRewardedVideoFailed();
      break;
    case AdEvent::Kind::Opened:
      break;
  }
}

}  // namespace Stompvale
