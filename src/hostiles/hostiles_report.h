#pragma once
// The hostile forces as the automation report shows them: each enemy out in the level, where it
// is, its health and what it is doing, and the giant ape's health.

#include <nlohmann/json.hpp>

namespace Stompvale {

// {"enemies": [{kind, x, z, health, firing, blasted}], "Kong": {Health, x, z, dead} or null};
// null when the scene has neither target tracking nor an ape.
nlohmann::ordered_json HostilesReport();

}  // namespace Stompvale
