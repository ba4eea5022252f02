/*
 * Sends one request to the install counter and stores a marker only when it succeeds, so a failed
 * try is repeated the next time Initialize runs.
 */
#include "services/track_installs_handler.h"

#include "platform/log.h"
#include "platform/settings.h"
#include "platform/web.h"
#include "services/game_constants_tessaly.h"
#include "services/plugin_manager.h"

namespace Stompvale {

void TrackInstallsHandler::Initialize() {
  const char* counted = TessalyStoredNames::INSTALLCOUNT_INCREASE;
  if (TrackServer.empty() || Settings::HasKey(counted)) return;
  const std::string address =
      TrackServer + "/gdgbk/installcount.php?gamesid=" + PluginManager::PackageName();
  // Captures the key's name and not the handler, so the answer may arrive after the handler is
  // gone.
  Web::Get(address, [counted](const WebResponse& response) {
    if (!response.ok) {
      Log::Info("Install not counted yet: {}", response.error);
      return;
    }
    Settings::SetString(counted, "Increased");
  });
}

}  // namespace Stompvale
