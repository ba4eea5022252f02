#pragma once
// The engine vendor's video network: its placements load by themselves, so a request that finds
// nothing ready is a failure at once, and the walk moves on.

#include "services/ad_network_adapter.h"

namespace Stompvale {

class QuenbyAdsHandler_Tessaly : public AdNetworkAdapter {
 public:
  static inline QuenbyAdsHandler_Tessaly* Instance = nullptr;

  QuenbyAdsHandler_Tessaly()
      : AdNetworkAdapter(
            {AdNetwork::Quenby, ADS::QUENBY, true, true, false, "video", "rewardedVideo"}) {}

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace Stompvale
