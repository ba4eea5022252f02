#include "services/promo_code.h"

#include <algorithm>
#include <cctype>

#include "platform/log.h"
#include "profile/game_data_handler.h"
#include "profile/global_varibales.h"
#include "profile/server_data_handler.h"
#include "services/plugin_manager.h"

namespace Stompvale {

namespace {

std::string Lower(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// An empty code never matches, so a document without one opens no free cash.
bool Matches(const BaseData::PromoRecord& promo, const std::string& typedCode) {
  return promo.isEnabled && !promo.PromoCode.empty() && !typedCode.empty() &&
         Lower(typedCode) == Lower(promo.PromoCode);
}

}  // namespace

void ApplyPromoCode(const std::string& typedCode) {
  // Without the facade there is neither a connection nor a toast line.
  if (!PluginManager::Instance) return;
  PluginManager& services = *PluginManager::Instance;
  if (!services.isInternetAvailable) return services.ShowToast("Internet Not available");
  const ServerDataHandler* server = ServerDataHandler::Instance;
  if (!server || !server->BaseData) {
    Log::Warn("Promo code: no BaseData to check it against; answered as offline");
    return services.ShowToast("Internet Not available");
  }
  const BaseData::PromoRecord& promo = server->BaseData->Promo;
  if (!Matches(promo, typedCode)) return services.ShowToast("Invalid PromoCode");

  GameDataHandler* saves = GameDataHandler::Instance;
  if (!saves || !saves->GameData || !GlobalVaribales::Instance) {
    Log::Error("Promo code: no save record to keep it in; nothing paid");
    return;
  }
  if (saves->GameData->isPromoCodeApplied)
    return services.ShowToast("Promo Code is valid for one time..!");
  // Flag first: the cash is written to the save at once, and the flag with it.
  saves->GameData->isPromoCodeApplied = true;
  GlobalVaribales::Instance->AddCash(promo.PromoCoins, true);
  Log::Info("Promo code applied: {} cash", promo.PromoCoins);
  services.OnPromoCodeSuccess(promo.PromoCoins);
}

}  // namespace Stompvale
