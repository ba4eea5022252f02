// A map is a grid of blocks read from the north-west corner, one letter a block, with streets
// between them; its legend says what kind of block each letter is. Everything else in the
// description (palette, light, sea, outskirts, parked cars) has defaults, so a designer writes
// only what differs, and a part that cannot be read is logged and skipped, never fatal.

#include "content/map_builder.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/data.h"
#include "content/map_blocks.h"
#include "content/map_crowds.h"
#include "content/map_edges.h"
#include "content/map_parts.h"
#include "content/map_traffic.h"
#include "content/vehicles.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace Stompvale {

namespace {
using Json = nlohmann::json;

// Turns a JSON description into scene objects in two stages. BuildMapFrom first reads the text
// into a palette, a Layout and a Legend, then passes these as constants to the steps that create
// objects. Layout holds the grid's geometry, so ground, streets, blocks, crowds and traffic agree
// on where a block stands; Legend ties a letter to its build function and options. Guarded
// separates the parts, so a JSON fault in one leaves the next to run. The sea's side is settled
// before the walls and outskirts, which take it as input.
constexpr char kOpenGround = '.';  // a block left empty, in any map's grid

// Runs `build` and turns a JSON exception into a log line. Whatever `build` did before the fault
// stays, so readers start from defaults and nest guards to limit what one bad value costs.
// Exceptions of other types pass through.
template <class Build>
void Guarded(std::string_view map, std::string_view part, Build&& build) {
  try {
    build();
  } catch (const Json::exception& e) {
    Log::Error("Map {}: {}: {}", map, part, e.what());
  }
}

struct Layout {
  float block = 36, road = 14;
  std::vector<std::string> rows;
  // Length of the longest row. It stays 0 if a row can't be read, and At and Land then treat the
  // map as having no grid.
  int columns = 0;
  float centreColumn = 0, centreRow = 0;  // the block at the map's origin

