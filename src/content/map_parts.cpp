// The maps' shared pieces. A smashed building squashes into the ground over a few seconds while a
// heap of rubble grows in its dust; only then does its collider go, so the dinosaur stands back
// from the fall and walks over the heap afterwards.

#include "content/map_parts.h"

#include <cmath>
#include <memory>
#include <set>

#include "content/model_kit.h"
#include "dinosaur/vehicle_blast.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace Stompvale {

namespace {
using Json = nlohmann::json;

// What a map gets for a name its palette leaves out: the city's colours.
const std::map<std::string, std::vector<Color>, std::less<>>& DefaultColours() {
  // Every list here holds at least one colour, and a new one must too: MapPalette::Pick takes a
  // hash modulo the list's length.
  static const std::map<std::string, std::vector<Color>, std::less<>> colours = {
      {"ground", {Color::Hex(0x3b3f45)}},
      {"pavement", {Color::Hex(0x9a968c)}},
      {"grass", {Color::Hex(0x5f9a45)}},
      {"trunk", {Color::Hex(0x6b4a2f)}},
      {"crown", {Color::Hex(0x3f7f3a)}},
      {"water", {Color::Hex(0x2f8fb8)}},
      {"windows", {Color::Hex(0x3a4a5a)}},
      {"palmTrunk", {Color::Hex(0x8a6a48)}},
      {"fronds", {Color::Hex(0x4f8a3a)}},
      {"stone", {Color::Hex(0xcfae74)}},
      {"obelisk", {Color::Hex(0xb89870)}},
      {"gold", {Color::Hex(0xe0b84a)}},
      {"headdress", {Color::Hex(0x8c7a5a)}},
      {"wood", {Color::Hex(0x8a6642)}},
      {"outskirts", {Color::Hex(0x55595e)}},
      {"lamp", {Color::Hex(0xfff2a8)}},
      {"lighthouse", {Color::Hex(0xf4f1ea), Color::Hex(0xc8372d)}},
      {"roofs", {Color::Hex(0x8a5a44)}},
      {"mounds", {Color::Hex(0x6f8a4a)}},
      {"awnings", {Color::Hex(0xc0392b), Color::Hex(0x2e86c1), Color::Hex(0xf1c40f)}},
      {"goods", {Color::Hex(0xd35400), Color::Hex(0x27ae60), Color::Hex(0xf4d03f)}},
      {"parasols", {Color::Hex(0xe74c3c), Color::Hex(0x3498db), Color::Hex(0xf1c40f)}},
      {"towels", {Color::Hex(0xecf0f1), Color::Hex(0x1abc9c), Color::Hex(0xe67e22)}},
      {"walls",
       {Color::Hex(0xc9b79c), Color::Hex(0xa7b5c2), Color::Hex(0xd8cfc4), Color::Hex(0x8c9aa6),
        Color::Hex(0xb88f72)}},
      {"cars",
       {Color::Hex(0xc0392b), Color::Hex(0x2e86c1), Color::Hex(0xf1c40f), Color::Hex(0xecf0f1),
        Color::Hex(0x27ae60)}},
  };
  return colours;
}

// Smashing disables what held the building up: dust first, the collider once it lies flat.
class BuildingCollapse : public Component {
 public:
  // The clip's events in CollapseController name these two methods as text, so renaming one means
  // changing it there as well.
  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(BuildingCollapse, RaiseDust),
                        STOMPVALE_CALL(BuildingCollapse, Settle))

  void RaiseDust() {
    if (Transform* heap = Tf().Find("Heap")) heap->Owner().SetActive(true);
    if (Transform* dust = Tf().Find("Dust")) {
      if (auto* cloud = dust->Owner().GetComponent<ParticleEffect>()) cloud->Play();
    }
  }
  // Comes at 2.3 s, just after the mesh reaches its flattest at 2.2 s. Any earlier and walkers
  // could enter walls that are still falling.
  void Settle() {
    if (auto* walls = GetComponent<BoxCollider>()) walls->SetEnabled(false);
  }
};

