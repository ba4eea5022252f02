#pragma once
// The online services as the automation report shows them: whether the run is online, where each
// remote document came from, the server time, the version check, and the native dialogs, shares
// and addresses the player was shown.

#include <nlohmann/json.hpp>

namespace Stompvale {

// Null before the start scene has made the services.
nlohmann::ordered_json ServicesReport();

}  // namespace Stompvale
