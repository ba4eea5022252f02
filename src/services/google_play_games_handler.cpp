#include "services/google_play_games_handler.h"

#include "platform/log.h"
#include "services/plugin_manager.h"

namespace Stompvale {

void GooglePlayGamesHandler::OnCreate() {
  Instance = this;
}

void GooglePlayGamesHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GooglePlayGamesHandler::SignIn(SignInType type) {
  if (!PluginManager::Online()) {
    if (type != NONE && PluginManager::Instance)
      PluginManager::Instance->ShowToast("Internet Not Available");
    return;
  }
  signInType = type;
  Log::Info("Games service: sign-in {} not made (no games service yet)", int(type));
}

}  // namespace Stompvale
