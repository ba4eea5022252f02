// The ad networks' entry points: each finds the running engine's networks and does nothing (or
// answers no) without an engine or for a network that is not one of the six.

#include "platform/ad_networks.h"

#include "platform/sdk/ads/ad_network_system.h"
#include "platform/sdk/ads/network_table.h"

namespace Stompvale {
namespace {

// Both ends are checked because an enum value can be cast from any integer: -1 or Count itself
// would index outside the per-network arrays.
bool Known(AdNetwork network) {
  return int(network) >= 0 && network < AdNetwork::Count;
}

// Calls that name a network get the system through here, which is what makes the unchecked
// indexing behind them valid. An unknown network and a missing engine look the same to the caller.
AdNetworkSystem* Networks(AdNetwork network) {
  return Known(network) ? AdNetworkSystem::Current() : nullptr;
}

}  // namespace

// When there is no system to start, the listener is discarded without being called.
void AdNetworks::Initialize(AdNetwork network, std::function<void(const AdEvent&)> listener) {
  if (AdNetworkSystem* networks = Networks(network))
    networks->Initialize(network, std::move(listener));
}

bool AdNetworks::IsInitialized(AdNetwork network) {
  AdNetworkSystem* networks = Networks(network);
  return networks && networks->IsInitialized(network);
}

void AdNetworks::Load(AdNetwork network, AdFormat format, std::string_view placement) {
  if (AdNetworkSystem* networks = Networks(network)) networks->Load(network, format, placement);
}

bool AdNetworks::IsReady(AdNetwork network, AdFormat format, std::string_view placement) {
  AdNetworkSystem* networks = Networks(network);
  return networks && networks->IsReady(network, format, placement);
}

// False means no ad opened. A started network that refuses also sends ShowFailed, but without an
// engine or for an unknown network no event follows, so callers must not wait for one.
bool AdNetworks::Show(AdNetwork network, AdFormat format, std::string_view placement) {
  AdNetworkSystem* networks = Networks(network);
  return networks && networks->Show(network, format, placement);
}

// No network is asked for, because all of them share one full-screen ad.
bool AdNetworks::IsShowing() {
  AdNetworkSystem* networks = AdNetworkSystem::Current();
  return networks && networks->IsShowing();
}

void AdNetworks::ShowBanner(AdNetwork network, Vector2 position) {
  if (AdNetworkSystem* networks = Networks(network)) networks->ShowBanner(network, position);
}

// This hides the medium rectangle and leaves the mini banner up; the two are shown and hidden
// independently.
void AdNetworks::HideBanner(AdNetwork network) {
  if (AdNetworkSystem* networks = Networks(network))
    networks->HideBanner(network, BannerKind::MediumRectangle);
}

void AdNetworks::ShowMiniBanner(AdNetwork network) {
  if (AdNetworkSystem* networks = Networks(network)) networks->ShowMiniBanner(network);
}

void AdNetworks::HideMiniBanner(AdNetwork network) {
  if (AdNetworkSystem* networks = Networks(network))
    networks->HideBanner(network, BannerKind::Mini);
}

bool AdNetworks::BannerShown(AdNetwork network) {
  AdNetworkSystem* networks = Networks(network);
  return networks && networks->BannerShown(network, BannerKind::MediumRectangle);
}

bool AdNetworks::MiniBannerShown(AdNetwork network) {
  AdNetworkSystem* networks = Networks(network);
  return networks && networks->BannerShown(network, BannerKind::Mini);
}

void AdNetworks::SetAppPaused(bool paused) {
  if (AdNetworkSystem* networks = AdNetworkSystem::Current()) networks->SetAppPaused(paused);
}

// The fallback is a default behaviour, which a caller cannot tell from a network that runs on its
// defaults.
AdNetworkBehaviour AdNetworks::Behaviour(AdNetwork network) {
  AdNetworkSystem* networks = Networks(network);
  return networks ? networks->Behaviour(network) : AdNetworkBehaviour{};
}

// Names come from a fixed table, so this works without an engine.
const char* AdNetworks::Name(AdNetwork network) {
  return Known(network) ? WordsOf(network).name : "Unknown";
}

nlohmann::ordered_json AdNetworks::Report() {
  AdNetworkSystem* networks = AdNetworkSystem::Current();
  return networks ? networks->Report() : nlohmann::ordered_json::object();
}

}  // namespace Stompvale
