/*
 * Builds a JSON snapshot of the ad mediation by reading PluginManager and the bridge's count of
 * paid rewards, changing neither.
 */
#include "services/ads_report.h"

#include "services/bridge_manager.h"
#include "services/plugin_manager.h"

namespace Stompvale {
namespace {

using Json = nlohmann::ordered_json;

// The ordered JSON type keeps keys as inserted, so the order of these assignments is the order in
// the report.
Json Kind(int index, const PluginManager::AdHistory& history) {
  Json kind;
  kind["index"] = index;
  kind["requests"] = history.requests;
  kind["lastRequest"] = history.lastRequest;
  kind["lastShow"] = history.lastShow;
  return kind;
}

}  // namespace

Json AdsMediationReport() {
  const PluginManager* plugins = PluginManager::Instance;
  // The nullptr becomes a JSON null, not an empty object.
  if (!plugins) return nullptr;
  Json report;
  report["LoadedAd"] = PluginManager::AdsName(plugins->LoadedAd);
  report["LoadedRewardedAd"] = PluginManager::AdsName(plugins->LoadedRewardedAd);
  report["interstitial"] = Kind(plugins->RequestInterstitialIndex, plugins->InterstitialHistory());
  report["rewarded"] = Kind(plugins->RewardedVideoAdIndex, plugins->RewardedHistory());
  report["rewardsPaid"] =
      BridgeManager_Tessaly::Instance ? BridgeManager_Tessaly::Instance->RewardsPaid() : 0;
  return report;
}

}  // namespace Stompvale
