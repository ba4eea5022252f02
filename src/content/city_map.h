#pragma once
// The city's map, laid out from city_map.json: ground and streets, blocks of buildings (some of
// which the dinosaur can smash), parks, open squares, and the parked cars.

#include <string_view>

namespace Stompvale {

void BuildCityMap(std::string_view mapFile = "city_map.json");

}  // namespace Stompvale
