#pragma once
// The scene's pools as the automation report shows them: instances and how many are in use.

#include <nlohmann/json.hpp>

namespace Stompvale {

// By pool: {"instances": n, "active": k}; null when the scene has no pools.
nlohmann::ordered_json PoolsReport();

}  // namespace Stompvale
