// The blocks of town and open ground that every theme uses. Paths cross parks, squares and
// beaches along their middles and corner to corner, and nothing solid stands on them: that is
// where the levels put their people and soldiers.

#include "content/map_blocks.h"

#include <array>
#include <string>

#include "content/map_monuments.h"
#include "content/model_kit.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace Stompvale {

namespace {
using Json = nlohmann::json;

constexpr float kPathClearance = 3.5f;  // metres from a path's middle to anything solid

std::string Text(const Json& options, const char* key, const char* fallback) {
  return options.value(key, std::string(fallback));
}

// Each lot of a block holds one building: `lots` to a side, with alleys of 3 m between them.
void Buildings(const BlockSite& site) {
  const Json& o = site.options;
  Surface(site, "Pavement", "pavement");
  const Json heights = o.value("heights", Json::array({8, 30}));
  const Json footprint = o.value("footprint", Json::array({1, 1}));
  const float lowest = heights.at(0).get<float>(), highest = heights.at(1).get<float>();
  const float smallest = footprint.at(0).get<float>(), largest = footprint.at(1).get<float>();
  const int lots = std::max(1, o.value("lots", 2));
  const float lot = site.size / float(lots);
  BuildingLook look;
  look.roofShape = Text(o, "roof", "");
  look.floor = o.value("floor", 0.0f);
  look.windows = site.palette.Get("windows");
  const std::string walls = Text(o, "walls", "walls");
  const bool smashable = o.value("smashable", false);
  const bool annexes = o.value("annex", false);
  for (int i = 0; i < lots * lots; ++i) {
    const float x = (float(i % lots) - float(lots - 1) / 2) * lot;
    const float z = (float(i / lots) - float(lots - 1) / 2) * lot;
    const unsigned h = MapHash(site.column, site.row, i);
    const float width = lot - 3;
    const float across = smallest + HashUnit(site.column, site.row, i + 50) * (largest - smallest);
    const float deep = smallest + HashUnit(site.row, site.column, i + 90) * (largest - smallest);
    look.size = {width * across, lowest + float(h % 1000) / 1000 * (highest - lowest),
                 width * deep};
    look.walls = site.palette.Pick(walls, h);
    look.roof = site.palette.Pick("roofs", h / 7);
    look.annex = annexes && h % 3 == 0;
    Building(site.block, "Building" + std::to_string(i), {x, 0.2f, z}, look, smashable);
  }
}

void Tree(const BlockSite& site, const std::string& kind, const std::string& name, Vector3 at,
          unsigned hash) {
  if (kind == "palm") {
    Palm(site.block, name, at, 6.5f + float(hash % 300) / 100, site.palette.Get("palmTrunk"),
         site.palette.Get("fronds"), hash);
  } else {
    RoundTree(site.block, name, at, site.palette.Get("trunk"), site.palette.Get("crown"));
  }
}

// A tree or a palm at each corner of the block, when the legend asks for them.
void CornerTrees(const BlockSite& site) {
  const std::string corners = Text(site.options, "corners", "");
  if (corners.empty()) return;
  const float c = site.size / 2 - 3;
  for (int i = 0; i < 4; ++i) {
    Tree(site, corners, "Corner" + std::to_string(i), {i % 2 ? c : -c, 0.2f, i / 2 ? c : -c},
         MapHash(site.column, site.row, i + 20));
  }
}

void Square(const BlockSite& site) {
  Surface(site, "Pavement", "pavement");
  CornerTrees(site);
}

void Path(const BlockSite& site, const std::string& name, Vector3 size, Color colour) {
  Slab(site.block, name, {0, 0.21f, 0}, size, colour, false);
}

// Lawn or sand with trees off its paths, and a pond in the middle when it is an oasis.
void Park(const BlockSite& site) {
  const Json& o = site.options;
  Surface(site, "Lawn", "grass");
  if (o.value("paths", true)) {
    const Color paving = site.palette.Get(Text(o, "pathColour", "pavement"));
    Path(site, "PathAcross", {site.size, 0.02f, 3}, paving);
    Path(site, "PathAlong", {3, 0.02f, site.size}, paving);
  }
  if (const float pond = o.value("pond", 0.0f); pond > 0) {
    ModelPart(site.block, "Pond", Primitive::Cylinder, {0, 0.22f, 0}, {pond * 2, 0.02f, pond * 2},
              site.palette.Get("water"));
  }
  const std::string kind = Text(o, "trees", "round");
  int t = 0;
  for (const Vector3& at :
       ScatterOffPaths(site.column, site.row, o.value("count", 6), site.size, kPathClearance)) {
    Tree(site, kind, "Tree" + std::to_string(t), at + Vector3{0, 0.2f, 0},
         MapHash(site.column, site.row, t + 40));
    ++t;
  }
}

// A stall faces the market's middle: a counter under an awning, goods on it.
void Stall(const BlockSite& site, int index, Vector3 at, float facing) {
  GameObject& stall = CreateObject("Stall" + std::to_string(index), &site.block);
  stall.Tf().SetLocalPosition(at);
  stall.Tf().SetLocalEulerAngles({0, facing, 0});
  BoxCollider& solid = stall.AddComponent<BoxCollider>();
  solid.center = {0, 1.4f, 0};
  solid.SetSize({4.4f, 2.8f, 3});
  const unsigned h = MapHash(site.column, site.row, index + 60);
  Transform& t = stall.Tf();
  const Color wood = site.palette.Get("wood");
  ModelPart(t, "Counter", Primitive::Cube, {0, 0.5f, 0.6f}, {4, 1, 1.6f}, wood);
  ModelPart(t, "Awning", Primitive::Cube, {0, 2.7f, 0}, {4.6f, 0.15f, 3.2f},
            site.palette.Pick("awnings", h));
  ModelPart(t, "PostLeft", Primitive::Cube, {-2.1f, 1.3f, -1.3f}, {0.15f, 2.6f, 0.15f}, wood);
  ModelPart(t, "PostRight", Primitive::Cube, {2.1f, 1.3f, -1.3f}, {0.15f, 2.6f, 0.15f}, wood);
  ModelPart(t, "Goods", Primitive::Sphere, {-0.9f, 1.25f, 0.6f}, {1.1f, 0.6f, 1},
            site.palette.Pick("goods", h));
  ModelPart(t, "Crate", Primitive::Cube, {1, 1.3f, 0.6f}, {1, 0.6f, 0.9f},
            site.palette.Pick("goods", h / 5));
}

// Stalls round the edges of an open paving, two to a side, the middles and corners left free.
void Market(const BlockSite& site) {
  Surface(site, "Pavement", "pavement");
  const float out = site.size * 0.42f, along = site.size * 0.22f;
  const std::array<float, 4> facings = {180, 270, 0, 90};  // north, east, south, west sides
  int index = 0;
  for (int side = 0; side < 4; ++side) {
    const Quaternion turn = Quaternion::Euler({0, facings[std::size_t(side)], 0});
    for (const float a : {-along, along}) {
      Stall(site, index++, turn * Vector3{a, 0.2f, -out}, facings[std::size_t(side)]);
    }
  }
  CornerTrees(site);
}

// Sand left open to the sea, with parasols and towels to trample and a palm or two.
void Beach(const BlockSite& site) {
  const Json& o = site.options;
  const int parasols = o.value("parasols", 6), palms = o.value("palms", 2);
  const auto places =
      ScatterOffPaths(site.column, site.row, parasols + palms, site.size, kPathClearance);
  for (std::size_t i = 0; i < places.size(); ++i) {
    const unsigned h = MapHash(site.column, site.row, int(i) + 70);
    const std::string name = std::to_string(i);
    if (int(i) < palms) {
      Tree(site, "palm", "Palm" + name, places[i], h);
      continue;
    }
    GameObject& parasol = CreateObject("Parasol" + name, &site.block);
    parasol.Tf().SetLocalPosition(places[i]);
    ModelPart(parasol.Tf(), "Pole", Primitive::Cylinder, {0, 1.2f, 0}, {0.12f, 1.2f, 0.12f},
              Color::Hex(0xf2efe6));
    ModelPart(parasol.Tf(), "Shade", Primitive::Sphere, {0, 2.4f, 0}, {3.4f, 0.9f, 3.4f},
              site.palette.Pick("parasols", h));
    ModelPart(parasol.Tf(), "Towel", Primitive::Cube, {1.3f, 0.03f, 0.4f}, {1, 0.04f, 2},
              site.palette.Pick("towels", h / 3), {0, float(h % 60), 0});
  }
}

constexpr BlockKind kKinds[] = {
    {"buildings", Buildings, true},
    {"square", Square, true},
    {"park", Park, true},
    {"market", Market, true},
    {"beach", Beach, false},
    {"pyramid", PyramidBlock, true},
    {"obelisks", ObelisksBlock, true},
    {"sphinx", SphinxBlock, true},
};
}  // namespace

const BlockKind* FindBlockKind(std::string_view name) {
  for (const BlockKind& kind : kKinds) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

std::string BlockKindNames() {
  std::string names;
  for (const BlockKind& kind : kKinds)
    names += (names.empty() ? "" : ", ") + std::string(kind.name);
  return names;
}

void Surface(const BlockSite& site, const char* name, const char* defaultColour) {
  const Color colour = site.palette.Get(Text(site.options, "surface", defaultColour));
  Slab(site.block, name, {0, 0.1f, 0}, {site.size, 0.2f, site.size}, colour, false);
}

}  // namespace Stompvale
