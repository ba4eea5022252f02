// The city laid out from its description: a grid of blocks with streets between them.

#include "content/city_map.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/data.h"
#include "content/vehicles.h"
#include "dinosaur/vehicle_blast.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace Stompvale {

namespace {
using Json = nlohmann::json;

constexpr Color kAsphalt = Color::Hex(0x3b3f45);
constexpr Color kPavement = Color::Hex(0x9a968c);
constexpr Color kGrass = Color::Hex(0x5f9a45);
// Both palettes are indexed with % 5 further down; a change in length must change that too.
constexpr Color kWalls[] = {Color::Hex(0xc9b79c), Color::Hex(0xa7b5c2), Color::Hex(0xd8cfc4),
                            Color::Hex(0x8c9aa6), Color::Hex(0xb88f72)};
constexpr Color kCarPaints[] = {Color::Hex(0xc0392b), Color::Hex(0x2e86c1), Color::Hex(0xf1c40f),
                                Color::Hex(0xecf0f1), Color::Hex(0x27ae60)};

// The same map every run, whatever the game's random generator has done.
unsigned Hash(int x, int z, int salt) {
  // Unsigned arithmetic wraps, so overflow is well defined. The shifts bring high bits down to the
  // low ones, which count in the callers' remainders.
  unsigned h = unsigned(x) * 73856093u ^ unsigned(z) * 19349663u ^ unsigned(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// The size goes on a child, not on the slab itself, so that whatever is hung on the slab later (a
// crown, dust) is not stretched with it. The collider sits on the slab and gets the size directly.
// The position is in world space, also under a parent.
GameObject& Slab(Transform* parent, const std::string& name, Vector3 position, Vector3 size,
                 Color color, bool solid) {
  GameObject& slab = CreateObject(name, parent);
  slab.Tf().SetPosition(position);
  GameObject& look = CreateObject("Mesh", &slab.Tf());
  look.Tf().SetLocalScale(size);
  MeshRenderer& r = look.AddComponent<MeshRenderer>();
  r.color = color;
  if (solid) slab.AddComponent<BoxCollider>().SetSize(size);
  return slab;
}

// A smashed building sinks into its own dust.
std::shared_ptr<const AnimatorController> CollapseController() {
  // Built on the first call and shared by all smashable buildings, hence const.
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Collapse";
    clip->length = 2.5f;
    clip->loop = false;
    // The track finds its target by name, which must match the child made in Slab. Only the look
    // leans over; the collider on the parent is not turned.
    clip->tracks = {
        {"Mesh", TrackProperty::LocalEulerAngles, {{0, Vector3::zero}, {2.5f, {4, 0, 6}}}}};
    c->states = {{"Collapse", clip, 1}};
    return c;
  }();
  return controller;
}

// The place given is the middle of the building's foot: 20 high at 0.2, its centre goes to 10.2.
void Building(Transform& block, Vector3 at, Vector3 size, Color color, bool smashable, int index) {
  GameObject& b = Slab(&block, "Building" + std::to_string(index), at + Vector3{0, size.y / 2, 0},
                       size, color, true);
  if (!smashable) return;
  b.AddComponent<Buliding>();
  Animator& fall = b.AddComponent<Animator>();
  fall.controller = CollapseController();
  GameObject& dust = CreateObject("Dust", &b.Tf());
  ParticleEffect& cloud = dust.AddComponent<ParticleEffect>();
  cloud.kind = ParticleKind::Dust;
  cloud.size = size.x;
  cloud.playOnEnable = false;
}

// P is a lawn with six trees, S bare pavement, D four buildings that can be smashed; any other
// letter gives four plain ones. gx is the column and gz the row.
void Block(Transform& map, char kind, int gx, int gz, Vector3 centre, float size, float lowest,
           float highest) {
  GameObject& block =
      CreateObject(std::string("Block") + std::to_string(gx) + "_" + std::to_string(gz), &map);
  block.Tf().SetPosition(centre);
  const Vector3 kerb{size, 0.2f, size};
  if (kind == 'P') {
    Slab(&block.Tf(), "Lawn", centre + Vector3{0, 0.1f, 0}, kerb, kGrass, false);
    for (int t = 0; t < 6; ++t) {
      // Keeps trees to the middle four fifths of the block: with a size of 36, from -14.4 to about
      // 14.1.
      const float tx = float(Hash(gx, gz, t) % 100) / 100 * size * 0.8f - size * 0.4f;
      const float tz = float(Hash(gz, gx, t) % 100) / 100 * size * 0.8f - size * 0.4f;
      GameObject& tree =
          Slab(&block.Tf(), "Tree" + std::to_string(t), centre + Vector3{tx, 1.5f, tz},
               {0.6f, 3, 0.6f}, Color::Hex(0x6b4a2f), true);
      Slab(&tree.Tf(), "Crown", tree.Tf().Position() + Vector3{0, 2.5f, 0}, {3, 3, 3},
           Color::Hex(0x3f7f3a), false);
    }
    return;
  }
  Slab(&block.Tf(), "Pavement", centre + Vector3{0, 0.1f, 0}, kerb, kPavement, false);
  if (kind == 'S') return;
  // Four buildings a block, one to each corner, of heights the map's hash picks.
  const float half = size / 4;
  for (int i = 0; i < 4; ++i) {
    const Vector3 at = centre + Vector3{i % 2 ? half : -half, 0.2f, i / 2 ? half : -half};
    const unsigned h = Hash(gx, gz, i);
    const float height = lowest + float(h % 1000) / 1000 * (highest - lowest);
    // With a size of 36 the centres are 9 out and the width is 15, which leaves 3 between
    // neighbours and 1.5 to the kerb's edge.
    const float width = size / 2 - 3;
    Building(block.Tf(), at, {width, height, width}, kWalls[h % 5], kind == 'D', i);
  }
}
}  // namespace

// The heights and the grid must be in the file, or at() throws; block, road and cars have
// defaults.
void BuildCityMap(std::string_view mapFile) {
  const Json data = Json::parse(ContentData(mapFile));
  const float block = data.value("block", 36.0f);
  const float road = data.value("road", 14.0f);
  const float lowest = data.at("heights").at(0).get<float>();
  const float highest = data.at("heights").at(1).get<float>();
  const auto& grid = data.at("grid");
  const int rows = int(grid.size());
  // The first row sets the width: a longer row is cut, a shorter one leaves its last cells empty.
  const int cols = rows ? int(grid[0].get<std::string>().size()) : 0;
  const float pitch = block + road;

  GameObject& map = CreateObject("Map");
  // Four blocks of 36 with roads of 14 give 214, which is one road's width beyond the outer blocks
  // on each side.
  const float extent = pitch * float(std::max(rows, cols)) + road;
  GameObject& ground =
      Slab(&map.Tf(), "Ground", {0, -0.5f, 0}, {extent, 1, extent}, kAsphalt, true);
  ground.SetName("Ground");
  for (int r = 0; r < rows; ++r) {
    const std::string line = grid[std::size_t(r)].get<std::string>();
    for (int c = 0; c < cols && c < int(line.size()); ++c) {
      // The grid is centred on the origin with its first row at the +z end: in 3 rows of 4 at a
      // pitch of 50, the first cell is at x -75, z 50.
      const Vector3 centre{(float(c) - float(cols - 1) / 2) * pitch, 0,
                           (float(rows - 1) / 2 - float(r)) * pitch};
      Block(map.Tf(), line[std::size_t(c)], c, r, centre, block, lowest, highest);
    }
  }
  GameObject& parked = CreateObject("ParkedCars");
  int index = 0;
  // Each car is an array of x, z and its turn about y; the paints repeat after five cars.
  for (const Json& car : data.value("cars", Json::array())) {
    const Template tmpl = CarTemplate(kCarPaints[index % 5]);
    GameObject& c = Instantiate(tmpl, {car.at(0).get<float>(), 0.05f, car.at(1).get<float>()},
                                Quaternion::Euler({0, car.at(2).get<float>(), 0}), &parked.Tf());
    c.SetName("Car" + std::to_string(index++));
  }
}

}  // namespace Stompvale
