#include "platform/sdk/ads/network_table.h"

namespace Stompvale {
namespace {

// In AdNetwork's order. Every network treats a second load alike: one for an ad that is still
// loading is answered by the load under way, and one for an ad already loaded is answered at once
// with Loaded again, so a mediation that asks twice never hears two different stories.
constexpr AdNetworkWords kWords[] = {
    {"Quenby", 3, "NO_FILL: no ad available for this placement", 5,
     "NOT_READY: placement not ready"},
    {"AdMob", 3, "No fill.", 11, "The ad is not ready."},
    {"Vungle", 10001, "No ads available to play", 10002, "Placement is not playable"},
    {"IronSource", 509, "No ads to show", 510, "Show Fail - No ads to show"},
    {"Facebook", 1001, "No Fill", 1002, "Ad not loaded or already shown"},
    {"AppLovin", 204, "NO_FILL", -23, "FULLSCREEN_AD_NOT_READY"},
};
static_assert(std::size(kWords) == std::size_t(AdNetwork::Count));

}  // namespace

const AdNetworkWords& WordsOf(AdNetwork network) {
  return kWords[std::size_t(network)];
}

}  // namespace Stompvale
