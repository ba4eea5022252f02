/*
 * Keeps a flag that an interstitial is ready, raised by a request or a load event and spent by one
 * play.
 */
#include "services/vungle_ad_handler.h"

namespace Stompvale {

void VungleAdHandler_Tessaly::RequestInterstitial() {
  AdNetworkAdapter::RequestInterstitial();
  if (IsInterstitialReady()) InterstialIsLoaded = true;
}

bool VungleAdHandler_Tessaly::PlaySkippable() {
  if (!InterstialIsLoaded) return false;
  // Cleared before showing, so a failed show also uses it up.
  InterstialIsLoaded = false;
  return ShowInterstitial();
}

void VungleAdHandler_Tessaly::OnInterstitialLoaded(const AdEvent& event) {
  InterstialIsLoaded = true;
  AdNetworkAdapter::OnInterstitialLoaded(event);
}

}  // namespace Stompvale
