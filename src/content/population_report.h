#pragma once
// The city's people as the automation report shows them: each pedestrian out on the streets and
// how many crowd areas have theirs out. Registered with the runner's other report sections.

#include <nlohmann/json.hpp>

namespace Stompvale {

// {"pedestrians": [{x, z, health, isWalking, startMoving, isDead, police}], "crowdAreas": n};
// null when the scene has no crowd.
nlohmann::ordered_json PopulationReport();

}  // namespace Stompvale
