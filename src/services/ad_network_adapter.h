#pragma once
// What every ad network's adapter does for the mediation: asks its network for an interstitial or
// a rewarded video, tells the mediation what came of it, and shows the ready ad.

#include <string>
#include <utility>

#include "platform/ad_networks.h"
#include "platform/engine.h"
#include "services/ads.h"

namespace Stompvale {

class AdNetworkAdapter : public Component {
 public:
  // How a network answers when it has nothing ready: some ask their SDK and wait for its answer,
  // others report a failure at once (and load in the background for the next time).
  struct Traits {
    AdNetwork network = AdNetwork::AdMob;
    ADS source = ADS::ADMOB;
    bool interstitialFailsAtOnce = false;
    bool rewardedFailsAtOnce = false;
    bool interstitialNeedsInternet = false;
    std::string interstitialPlacement;
    std::string rewardedPlacement;
  };

  explicit AdNetworkAdapter(Traits traits) : traits_(std::move(traits)) {}

  // Starts the network once; every request does it too, so a late start costs nothing.
  void Initialize();
  bool IsInitialized() const { return AdNetworks::IsInitialized(traits_.network); }

  virtual void RequestInterstitial();
  void RequestRewardedVideo();
  bool IsInterstitialReady() const;
  bool IsRewardedVideoReady() const;
  // False when the network had nothing ready to play.
  bool ShowInterstitial();
  bool ShowRewardedVideo();

  ADS Source() const { return traits_.source; }
  AdNetwork Network() const { return traits_.network; }

  void OnStart() override { Initialize(); }

 protected:
  bool Load(AdFormat format, const std::string& placement);
  // The network's answers, on the main thread.
  virtual void OnAdEvent(const AdEvent& event);
  virtual void OnInterstitialLoaded(const AdEvent& event);
  void InterstitialFailed();
  const Traits& traits() const { return traits_; }

 private:
  void OnRewardedEvent(const AdEvent& event);

  Traits traits_;
  bool rewardEarned_ = false;  // the shown video reached its end; reported when it closes
};

}  // namespace Stompvale
