/*
 * Assembles the social part of the report: the login is described here, and the other services
 * supply their own sections.
 */
#include "services/social_report.h"

#include "platform/analytics.h"
#include "platform/notifications.h"
#include "platform/social.h"
#include "services/google_play_games_handler.h"
#include "services/login_handler.h"

namespace Stompvale {
namespace {

nlohmann::ordered_json LoginReport() {
  const LoginHandler* login = LoginHandler::Instance;
  if (!login) return nullptr;
  // Indexed directly by the login's type, so the order must match its numbering and its values
  // must stay within 0 to 2.
  static constexpr const char* kTypes[] = {"guest", "facebook", "twitter"};
  return {{"authenticated", login->isAuthenticated()},
          {"type", kTypes[login->getAuthenticatedType()]},
          {"name", login->GetName()}};
}

}  // namespace

nlohmann::ordered_json SocialReport() {
  return {{"login", LoginReport()},
          {"networks", Social::Report()},
          {"gamesService", GooglePlayGamesHandler::Report()},
          {"analytics", Analytics::Report()},
          {"notifications", Notifications::Report()}};
}

}  // namespace Stompvale
