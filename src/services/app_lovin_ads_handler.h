#pragma once
// The AppLovin network: a request finds its preloaded ad or preloads one and answers when it has
// loaded or failed.

#include "services/ad_network_adapter.h"

namespace Stompvale {

class AppLovinAdsHandler : public AdNetworkAdapter {
 public:
  static inline AppLovinAdsHandler* Instance = nullptr;

  AppLovinAdsHandler()
      : AdNetworkAdapter(
            {AdNetwork::AppLovin, ADS::APPLOVIN, false, false, false, "inter", "rewarded"}) {}

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace Stompvale
