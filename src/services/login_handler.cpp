#include "services/login_handler.h"

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"
#include "services/facebook_handler.h"
#include "services/plugin_manager.h"

namespace Stompvale {

void LoginHandler::Login(LoginType type) {
  type_ = type;
  switch (type) {
    case GUEST:
      OnAuthenticationFinished(false);
      return;
    case FACEBOOK:
      if (FacebookHandler_Tessaly::Instance)
        FacebookHandler_Tessaly::Instance->Login(FacebookHandler_Tessaly::Authenticattion);
      return;
    case TWITTER:
      // No account service answers on this machine: the login fails as a refused one does.
      if (!PluginManager::Online()) {
        if (PluginManager::Instance) PluginManager::Instance->ShowToast("Internet Not Available");
        return;
      }
      Log::Error("Twitter login failed: no account service");
      OnAuthenticationFinished(false);
      return;
  }
}

void LoginHandler::OnAuthenticationFinished(bool isLoggedIn) {
  if (type_ != GUEST && !isLoggedIn) return;
  if (type_ != GUEST) {
    Settings::SetInt(kTypeSetting, type_);
    Log::Info("Logged in with account type {}", int(type_));
  }
  // Whoever logs in goes on to the menu, as the start-up would, through the loading scene.
  const std::string next = PluginManager::Instance && !PluginManager::Instance->NextScene.empty()
                               ? PluginManager::Instance->NextScene
                               : std::string(SceneNames::Menu);
  GlobalVaribales::NextSceneToLoad = next;
  Scenes::Load(SceneNames::Loading);
}

std::string LoginHandler::GetName() const {
  return isAuthenticated() ? Settings::GetString(kNameSetting, "Player") : "Player";
}

bool LoginHandler::isAuthenticated() const {
  return Settings::HasKey(kTypeSetting);
}

LoginHandler::LoginType LoginHandler::getAuthenticatedType() const {
  const int stored = Settings::GetInt(kTypeSetting, GUEST);
  return stored == FACEBOOK || stored == TWITTER ? LoginType(stored) : GUEST;
}

void LoginHandler::SignOut() {
  Settings::DeleteKey(kTypeSetting);
  Settings::DeleteKey(kNameSetting);
  Log::Info("Sign OUt Successfully");
}

}  // namespace Stompvale
