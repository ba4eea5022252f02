/*
 * Serves two kinds of AdMob interstitial and the banners. Gameplay requests are held back by the
 * configured delay and otherwise left to AdNetworkAdapter, while the menu ad is loaded and
 * answered here under its own placement. OnAdEvent splits events by format and placement, and
 * OnMenuEvent turns the menu's into calls on PluginManager. OnInterstitialLoaded puts the value
 * the delay is checked against back to 0.
 */
#include "services/admob_handler.h"

#include "platform/main_thread.h"
#include "profile/server_data_handler.h"
#include "services/plugin_manager.h"

namespace Stompvale {
namespace {

const BaseData* Config() {
  const ServerDataHandler* loader = ServerDataHandler::Instance;
  return loader && loader->BaseData ? &*loader->BaseData : nullptr;
}

}  // namespace

void AdmobHandler_Tessaly::RequestInterstitial(RequestPage page) {
  if (page == RequestPage::Game_Page) {
    const BaseData* config = Config();
    // Without a configuration the delay is 0. The comparison includes the limit: with a delay of
    // 30, a lastShown of 30 is still refused and 30.5 goes through.
    const float delay = config ? config->AdsDelay.AdToAdDelay : 0;
    if (PluginManager::Instance && PluginManager::Instance->lastShown <= delay) {
      InterstitialFailed();  // too soon after the last one: the next network is asked
      return;
    }
    AdNetworkAdapter::RequestInterstitial();
    return;
  }
  if (!PluginManager::Online()) return;
  if (Load(AdFormat::Interstitial, kMenuPlacement)) {
    // A true from Load is answered at once with an event made here. It goes straight to
    // OnMenuEvent because its format is not set, and OnAdEvent tests the format.
    AdEvent ready;
    ready.placement = kMenuPlacement;
    OnMenuEvent(ready);
  }
}

bool AdmobHandler_Tessaly::IsMenuInterstitialLoaded() const {
  return AdNetworks::IsReady(AdNetwork::AdMob, AdFormat::Interstitial, kMenuPlacement);
}

bool AdmobHandler_Tessaly::ShowMenuInterstitial() {
  return AdNetworks::Show(AdNetwork::AdMob, AdFormat::Interstitial, kMenuPlacement);
}

void AdmobHandler_Tessaly::OnAdEvent(const AdEvent& event) {
  if (event.format == AdFormat::Interstitial && event.placement == kMenuPlacement) {
    OnMenuEvent(event);
    return;
  }
  AdNetworkAdapter::OnAdEvent(event);
}

void AdmobHandler_Tessaly::OnInterstitialLoaded(const AdEvent& event) {
  if (PluginManager::Instance) PluginManager::Instance->lastShown = 0;
  AdNetworkAdapter::OnInterstitialLoaded(event);
}

void AdmobHandler_Tessaly::OnMenuEvent(const AdEvent& event) {
  PluginManager* plugins = PluginManager::Instance;
  if (!plugins) return;
  switch (event.kind) {
    case AdEvent::Kind::Loaded:
      plugins->InterstitialAnswered(ADS::ADMOB, true);
      plugins->OnAdmobInitialized();
      break;
    case AdEvent::Kind::LoadFailed:
      // A failed load makes the same OnAdmobInitialized call as a loaded one, but without
      // InterstitialAnswered before it.
      plugins->OnAdmobInitialized();
      break;
    case AdEvent::Kind::Closed:
    case AdEvent::Kind::ShowFailed:
      // A failed show enters the game just as a close does. The instance is looked up again inside
      // the call because it may be gone by the time that runs.
      MainThread::Call([] {
        if (PluginManager::Instance) PluginManager::Instance->EnterGame();
      });
      break;
    case AdEvent::Kind::Opened:
    case AdEvent::Kind::Rewarded:
      break;
  }
}

// ---- banners ----

void AdmobHandler_Tessaly::ShowBannerView() {
  const BaseData* config = Config();
  // Hiding has no such checks, so a banner can still be taken down once the connection is lost.
  if (!PluginManager::Online() || !config || !config->isBannerAdAvailable) return;
  AdNetworks::ShowBanner(AdNetwork::AdMob, kBannerPosition);
}

void AdmobHandler_Tessaly::HideBannerView() {
  AdNetworks::HideBanner(AdNetwork::AdMob);
}

void AdmobHandler_Tessaly::ShowMiniBannerView() {
  const BaseData* config = Config();
  if (!PluginManager::Online() || !config || !config->isMiniBannerAdAvailable) return;
  AdNetworks::ShowMiniBanner(AdNetwork::AdMob);
}

void AdmobHandler_Tessaly::HideMiniBannerView() {
  AdNetworks::HideMiniBanner(AdNetwork::AdMob);
}

bool AdmobHandler_Tessaly::BannerShown() const {
  return AdNetworks::BannerShown(AdNetwork::AdMob);
}

bool AdmobHandler_Tessaly::MiniBannerShown() const {
  return AdNetworks::MiniBannerShown(AdNetwork::AdMob);
}

}  // namespace Stompvale
