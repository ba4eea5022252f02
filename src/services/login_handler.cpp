#include "services/login_handler.h"

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"
#include "services/facebook_handler.h"
#include "services/plugin_manager.h"
#include "services/twitter_handler.h"

namespace Stompvale {

void LoginHandler::Login(LoginType type) {
  pending_ = type;
  switch (type) {
    case GUEST:
      OnAuthenticationFinished(false);
      return;
    case FACEBOOK:
      if (FacebookHandler_Tessaly::Instance)
        FacebookHandler_Tessaly::Instance->Login(FacebookHandler_Tessaly::Authenticattion);
      return;
    case TWITTER:
      if (TwitterHandler::Instance) TwitterHandler::Instance->Login();
      return;
  }
}

void LoginHandler::OnAuthenticationFinished(bool isLoggedIn) {
  if (!pending_) {
    Log::Info("A login the login page did not start ended; nothing changes");
    return;
  }
  const LoginType type = *pending_;
  if (type != GUEST && !isLoggedIn) return;
  pending_.reset();
  if (type != GUEST) Remember(type);
  // Whoever logs in goes on to the menu, as the start-up would, through the loading scene.
  const std::string next = PluginManager::Instance && !PluginManager::Instance->NextScene.empty()
                               ? PluginManager::Instance->NextScene
                               : std::string(SceneNames::Menu);
  GlobalVaribales::NextSceneToLoad = next;
  Scenes::Load(SceneNames::Loading);
}

// A network that gave no name leaves the guest's, rather than a blank one on the menu.
void LoginHandler::Remember(LoginType type) {
  const std::string name =
      type == TWITTER
          ? (TwitterHandler::Instance ? TwitterHandler::Instance->GetName() : "")
          : (FacebookHandler_Tessaly::Instance ? FacebookHandler_Tessaly::Instance->Name : "");
  Settings::SetInt(kTypeSetting, type);
  if (name.empty())
    Settings::DeleteKey(kNameSetting);
  else
    Settings::SetString(kNameSetting, name);
  Log::Info("Logged in with account type {}", int(type));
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

std::string LoginHandler::getProfilePicture() const {
  const FacebookHandler_Tessaly* social = FacebookHandler_Tessaly::Instance;
  return getAuthenticatedType() == FACEBOOK && social ? social->ProfilePicture : "";
}

void LoginHandler::SignOut() {
  const LoginType type = getAuthenticatedType();
  if (type == FACEBOOK && FacebookHandler_Tessaly::Instance)
    FacebookHandler_Tessaly::Instance->SignOut();
  if (type == TWITTER && TwitterHandler::Instance) TwitterHandler::Instance->SignOut();
  Settings::DeleteKey(kTypeSetting);
  Settings::DeleteKey(kNameSetting);
  Log::Info("Sign OUt Successfully");
}

}  // namespace Stompvale
