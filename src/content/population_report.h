#pragma once
// The city's people and traffic as the automation report shows them: each pedestrian and car out
// on the streets and how many areas have theirs out. Registered with the runner's other sections.

#include <nlohmann/json.hpp>

namespace Stompvale {

// {"pedestrians": [{x, z, health, isWalking, startMoving, isDead, police}],
//  "cars": [{x, z, startMoving, brake}], "crowdAreas": n, "trafficAreas": n};
// null when the scene has no crowd manager.
nlohmann::ordered_json PopulationReport();

}  // namespace Stompvale
