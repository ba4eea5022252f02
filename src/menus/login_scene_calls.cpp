/*
 * Passes each login button's press to the login service with its account type; while no service
 * instance exists, a press does nothing.
 */
#include "menus/login_scene_calls.h"

#include "services/login_handler.h"

namespace Stompvale {
namespace {
void LoginAs(LoginHandler::LoginType type) {
  if (LoginHandler::Instance) LoginHandler::Instance->Login(type);
}
}  // namespace

void LoginSceneCalls::Guest() {
  LoginAs(LoginHandler::GUEST);
}

void LoginSceneCalls::Facebook() {
  LoginAs(LoginHandler::FACEBOOK);
}

void LoginSceneCalls::Twitter() {
  LoginAs(LoginHandler::TWITTER);
}

}  // namespace Stompvale
