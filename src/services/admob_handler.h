#pragma once
// The AdMob network: the gameplay interstitial (held back by the ad-to-ad delay), the start-up
// menu interstitial, the rewarded video, and the banners of the revive and free-cash pages.

#include "services/ad_network_adapter.h"

namespace Stompvale {

class AdmobHandler_Tessaly : public AdNetworkAdapter {
 public:
  static inline AdmobHandler_Tessaly* Instance = nullptr;

  enum class RequestPage { Menu_Page, Game_Page };

  static constexpr const char* kMenuPlacement = "menu";
  // Past the screen's width: the network keeps the banner at the right edge.
  static constexpr Vector2 kBannerPosition{20000, 55};

  AdmobHandler_Tessaly()
      : AdNetworkAdapter({AdNetwork::AdMob, ADS::ADMOB, false, false, true, "game", "rewarded"}) {}

  void RequestInterstitial() override { RequestInterstitial(RequestPage::Game_Page); }
  void RequestInterstitial(RequestPage page);

  // The start-up menu ad, asked for by start-up and shown by the menu-ad step of "BaseScene";
  // its close enters the game.
  bool IsMenuInterstitialLoaded() const;
  bool ShowMenuInterstitial();

  void ShowBannerView();
  void HideBannerView();
  void ShowMiniBannerView();
  void HideMiniBannerView();
  bool BannerShown() const;
  bool MiniBannerShown() const;

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

 protected:
  void OnAdEvent(const AdEvent& event) override;
  void OnInterstitialLoaded(const AdEvent& event) override;

 private:
  void OnMenuEvent(const AdEvent& event);
};

}  // namespace Stompvale
