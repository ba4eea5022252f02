#pragma once
// The social services as the automation report shows them: the player's login, the social
// networks, the games service with the cloud save, the analytics services and the notifications.

#include <nlohmann/json.hpp>

namespace Stompvale {

nlohmann::ordered_json SocialReport();

}  // namespace Stompvale
