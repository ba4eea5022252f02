// The sea. A low kerb at the water's edge stops every walker, the dinosaur, people and soldiers
// alike, a few metres into the shallows, while what the dinosaur throws flies over it and sinks
// under the water to a sea floor. A railed pier leads out to the lighthouse.

#include <cmath>
#include <string>

#include "content/map_edges.h"
#include "content/model_kit.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace Stompvale {

namespace {
constexpr float kFar = 400;          // metres of sea out to the haze and along the coast
constexpr float kKerbHeight = 1.6f;  // above any walker's step, below a thrown car's flight
constexpr float kSeaFloor = -8;
constexpr float kDeck = 0.3f;      // the pier's top: one easy step up from the sand
constexpr float kPlatform = 18;    // the square at the pier's end, round the lighthouse
constexpr float kPostSpacing = 4;  // metres between a railing's posts

// Posts and a top rail from `from` to `to` on the deck, with a collider as high as the kerb.
void Railing(Transform& sea, const std::string& name, Vector3 from, Vector3 to, Color wood) {
  const Vector3 line = to - from;
  const float length = line.Magnitude();
  GameObject& railing = CreateObject(name, &sea);
  railing.Tf().SetLocalPosition((from + to) / 2);
  railing.Tf().SetLocalEulerAngles({0, std::atan2(line.x, line.z) * 180 / Mathf::PI, 0});
  BoxCollider& solid = railing.AddComponent<BoxCollider>();
  solid.center = {0, kKerbHeight / 2, 0};
  solid.SetSize({0.4f, kKerbHeight, length});
  const int posts = std::max(1, int(length / kPostSpacing));
  for (int p = 0; p <= posts; ++p) {
    const float z = -length / 2 + length * float(p) / float(posts);
    ModelPart(railing.Tf(), "Post" + std::to_string(p), Primitive::Cube, {0, 0.6f, z},
              {0.18f, 1.2f, 0.18f}, wood);
  }
  ModelPart(railing.Tf(), "Rail", Primitive::Cube, {0, 1.2f, 0}, {0.14f, 0.14f, length}, wood);
}

void Lighthouse(Transform& sea, Vector3 at, const MapPalette& palette) {
  GameObject& tower = CreateObject("Lighthouse", &sea);
  tower.Tf().SetLocalPosition(at);
  BoxCollider& solid = tower.AddComponent<BoxCollider>();
  solid.center = {0, 12, 0};
  solid.SetSize({6.6f, 24, 6.6f});
  Transform& t = tower.Tf();
  for (int band = 0; band < 5; ++band) {
    const float width = 6.4f - 0.35f * float(band);
    ModelPart(t, "Band" + std::to_string(band), Primitive::Cylinder, {0, 2 + 4 * float(band), 0},
              {width, 2, width}, palette.Pick("lighthouse", unsigned(band)));
  }
  ModelPart(t, "Gallery", Primitive::Cylinder, {0, 20.3f, 0}, {6.2f, 0.3f, 6.2f},
            Color::Hex(0x3a3a3a));
  ModelPart(t, "Lantern", Primitive::Cylinder, {0, 22, 0}, {3.4f, 1.4f, 3.4f}, palette.Get("lamp"));
  ModelPart(t, "Cap", Primitive::Sphere, {0, 24, 0}, {3.8f, 2.8f, 3.8f},
            palette.Pick("lighthouse", 1));
}

// From the beach out over the water on piles, to a railed square with the lighthouse.
void Pier(Transform& sea, const nlohmann::json& pier, float shallows, const MapPalette& palette) {
  const float at = pier.value("at", 0.0f);
  const float length = pier.value("length", 60.0f);
  const float width = pier.value("width", 10.0f);
  const float approach = shallows + 8;  // the deck starts on the sand
  const Color wood = palette.Get("wood");
  Slab(sea, "PierDeck", {at, kDeck - 0.3f, (length - approach) / 2},
       {width, 0.6f, length + approach}, wood, true);
  int pile = 0;
  for (float z = 4; z < length + kPlatform; z += 8) {
    for (const float side : {-1.0f, 1.0f}) {
      ModelPart(sea, "Pile" + std::to_string(pile++), Primitive::Cylinder,
                {at + side * (width / 2 - 0.5f), kSeaFloor / 2, z}, {0.7f, -kSeaFloor / 2, 0.7f},
                wood);
    }
  }
  const float edge = width / 2 - 0.2f, square = kPlatform / 2 - 0.2f;
  Railing(sea, "PierRailLeft", {at - edge, kDeck, 0}, {at - edge, kDeck, length}, wood);
  Railing(sea, "PierRailRight", {at + edge, kDeck, 0}, {at + edge, kDeck, length}, wood);
  Slab(sea, "Platform", {at, kDeck - 0.3f, length + kPlatform / 2}, {kPlatform, 0.6f, kPlatform},
       wood, true);
  const float end = length + kPlatform - 0.2f;
  Railing(sea, "PlatformRailFar", {at - square, kDeck, end}, {at + square, kDeck, end}, wood);
  Railing(sea, "PlatformRailLeft", {at - square, kDeck, length}, {at - square, kDeck, end}, wood);
  Railing(sea, "PlatformRailRight", {at + square, kDeck, length}, {at + square, kDeck, end}, wood);
  Railing(sea, "PlatformRailNearLeft", {at - square, kDeck, length + 0.2f},
          {at - edge, kDeck, length + 0.2f}, wood);
  Railing(sea, "PlatformRailNearRight", {at + edge, kDeck, length + 0.2f},
          {at + square, kDeck, length + 0.2f}, wood);
  if (pier.value("lighthouse", true)) Lighthouse(sea, {at, kDeck, length + kPlatform / 2}, palette);
}

void Kerb(Transform& sea, const std::string& name, float from, float to) {
  if (to <= from) return;
  Barrier(sea, name, {(from + to) / 2, kKerbHeight / 2, 0.5f}, {to - from, kKerbHeight, 1});
}
}  // namespace

void BuildSea(Transform& map, const MapBounds& land, MapSide side, const nlohmann::json& options,
              const MapPalette& palette) {
  const MapEdge edge = EdgeOf(land, side);
  GameObject& seaObject = CreateObject("Sea", &map);
  seaObject.Tf().SetPosition(edge.middle);
  seaObject.Tf().SetEulerAngles({0, edge.yaw, 0});
  Transform& sea = seaObject.Tf();
  const float shallows = options.value("shallows", 6.0f);
  const float half = edge.length / 2;
  const float wide = edge.length + 2 * kFar;
  Flat(sea, "Water", {0, 0.12f, (kFar - shallows) / 2}, wide, kFar + shallows,
       palette.Get("water"));
  Flat(sea, "Surf", {0, 0.13f, 0.6f - shallows}, wide, 1.2f, Color::Hex(0xf4fbfc));
  Barrier(sea, "SeaFloor", {0, kSeaFloor - 0.5f, kFar / 2}, {wide, 1, kFar});
  if (!options.contains("pier")) {
    Kerb(sea, "Kerb", -half, half);
    return;
  }
  const nlohmann::json& pier = options.at("pier");
  const float at = pier.value("at", 0.0f), width = pier.value("width", 10.0f);
  Kerb(sea, "KerbLeft", -half, at - width / 2 + 0.4f);
  Kerb(sea, "KerbRight", at + width / 2 - 0.4f, half);
  Pier(sea, pier, shallows, palette);
}

}  // namespace Stompvale
