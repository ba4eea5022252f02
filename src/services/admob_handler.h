#pragma once
// The banner of the ad network wrapper, which the revive and free-cash pages show when the remote
// configuration allows banners. It only remembers whether the banner is up for now.

#include "platform/engine.h"

namespace Stompvale {

class AdmobHandler_Tessaly : public Component {
 public:
  static inline AdmobHandler_Tessaly* Instance = nullptr;

  void ShowBannerView() { bannerShown = true; }
  void HideBannerView() { bannerShown = false; }
  bool BannerShown() const { return bannerShown; }

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

 private:
  bool bannerShown = false;
};

}  // namespace Stompvale