  float Pitch() const { return block + road; }
  // Rows run south, so z falls as the row number grows. With a pitch of 50 and three columns the
  // centres lie at x = -50, 0 and 50. Indices outside the grid work too, and BuildStreets uses
  // that for its last lines.
  Vector3 Centre(int column, int row) const {
    return {(float(column) - centreColumn) * Pitch(), 0, (centreRow - float(row)) * Pitch()};
  }
  // Returns 0 outside the grid but open ground for the missing end of a short row. The two must
  // stay distinct, because open ground keeps its streets and the outside has none.
  char At(int column, int row) const {
    if (row < 0 || row >= int(rows.size()) || column < 0 || column >= columns) return 0;
    const std::string& line = rows[std::size_t(row)];
    return column < int(line.size()) ? line[std::size_t(column)] : kOpenGround;
  }
  MapBounds Land() const {
    if (rows.empty() || columns == 0) {
      const float half = Pitch() * 2.5f;  // bare ground to stand on when there is no grid
      return {-half, half, -half, half};
    }
    // From the centre of an edge block to the far side of its outer street: 25 + 7 = 32 m by
    // default. Three columns then span 164 m, which is 3 blocks of 36 and 4 streets of 14.
    const float margin = Pitch() / 2 + road / 2;
    const Vector3 northWest = Centre(0, 0);
    const Vector3 southEast = Centre(columns - 1, int(rows.size()) - 1);
    return {northWest.x - margin, southEast.x + margin, southEast.z - margin, northWest.z + margin};
  }
};

struct LegendEntry {
  const BlockKind* kind = nullptr;  // null: a kind the builder doesn't know, left open
  Json options;
  bool streets = true;
};
using Legend = std::map<char, LegendEntry>;

// The steps run in order and the first JSON fault ends them. A bad "block" therefore leaves no
// rows at all, while a bad "centre" still leaves the whole grid.
Layout ReadLayout(const Json& data, std::string_view name) {
  Layout layout;
  Guarded(name, "grid", [&] {
    layout.block = data.value("block", layout.block);
    layout.road = data.value("road", layout.road);
    if (layout.block <= 0 || layout.road < 0) {
      Log::Error("Map {}: blocks of {} m with streets of {} m can't be laid out; using 36 and 14",
                 name, layout.block, layout.road);
      layout.block = 36;
      layout.road = 14;
    }
    for (const Json& row : data.value("grid", Json::array()))
      layout.rows.push_back(row.get<std::string>());
    for (const std::string& row : layout.rows)
      layout.columns = std::max(layout.columns, int(row.size()));
    for (std::size_t r = 0; r < layout.rows.size(); ++r) {
      if (int(layout.rows[r].size()) < layout.columns)
        Log::Warn("Map {}: row {} of the grid is short; the rest of it is open ground", name, r);
    }
    layout.centreColumn = float(layout.columns - 1) / 2;
    // The size is made signed before subtracting, so an empty grid gives -0.5 and not a huge
    // unsigned number. An even count puts the origin on a street: four rows give 1.5.
    layout.centreRow = float(int(layout.rows.size()) - 1) / 2;
    if (data.contains("centre")) {
      layout.centreColumn = data.at("centre").at(0).get<float>();
      layout.centreRow = data.at("centre").at(1).get<float>();
    }
  });
  return layout;
}

Legend ReadLegend(const Json& data, std::string_view name) {
  Legend legend;
  Guarded(name, "legend", [&] {
    // Held in a variable because items() only refers to the object, and a temporary could be gone
    // before the loop reads it.
    const Json entries = data.value("legend", Json::object());
    for (const auto& item : entries.items()) {
      const std::string& key = item.key();
      const Json& value = item.value();
      // A guard for each letter, so one malformed entry is dropped and the others are still read.
      Guarded(name, "legend letter '" + key + "'", [&] {
        if (key.size() != 1 || key[0] == kOpenGround) {
          Log::Error("Map {}: the legend's '{}' is not a letter a block can have", name, key);
          return;
        }
        LegendEntry entry;
        // The short form "park" becomes {"kind": "park"}, so the code below and the block's
        // builder see an object either way.
        entry.options = value.is_string() ? Json{{"kind", value}} : value;
        const std::string kind = entry.options.value("kind", std::string());
        entry.kind = FindBlockKind(kind);
        if (!entry.kind) {
          Log::Error(
              "Map {}: legend letter '{}' is a '{}', which is none of the kinds of block "
              "({}); its blocks are left as open ground",
              name, key, kind, BlockKindNames());
        }
        entry.streets = entry.options.value("streets", entry.kind ? entry.kind->streets : true);
        // An entry of unknown kind is stored as well, with its null kind. BuildBlocks can then
        // tell it from a letter that has no entry and doesn't log it again for each block.
        legend[key[0]] = std::move(entry);
      });
    }
  });
  return legend;
}

// Whether streets run along the block's sides: open ground and unknown letters keep them too.
bool HasStreets(const Layout& layout, const Legend& legend, int column, int row) {
  const char letter = layout.At(column, row);
  // Off the grid there are no streets, so a street on the map's edge depends only on the blocks
  // inside it.
  if (letter == 0) return false;
  const auto it = legend.find(letter);
  return it == legend.end() || it->second.streets;
}

// The street lines between the columns and between the rows: each line is intersections and
// stretches by turns, and the pieces next to a block with streets are paved, in unbroken runs.
void BuildStreets(Transform& map, const Layout& layout, const Legend& legend, Color colour) {
  const MapBounds land = layout.Land();
  const int rows = int(layout.rows.size()), columns = layout.columns;
  int count = 0;
  // Walks one street line from its north or west end, joining neighbouring paved pieces into one
  // run and calling `lay` with the run's start and end in metres from that end.
  const auto line = [&](int pieces, const std::function<bool(int)>& paved,
                        const std::function<void(float, float)>& lay) {
    // -1 means no run is open; `along` starts at 0 and only grows, so it can't be mistaken for
    // that.
    float runStart = -1, along = 0;
    // One turn past the last piece closes a run that reaches the end of the line. With two rows,
    // all paved, there are five pieces and a single lay(0, 114).
    for (int p = 0; p <= pieces; ++p) {
      // Even pieces are intersections, as long as the road is wide; odd ones run beside a block.
      const float length = p % 2 ? layout.block : layout.road;
      if (p < pieces && paved(p)) {
        if (runStart < 0) runStart = along;
      } else if (runStart >= 0) {
        lay(runStart, along);
        runStart = -1;
      }
      along += length;
    }
  };
  const auto streets = [&](int column, int row) { return HasStreets(layout, legend, column, row); };
  for (int i = 0; i <= columns; ++i) {
    // The middle of the street west of column i; i == columns gives the one east of the last
    // column.
    const float x = layout.Centre(i, 0).x - layout.Pitch() / 2;
    line(
        2 * rows + 1,
        [&](int p) {
          // Piece 2k + 1 runs beside row k, between columns i - 1 and i. Piece 2k is the
          // intersection north of row k, paved if one of the four blocks round it has streets.
          const int k = p / 2;
          return p % 2 ? streets(i - 1, k) || streets(i, k)
                       : streets(i - 1, k - 1) || streets(i, k - 1) || streets(i - 1, k) ||
                             streets(i, k);
        },
        [&](float from, float to) {
          // Distances were measured southward from the land's north edge, hence the subtraction.
          // `count` runs on through both sets of lines, which keeps the names unique.
          Flat(map, "Street" + std::to_string(count++), {x, 0.04f, land.north - (from + to) / 2},
               layout.road, to - from, colour);
        });
  }
  for (int k = 0; k <= rows; ++k) {
    const float z = layout.Centre(0, k).z + layout.Pitch() / 2;
    line(
        2 * columns + 1,
        [&](int p) {
          const int i = p / 2;
          return p % 2 ? streets(i, k - 1) || streets(i, k)
                       : streets(i - 1, k - 1) || streets(i, k - 1) || streets(i - 1, k) ||
                             streets(i, k);
        },
        [&](float from, float to) {
          Flat(map, "Street" + std::to_string(count++), {land.west + (from + to) / 2, 0.04f, z},
               to - from, layout.road, colour);
        });
  }
}

void BuildBlocks(Transform& map, const Layout& layout, const Legend& legend,
                 const MapPalette& palette, std::string_view name) {
  for (int r = 0; r < int(layout.rows.size()); ++r) {
    for (int c = 0; c < layout.columns; ++c) {
      const char letter = layout.At(c, r);
      if (letter == kOpenGround) continue;
      const auto it = legend.find(letter);
      if (it == legend.end()) {
        Log::Error(
            "Map {}: block {} of row {} is '{}', a letter the legend doesn't name; left "
            "as open ground",
            name, c, r, std::string(1, letter));
        continue;
      }
      // ReadLegend has already logged this letter.
      if (!it->second.kind) continue;
      GameObject& block = CreateObject("Block" + std::to_string(c) + "_" + std::to_string(r), &map);
      block.Tf().SetLocalPosition(layout.Centre(c, r));
      // The site only refers to the palette and the legend's options, so it is good for the build
      // call and must not outlive them.
      const BlockSite site{block.Tf(), c, r, layout.block, palette, it->second.options};
      Guarded(name, "block " + std::to_string(c) + " of row " + std::to_string(r),
              [&] { it->second.kind->build(site); });
    }
  }
}

// Only the keys present replace the Environment's own values. A bad colour is logged and the loop
// goes on, but a malformed "towardSun" throws and the fog is then not read.
void ReadLight(Environment& light, const Json& data, std::string_view name) {
  if (!data.contains("light")) return;
  Guarded(name, "light", [&] {
    const Json& l = data.at("light");
    const std::pair<const char*, Color*> colours[] = {{"sky", &light.sky},
                                                      {"sun", &light.sun},
                                                      {"ambientAbove", &light.ambientAbove},
                                                      {"ambientBelow", &light.ambientBelow}};
    for (const auto& [key, field] : colours) {
      if (l.contains(key) && !ParseColour(l.at(key), *field))
        Log::Error("Map {}: light: {} is {}, not 0xRRGGBB", name, key, l.at(key).dump());
    }
    if (l.contains("towardSun")) {
      const Json& sun = l.at("towardSun");
      light.towardSun = {sun.at(0).get<float>(), sun.at(1).get<float>(), sun.at(2).get<float>()};
    }
    if (l.contains("fog")) {
      light.fogStart = l.at("fog").at(0).get<float>();
      light.fogEnd = l.at("fog").at(1).get<float>();
    }
  });
}

// Each car is [x, z, heading in degrees], in metres from the map's origin.
void ParkCars(const Json& data, const MapPalette& palette, std::string_view name) {
  GameObject& parked = CreateObject("ParkedCars");
  int index = 0;
  Guarded(name, "cars", [&] {
    for (const Json& car : data.value("cars", Json::array())) {
      Guarded(name, "car " + car.dump(), [&] {
        const Vector3 at{car.at(0).get<float>(), 0.05f, car.at(1).get<float>()};
        const Quaternion heading = Quaternion::Euler({0, car.at(2).get<float>(), 0});
        GameObject& c = Instantiate(CarTemplate(palette.Pick("cars", unsigned(index))), at, heading,
                                    &parked.Tf());
        // The index moves on only once a car stands, so a skipped entry leaves no gap in the names
        // or in the run of colours.
        c.SetName("Car" + std::to_string(index++));
      });
    }
  });
}

// Every square of the grid, open ground too, as the crowds and the traffic see it.
std::vector<CrowdBlock> CrowdBlocks(const Layout& layout, const Legend& legend) {
  // Row by row from the north-west, with the ends of short rows filled in as open ground.
  std::vector<CrowdBlock> blocks;
  for (int r = 0; r < int(layout.rows.size()); ++r) {
    for (int c = 0; c < layout.columns; ++c)
      blocks.push_back(
          {layout.At(c, r), c, r, layout.Centre(c, r), HasStreets(layout, legend, c, r)});
  }
  return blocks;
}

Json ParseDescription(std::string_view description, std::string_view name) {
  try {
    Json data = Json::parse(description);
    if (data.is_object()) return data;
    Log::Error("Map {}: the description is not a JSON object; laid out as open ground", name);
  } catch (const Json::parse_error& e) {
    Log::Error("Map {}: the description is not JSON ({}); laid out as open ground", name, e.what());
  }
  // An empty object, not null: value() throws on anything but an object, and the callers rely on
  // it to supply their defaults.
  return Json::object();
}
}  // namespace