// One controller is built on first use and shared by every smashable building. Its tracks reach
// the children by name, so Building and MakeSmashable must go on calling them "Mesh" and "Heap".
std::shared_ptr<const AnimatorController> CollapseController() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Collapse";
    clip->length = 2.5f;
    clip->loop = false;
    // The mesh drops to 85% of its height in the first 0.3 s while bulging a little, then sinks to
    // 4%: a 20 m building ends 0.8 m high. The heap grows to full size over the same 2.2 s, so it
    // covers what is left.
    clip->tracks = {
        {"Mesh",
         TrackProperty::LocalScale,
         {{0, Vector3::one}, {0.3f, {1.03f, 0.85f, 1.03f}}, {2.2f, {1.12f, 0.04f, 1.12f}}}},
        {"Mesh", TrackProperty::LocalEulerAngles, {{0, Vector3::zero}, {1.2f, {4, 0, 6}}}},
        {"Heap", TrackProperty::LocalScale, {{0, Vector3::zero}, {2.2f, Vector3::one}}},
    };
    clip->events = {{0.02f, "RaiseDust", {}}, {2.3f, "Settle", {}}};
    c->states = {{"Collapse", clip, 1}};
    return c;
  }();
  return controller;
}

// Everything here hangs from the mesh, whose origin is at ground level, so it squashes along with
// the walls and s.y is the top of them. A shape other than "flat" or "gable" adds no roof.
void Roof(Transform& mesh, const BuildingLook& look) {
  const Vector3 s = look.size;
  if (look.roofShape == "flat") {
    ModelPart(mesh, "Roof", Primitive::Cube, {0, s.y + 0.2f, 0}, {s.x + 0.4f, 0.4f, s.z + 0.4f},
              look.roof);
  } else if (look.roofShape == "gable") {
    // A square beam on its edge: the half above the walls is the gable.
    const float side = s.x * 0.72f;
    // Turned by 45 degrees, the beam is as wide as its diagonal, 0.72 * 1.414 = 1.02 times the
    // walls. On walls 10 m wide it overhangs about 9 cm a side and its ridge stands about 5.1 m
    // above them.
    ModelPart(mesh, "Roof", Primitive::Cube, {0, s.y, 0}, {side, side, s.z + 0.4f}, look.roof,
              {0, 0, 45});
  }
  if (look.annex) {
    ModelPart(mesh, "Annex", Primitive::Cube, {s.x * 0.2f, s.y + 1.2f, s.z * 0.2f},
              {s.x * 0.45f, 2.4f, s.z * 0.45f}, look.walls);
  }
  // A step of zero or less would keep the loop below from ever ending.
  if (look.floor <= 0) return;
  int band = 0;
  // Walls 12 m high with 3 m floors get bands at 1.8, 4.8, 7.8 and 10.8 m; the limit keeps a
  // band's middle at least 1 m below the top. Each band stands 6 cm proud of the walls, or it
  // would be hidden inside them.
  for (float y = look.floor * 0.6f; y < s.y - 1; y += look.floor) {
    ModelPart(mesh, "Floor" + std::to_string(band++), Primitive::Cube, {0, y, 0},
              {s.x + 0.12f, look.floor * 0.35f, s.z + 0.12f}, look.windows);
  }
}

void MakeSmashable(GameObject& building, const BuildingLook& look) {
  const Vector3 s = look.size;
  building.AddComponent<Animator>().controller = CollapseController();
  building.AddComponent<BuildingCollapse>();
  building.AddComponent<Buliding>();  // last: it holds the animator back from its creation on
  // The heap is a child of the building and not of the mesh, so it can grow while the mesh is
  // squashed. It is lowered by half the height because the building's origin is at its middle.
  GameObject& heap = CreateObject("Heap", &building.Tf());
  heap.Tf().SetLocalPosition({0, -s.y / 2, 0});
  heap.Tf().SetLocalScale(Vector3::zero);
  ModelPart(heap.Tf(), "Rubble", Primitive::Sphere, Vector3::zero,
            {s.x * 1.15f, std::min(s.y * 0.5f, 4.0f), s.z * 1.15f}, look.walls.Shaded(0.7f));
  // Stays off until RaiseDust switches it on at the start of the collapse.
  heap.SetActive(false);
  GameObject& dust = CreateObject("Dust", &building.Tf());
  ParticleEffect& cloud = dust.AddComponent<ParticleEffect>();
  cloud.kind = ParticleKind::Dust;
  cloud.size = s.x;
  cloud.duration = 3;
  cloud.playOnEnable = false;
}
}  // namespace

// ---- the palette ----

