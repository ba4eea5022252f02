#include "services/facebook_handler.h"

#include "platform/log.h"
#include "services/login_handler.h"
#include "services/plugin_manager.h"

namespace Stompvale {

void FacebookHandler_Tessaly::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  Log::Info("Social: started");
}

void FacebookHandler_Tessaly::Login(SignIn purpose) {
  if (!PluginManager::Online()) {
    if (PluginManager::Instance) PluginManager::Instance->ShowToast("Internet Not Available");
    return;
  }
  // No social service answers on this machine: a login fails as a refused one does.
  Log::Info("Social: request for purpose {} not sent (no social service)", int(purpose));
  if (purpose == Authenticattion && LoginHandler::Instance)
    LoginHandler::Instance->OnAuthenticationFinished(false);
}

}  // namespace Stompvale
