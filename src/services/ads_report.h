#pragma once
// The ad mediation as the automation report shows it: each kind's state, the entry asked last,
// the network asked last and the last show with its outcome, and the rewards paid.

#include <nlohmann/json.hpp>

namespace Stompvale {

// Null before the start scene has made the ad manager.
nlohmann::ordered_json AdsMediationReport();

}  // namespace Stompvale
