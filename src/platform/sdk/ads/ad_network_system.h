#pragma once
// The running engine's ad networks: each one's behaviour, listener, loaded ads, counts and
// banners, the full-screen test ad, and the thread their answers come from. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/ad_networks.h"
#include "platform/handle.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sdk/ads/ads_file.h"
#include "platform/sdk/ads/test_ad_views.h"
#include "platform/sdk/answer_worker.h"

namespace Stompvale {

class AdNetworkSystem : public EngineSystem {
 public:
  // Reads "ads.json" from the data folder: the engine's networks all start from what it said then.
  AdNetworkSystem();

  // The running engine's, or null without one.
  static AdNetworkSystem* Current();

  void Initialize(AdNetwork network, std::function<void(const AdEvent&)> listener);
  bool IsInitialized(AdNetwork network) const { return Of(network).initialized; }
  void Load(AdNetwork network, AdFormat format, std::string_view placement);
  bool IsReady(AdNetwork network, AdFormat format, std::string_view placement) const;
  bool Show(AdNetwork network, AdFormat format, std::string_view placement);
  bool IsShowing() const;
  void ShowBanner(AdNetwork network, Vector2 position);
  void ShowMiniBanner(AdNetwork network);
  void HideBanner(AdNetwork network, BannerKind kind);
  bool BannerShown(AdNetwork network, BannerKind kind) const;
  void SetAppPaused(bool paused);
  AdNetworkBehaviour Behaviour(AdNetwork network) const { return Of(network).behaviour; }
  nlohmann::ordered_json Report() const;

 private:
  using Slot = std::pair<AdFormat, std::string>;
  struct NetworkState {
    bool initialized = false;
    AdNetworkBehaviour behaviour;
    RandomStream fills;
    std::function<void(const AdEvent&)> listener;
    std::set<Slot> loading, ready;
    int loads = 0, filled = 0, failed = 0, shows = 0;
    bool banner = false, miniBanner = false;
    Vector2 bannerPosition = Vector2::zero;
  };

  NetworkState& Of(AdNetwork network) { return networks_[std::size_t(network)]; }
  const NetworkState& Of(AdNetwork network) const { return networks_[std::size_t(network)]; }
  AdEvent EventOf(AdNetwork network, AdFormat format, std::string_view placement,
                  AdEvent::Kind kind) const;
  // Hands the event to the network's listener on the main thread, in a later frame than this one.
  void Answer(AdEvent event);
  void Deliver(const AdEvent& event);
  void FinishLoad(AdNetwork network, const Slot& slot, bool filled);
  void RefuseShow(AdNetwork network, AdFormat format, std::string_view placement);
  void Closed(AdNetwork network, AdFormat format, std::string_view placement, bool watched);
  TestAdScreen& Screen();

  std::array<NetworkState, std::size_t(AdNetwork::Count)> networks_;
  Ref<TestAdScreen> screen_;
  std::optional<AdNetwork> showing_;
  bool appPaused_ = false;
  // Last, so that its thread has stopped before anything it answers about goes.
  AnswerWorker worker_;
};

}  // namespace Stompvale
