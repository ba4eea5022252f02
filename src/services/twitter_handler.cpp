/*
 * Passes a login request to the network kit and its answer on to LoginHandler, keeping the user
 * name in between. Initialize runs in OnStart, ahead of any login the player asks for.
 */
#include "services/twitter_handler.h"

#include "platform/log.h"
#include "services/login_handler.h"
#include "services/plugin_manager.h"

namespace Stompvale {

void TwitterHandler::OnCreate() {
  Instance = this;
}

void TwitterHandler::OnStart() {
  ShortMessageNetwork::Initialize();
}

void TwitterHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void TwitterHandler::Login() {
  if (!PluginManager::Online()) {
    if (PluginManager::Instance) PluginManager::Instance->ShowToast("Internet Not Available");
    return;
  }
  // The answer may come after this component is destroyed; the Ref is tested before use, where a
  // plain this would dangle.
  const Ref<TwitterHandler> self(*this);
  ShortMessageNetwork::LogIn([self](const ShortMessageLoginAnswer& answer) {
    if (self) self->OnLoginAnswer(answer);
  });
}

void TwitterHandler::OnLoginAnswer(const ShortMessageLoginAnswer& answer) {
  if (answer.loggedIn)
    Name = answer.userName;
  else
    Log::Error("Twitter login failed: {}", answer.error);
  // Told of failures as well as successes, and only after Name is set.
  if (LoginHandler::Instance) LoginHandler::Instance->OnAuthenticationFinished(answer.loggedIn);
}

void TwitterHandler::SignOut() {
  ShortMessageNetwork::LogOut();
  Name.clear();
}

}  // namespace Stompvale