bool ParseColour(const Json& text, Color& colour) {
  // The type is checked first because get_ref throws on a value that isn't a string. On failure
  // `colour` is left as it was.
  if (!text.is_string()) return false;
  const auto parsed = Color::FromHexText(text.get_ref<const std::string&>());
  if (parsed) colour = *parsed;
  return parsed.has_value();
}

MapPalette::MapPalette(const Json& palette, std::string mapName) : mapName_(std::move(mapName)) {
  if (!palette.is_object()) return;
  for (const auto& [name, value] : palette.items()) {
    std::vector<Color> list;
    // A single colour is wrapped in an array so that both forms take the same path; a bad entry is
    // logged and skipped while the rest of its list is kept.
    for (const Json& entry : value.is_array() ? value : Json::array({value})) {
      Color c;
      if (ParseColour(entry, c)) {
        list.push_back(c);
      } else {
        Log::Error("Map {}: palette colour '{}' is {}, not 0xRRGGBB", mapName_, name, entry.dump());
      }
    }
    // A name with no readable colour is left out altogether, so Find falls back to the defaults
    // and Pick never meets an empty list.
    if (!list.empty()) colours_[name] = std::move(list);
  }
}

// A map's own list replaces the default one whole; the two are not merged. The pointer is into the
// palette or the static defaults, so it must not outlive the palette.
const std::vector<Color>* MapPalette::Find(std::string_view name) const {
  if (auto it = colours_.find(name); it != colours_.end()) return &it->second;
  const auto& defaults = DefaultColours();
  if (auto it = defaults.find(name); it != defaults.end()) return &it->second;
  return nullptr;
}

// Names are tried before hex text. With the five default walls a hash of 7 picks index 2; text
// that is neither is logged and comes out white.
Color MapPalette::Pick(std::string_view nameOrHex, unsigned hash) const {
  if (const std::vector<Color>* list = Find(nameOrHex)) return (*list)[hash % list->size()];
  Color c;
  if (ParseColour(Json(std::string(nameOrHex)), c)) return c;
  Log::Error("Map {}: no colour '{}' in its palette", mapName_, nameOrHex);
  return Color::White();
}

Color MapPalette::Get(std::string_view nameOrHex) const {
  return Pick(nameOrHex, 0);
}

// ---- hashes ----

