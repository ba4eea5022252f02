#pragma once
// The Vungle network: a request plays from a placement that is already available or loads one;
// the skippable placement's readiness is remembered until it is played.

#include "services/ad_network_adapter.h"

namespace Stompvale {

class VungleAdHandler_Tessaly : public AdNetworkAdapter {
 public:
  static inline VungleAdHandler_Tessaly* Instance = nullptr;

  bool InterstialIsLoaded = false;

  VungleAdHandler_Tessaly()
      : AdNetworkAdapter(
            {AdNetwork::Vungle, ADS::VUNGLE, false, false, true, "skippable", "rewarded"}) {}

  void RequestInterstitial() override;
  // Plays the skippable placement once it was reported available.
  bool PlaySkippable();

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

 protected:
  void OnInterstitialLoaded(const AdEvent& event) override;
};

}  // namespace Stompvale
