/*
 * Asks the plugin manager for the rewarded video; without a manager, a tap does nothing.
 */
#include "menus/shop_page.h"

#include "services/plugin_manager.h"

namespace Stompvale {

void ShopPage::WatchVideofor1000() {
  if (PluginManager::Instance)
    PluginManager::Instance->ShowRewardedVideoAd(RewardType_Tessaly::ShopPack);
}

}  // namespace Stompvale