unsigned MapHash(int x, int z, int salt) {
  // Worked in unsigned so that negative coordinates and overflow wrap in a defined way. Changing
  // any step here rearranges every map.
  unsigned h = unsigned(x) * 73856093u ^ unsigned(z) * 19349663u ^ unsigned(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// The remainder is at most 9999, so the result stops at 0.9999 and never reaches 1.
float HashUnit(int x, int z, int salt) {
  return float(MapHash(x, z, salt) % 10000) / 10000;
}

// ---- slabs and buildings ----

GameObject& Slab(Transform& parent, const std::string& name, Vector3 localPosition, Vector3 size,
                 Color color, bool solid) {
  // The size goes to the mesh and collider, not to this object's scale, so children added later,
  // such as RoundTree's crown, aren't stretched.
  GameObject& slab = CreateObject(name, &parent);
  slab.Tf().SetLocalPosition(localPosition);
  ModelPart(slab.Tf(), "Mesh", Primitive::Cube, Vector3::zero, size, color);
  if (solid) slab.AddComponent<BoxCollider>().SetSize(size);
  return slab;
}

GameObject& Flat(Transform& parent, const std::string& name, Vector3 localPosition, float width,
                 float depth, Color color) {
  return ModelPart(parent, name, Primitive::Plane, localPosition, {width, 1, depth}, color);
}

GameObject& Barrier(Transform& parent, const std::string& name, Vector3 localPosition,
                    Vector3 size) {
  GameObject& barrier = CreateObject(name, &parent);
  barrier.Tf().SetLocalPosition(localPosition);
  barrier.AddComponent<BoxCollider>().SetSize(size);
  return barrier;
}

GameObject& Building(Transform& parent, const std::string& name, Vector3 base,
                     const BuildingLook& look, bool smashable) {
  const Vector3 s = look.size;
  GameObject& building = CreateObject(name, &parent);
  // The origin is at mid-height so the collider needs no offset. A 12 m building is raised 6 m and
  // its mesh lowered 6 m again.
  building.Tf().SetLocalPosition(base + Vector3{0, s.y / 2, 0});
  building.AddComponent<BoxCollider>().SetSize(s);
  // The look stands on the ground, so squashing it keeps its foot where it was.
  GameObject& mesh = CreateObject("Mesh", &building.Tf());
  mesh.Tf().SetLocalPosition({0, -s.y / 2, 0});
  ModelPart(mesh.Tf(), "Walls", Primitive::Cube, {0, s.y / 2, 0}, s, look.walls);
  Roof(mesh.Tf(), look);
  if (smashable) MakeSmashable(building, look);
  return building;
}

// ---- trees ----

void RoundTree(Transform& parent, const std::string& name, Vector3 foot, Color trunk, Color crown) {
  // The crown is placed from the trunk's middle, 1.5 m up, so it spans 2.5 to 5.5 m and overlaps
  // the trunk's top by half a metre.
  GameObject& tree = Slab(parent, name, foot + Vector3{0, 1.5f, 0}, {0.6f, 3, 0.6f}, trunk, true);
  ModelPart(tree.Tf(), "Crown", Primitive::Cube, {0, 2.5f, 0}, {3, 3, 3}, crown);
}

void Palm(Transform& parent, const std::string& name, Vector3 foot, float height, Color trunk,
          Color fronds, unsigned hash) {
  GameObject& palm = CreateObject(name, &parent);
  palm.Tf().SetLocalPosition(foot);
  // The trunk always leans the same way in its own space; this turn is what varies the direction
  // between palms.
  palm.Tf().SetLocalEulerAngles({0, float(hash % 360), 0});
  BoxCollider& solid = palm.AddComponent<BoxCollider>();
  solid.center = {0, height / 2, 0};
  solid.SetSize({0.8f, height, 0.8f});
  // Two leaning lengths of trunk, the upper one leaning more: the curve of a palm.
  const float half = height / 2;
  Vector3 top = Vector3::zero;
  int part = 0;
  // Each length is centred half its length beyond `top`, which then moves to its far end, so the
  // next piece starts there. An 8 m palm ends about 1.3 m to the side of its foot, while its
  // collider stays upright.
  for (const float lean : {5.0f, 14.0f}) {
    const Quaternion tilt = Quaternion::Euler({lean, 0, 0});
    ModelPart(palm.Tf(), "Trunk" + std::to_string(part++), Primitive::Cylinder,
              top + tilt * Vector3{0, half / 2, 0}, {0.5f, half / 2, 0.5f}, trunk, {lean, 0, 0});
    top += tilt * Vector3{0, half, 0};
  }
  ModelPart(palm.Tf(), "Heart", Primitive::Sphere, top, {1.1f, 0.7f, 1.1f}, fronds.Shaded(0.8f));
  for (int f = 0; f < 6; ++f) {
    // Fronds are 60 degrees apart and droop by 28. Each is 3.6 m long and centred 1.7 m out, so
    // its inner end lies inside the heart.
    const Vector3 euler{28, float(f) * 60 + float(hash % 40), 0};
    ModelPart(palm.Tf(), "Frond" + std::to_string(f), Primitive::Cube,
              top + Quaternion::Euler(euler) * Vector3{0, 0, 1.7f}, {0.9f, 0.1f, 3.6f}, fronds,
              euler);
  }
}

// ---- scattering ----

std::vector<Vector3> ScatterOffPaths(int column, int row, int count, float size, float clearance) {
  std::vector<Vector3> places;
  const float reach = size / 2 - 2;
  // Rejected tries count too, so a tight block may return fewer than `count` places instead of
  // looping on.
  for (int attempt = 0; attempt < count * 12 && int(places.size()) < count; ++attempt) {
    const float x = (HashUnit(column, row, attempt) * 2 - 1) * reach;
    // The swapped arguments alone would give z = x wherever column equals row, putting every try
    // on a diagonal path; the offset on `attempt` prevents that.
    const float z = (HashUnit(row, column, attempt + 977) * 2 - 1) * reach;
    // Distance to the nearer diagonal: x = 10, z = -5 gives 5 * 0.7071, about 3.5 m, which a
    // clearance of 4 rejects.
    const float offDiagonal = std::fabs(std::fabs(x) - std::fabs(z)) * 0.7071f;
    if (std::fabs(x) < clearance || std::fabs(z) < clearance || offDiagonal < clearance) continue;
    bool crowded = false;
    for (const Vector3& p : places)
      crowded = crowded || (p - Vector3{x, 0, z}).Magnitude() < 4;
    if (!crowded) places.push_back({x, 0, z});
  }
  return places;
}

}  // namespace Stompvale
