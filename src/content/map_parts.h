#pragma once
// The pieces every theme's map is made of: its palette, slabs solid or not, buildings that can be
// smashed, trees and palms, and places scattered off a block's paths. Used by the map builder.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/color.h"
#include "platform/engine.h"

namespace Stompvale {

// The map's colours by name ("ground", "walls"): one colour or a list to pick from. Where a
// colour is asked for, a map may also write "0xRRGGBB" in place of a name.
class MapPalette {
 public:
  MapPalette(const nlohmann::json& palette, std::string mapName);

  Color Get(std::string_view nameOrHex) const;
  // One colour of a list, chosen by a hash so that the map is the same every run.
  Color Pick(std::string_view nameOrHex, unsigned hash) const;
  bool Has(std::string_view name) const { return colours_.contains(name); }

 private:
  const std::vector<Color>* Find(std::string_view name) const;

  std::string mapName_;
  std::map<std::string, std::vector<Color>, std::less<>> colours_;
};

// "0xRRGGBB" to a colour; false for anything else.
bool ParseColour(const nlohmann::json& text, Color& colour);

// The same value for the same place every run, whatever the game's random generator has done.
unsigned MapHash(int x, int z, int salt);
// A hash as a number in [0, 1).
float HashUnit(int x, int z, int salt);

// A box of `size` at `localPosition` (its centre) with its look in a child "Mesh"; a solid one
// carries a box collider of the same size.
GameObject& Slab(Transform& parent, const std::string& name, Vector3 localPosition, Vector3 size,
                 Color color, bool solid);
// A flat rectangle of `width` by `depth` metres facing up, centred at `localPosition`: ground,
// streets, water.
GameObject& Flat(Transform& parent, const std::string& name, Vector3 localPosition, float width,
                 float depth, Color color);
// An invisible solid box: the map's edges and the sea's kerb.
GameObject& Barrier(Transform& parent, const std::string& name, Vector3 localPosition,
                    Vector3 size);

// A building standing on `base`, its look in "Mesh": the walls, then what `roof` names
// ("flat", "gable", or "" for none) and window bands every `floor` metres (0 for none).
struct BuildingLook {
  Vector3 size;
  Color walls;
  Color roof;
  std::string roofShape;
  float floor = 0;
  Color windows;
  bool annex = false;  // a small room on the roof, as mud-brick houses have
};
// A smashable one collapses into a heap of rubble in its own dust, and then lets the dinosaur
// walk over where it stood.
GameObject& Building(Transform& parent, const std::string& name, Vector3 base,
                     const BuildingLook& look, bool smashable);

// A round-crowned tree and a palm, standing at `foot`; their trunks are solid.
void RoundTree(Transform& parent, const std::string& name, Vector3 foot, Color trunk, Color crown);
void Palm(Transform& parent, const std::string& name, Vector3 foot, float height, Color trunk,
          Color fronds, unsigned hash);

// Up to `count` places in a block of `size` metres around its centre, kept `clearance` metres off
// the paths that cross it along its middle lines and corner to corner, and inside its edge.
std::vector<Vector3> ScatterOffPaths(int column, int row, int count, float size, float clearance);

}  // namespace Stompvale