GameObject& BuildMap(std::string_view mapFile) {
  return BuildMapFrom(ContentData(mapFile), mapFile);
}

GameObject& BuildMapFrom(std::string_view description, std::string_view name) {
  const Json data = ParseDescription(description, name);
  const MapPalette palette(data.value("palette", Json::object()), std::string(name));
  const Layout layout = ReadLayout(data, name);
  const Legend legend = ReadLegend(data, name);
  const MapBounds land = layout.Land();

  GameObject& map = CreateObject("Map");
  ReadLight(map.AddComponent<Environment>(), data, name);
  const float width = land.east - land.west, depth = land.north - land.south;
  // The box is 1 m thick and centred at -0.5, so its top lies at y = 0, with "Mesh" drawn on it.
  // Streets at 0.04 m stay clear of that surface.
  GameObject& ground = Barrier(map.Tf(), "Ground",
                               {(land.west + land.east) / 2, -0.5f, (land.south + land.north) / 2},
                               {width, 1, depth});
  Flat(ground.Tf(), "Mesh", {0, 0.5f, 0}, width, depth, palette.Get("ground"));
  // Without a "road" colour no street is drawn, but the gaps between blocks keep their width and
  // CrowdBlocks still reports streets.
  if (palette.Has("road")) BuildStreets(map.Tf(), layout, legend, palette.Get("road"));
  BuildBlocks(map.Tf(), layout, legend, palette, name);

  std::optional<MapSide> sea;
  Guarded(name, "sea", [&] {
    if (!data.contains("sea")) return;
    const Json& options = data.at("sea");
    const std::string side = options.value("side", std::string("north"));
    // Set before BuildSea runs, so the walls and outskirts still get the side if building the sea
    // throws.
    sea = ReadSide(side);
    if (!sea) {
      Log::Error("Map {}: the sea's side is '{}', not north, east, south or west; no sea", name,
                 side);
      return;
    }
    BuildSea(map.Tf(), land, *sea, options, palette);
  });
  BuildWalls(map.Tf(), land, sea);
  Guarded(name, "outskirts", [&] {
    BuildOutskirts(map.Tf(), land, sea, data.value("outskirts", Json::object()), palette);
  });
  ParkCars(data, palette, name);
  // One list for crowds and traffic, so both plan on the same squares.
  const std::vector<CrowdBlock> blocks = CrowdBlocks(layout, legend);
  Guarded(name, "crowds", [&] {
    BuildCrowds(map.Tf(),
                PlanCrowds(data.value("crowds", Json::object()), blocks, layout.block, name));
  });
  Guarded(name, "traffic", [&] {
    BuildTraffic(map.Tf(), PlanTraffic(data.value("traffic", Json::object()), blocks, layout.block,
                                       layout.road, name));
  });
  return map;
}

}  // namespace Stompvale
