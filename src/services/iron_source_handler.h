#pragma once
// The IronSource network: interstitials load on request (online only); a rewarded video is
// either available now or the walk moves on at once.

#include "services/ad_network_adapter.h"

namespace Stompvale {

class IronSourceHandler : public AdNetworkAdapter {
 public:
  static inline IronSourceHandler* Instance = nullptr;

  IronSourceHandler()
      : AdNetworkAdapter(
            {AdNetwork::IronSource, ADS::IRONSOURCE, false, true, true, "inter", "rewarded"}) {}

  // Its SDK wants to hear of the app going to the background and back.
  void OnAppPause(bool paused) override { AdNetworks::SetAppPaused(paused); }
  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace Stompvale
