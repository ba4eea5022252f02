#pragma once
// The kinds of block that a map's legend can name ("buildings", "park", "pyramid", ...), each laid
// out on its square of the grid from the legend entry's options. Used by the map builder.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/map_parts.h"
#include "platform/engine.h"

namespace Stompvale {

struct BlockSite {
  Transform& block;         // the block's object, on the ground at the block's centre
  int column = 0, row = 0;  // its place in the grid, which seeds its hashes
  float size = 0;           // metres along each side
  const MapPalette& palette;
  const nlohmann::json& options;  // the legend's entry for the block's letter
};

struct BlockKind {
  std::string_view name;
  void (*build)(const BlockSite& site);
  bool streets;  // streets run round it, unless its legend entry says "streets": false
};

// The kind of that name, or null.
const BlockKind* FindBlockKind(std::string_view name);
// Every kind's name, comma-separated: what a map's legend may choose from.
std::string BlockKindNames();

// A paving of the whole block, 0.2 m high, that nothing collides with.
void Surface(const BlockSite& site, const char* name, const char* defaultColour);

}  // namespace Stompvale
