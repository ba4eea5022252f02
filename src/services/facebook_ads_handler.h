#pragma once
// The Facebook Audience network: a request finds its loaded ad or loads one; its interstitials
// are asked for only online.

#include "services/ad_network_adapter.h"

namespace Stompvale {

class FacebookAdsHandler : public AdNetworkAdapter {
 public:
  static inline FacebookAdsHandler* Instance = nullptr;

  FacebookAdsHandler()
      : AdNetworkAdapter(
            {AdNetwork::Facebook, ADS::FACEBOOK, false, false, true, "inter", "rewarded"}) {}

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace Stompvale
