#pragma once
// Every theme's map, laid out from its description in src/content/data (city_map.json, ...): the
// ground, a grid of blocks named by a legend, streets, parked cars, crowd areas, edges, sea and
// light.

#include <string_view>

#include "platform/engine.h"

namespace Stompvale {

// Lays out the map of that data file and returns its root, "Map". A description that is
// malformed, in whole or in part, is logged as an error naming the file and the fault; what
// could not be read is left as open ground, so the level can still be played.
GameObject& BuildMap(std::string_view mapFile);
// The same from the description's text; `name` is what the log calls it.
GameObject& BuildMapFrom(std::string_view description, std::string_view name);

}  // namespace Stompvale
