#pragma once
// The edges of a map: invisible walls round its land, the outskirts seen beyond them, and the sea
// on one side with a kerb at the water's edge, a pier and a lighthouse. Used by the map builder.

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/map_parts.h"
#include "platform/engine.h"

namespace Stompvale {

// The land's rectangle on the ground, in metres: x from west to east, z from south to north.
struct MapBounds {
  float west = -100, east = 100, south = -100, north = 100;
};

enum class MapSide : uint8_t { North, East, South, West };

// "north", "east", "south" or "west"; nothing for anything else.
std::optional<MapSide> ReadSide(std::string_view name);

void BuildWalls(Transform& map, const MapBounds& land, std::optional<MapSide> sea);
void BuildOutskirts(Transform& map, const MapBounds& land, std::optional<MapSide> sea,
                    const nlohmann::json& options, const MapPalette& palette);
void BuildSea(Transform& map, const MapBounds& land, MapSide side, const nlohmann::json& options,
              const MapPalette& palette);

// Where an edge of the land lies: its middle and its length, and the turn about the vertical, in
// degrees, that points +z out across it and so +x along it.
struct MapEdge {
  Vector3 middle;
  float length = 0;
  float yaw = 0;
};
MapEdge EdgeOf(const MapBounds& land, MapSide side);

}  // namespace Stompvale
