// The land's walls and what lies beyond them. The walls are tall so that nothing thrown leaves the
// map; the outskirts are only seen, so they have no colliders and stay cheap to draw.

#include "content/map_edges.h"

#include <string>

#include "content/model_kit.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace Stompvale {

namespace {
constexpr float kWallHeight = 40;
constexpr float kFar = 400;  // metres of outskirts beyond the walls: the haze hides the rest

constexpr MapSide kSides[] = {MapSide::North, MapSide::East, MapSide::South, MapSide::West};

MapSide Next(MapSide side) {
  return MapSide((int(side) + 1) % 4);
}
MapSide Previous(MapSide side) {
  return MapSide((int(side) + 3) % 4);
}

// An object on the edge, turned so that its +z points out across it and its +x along it.
GameObject& OnEdge(Transform& map, const std::string& name, const MapEdge& edge) {
  GameObject& object = CreateObject(name, &map);
  object.Tf().SetPosition(edge.middle);
  object.Tf().SetEulerAngles({0, edge.yaw, 0});
  return object;
}

// Mounds or towers along one edge, out where only their outlines show through the haze.
void Scenery(Transform& side, int count, float from, float to, bool towers,
             const MapPalette& palette, int salt) {
  for (int k = 0; k < count; ++k) {
    const float along = from + HashUnit(k, salt, 1) * (to - from);
    const float out = (towers ? 30 : 25) + HashUnit(k, salt, 2) * 130;
    const float a = HashUnit(k, salt, 3), b = HashUnit(k, salt, 4);
    const unsigned h = MapHash(k, salt, 5);
    if (towers) {
      const Vector3 size{10 + a * 14, 25 + b * 45, 10 + b * 12};
      ModelPart(side, "Tower" + std::to_string(k), Primitive::Cube, {along, size.y / 2, out}, size,
                palette.Pick(palette.Has("towers") ? "towers" : "walls", h));
    } else {
      const Vector3 size{30 + a * 45, 5 + b * 11, 18 + b * 24};
      ModelPart(side, "Mound" + std::to_string(k), Primitive::Sphere, {along, -size.y * 0.15f, out},
                size, palette.Pick("mounds", h), {0, a * 180, 0});
    }
  }
}
}  // namespace

std::optional<MapSide> ReadSide(std::string_view name) {
  if (name == "north") return MapSide::North;
  if (name == "east") return MapSide::East;
  if (name == "south") return MapSide::South;
  if (name == "west") return MapSide::West;
  return std::nullopt;
}

MapEdge EdgeOf(const MapBounds& land, MapSide side) {
  const float midX = (land.west + land.east) / 2, midZ = (land.south + land.north) / 2;
  const float width = land.east - land.west, depth = land.north - land.south;
  switch (side) {
    case MapSide::North:
      return {{midX, 0, land.north}, width, 0};
    case MapSide::East:
      return {{land.east, 0, midZ}, depth, 90};
    case MapSide::South:
      return {{midX, 0, land.south}, width, 180};
    case MapSide::West:
      return {{land.west, 0, midZ}, depth, 270};
  }
  return {};
}

void BuildWalls(Transform& map, const MapBounds& land, std::optional<MapSide> sea) {
  for (const MapSide side : kSides) {
    if (side == sea) continue;
    const MapEdge edge = EdgeOf(land, side);
    GameObject& wall = OnEdge(map, "Wall" + std::to_string(int(side)), edge);
    BoxCollider& solid = wall.AddComponent<BoxCollider>();
    solid.center = {0, kWallHeight / 2, 1};
    solid.SetSize({edge.length + 4, kWallHeight, 2});
  }
}

void BuildOutskirts(Transform& map, const MapBounds& land, std::optional<MapSide> sea,
                    const nlohmann::json& options, const MapPalette& palette) {
  const Color ground = palette.Get(options.value("ground", std::string("outskirts")));
  const int mounds = options.value("mounds", 0), towers = options.value("towers", 0);
  for (const MapSide side : kSides) {
    if (side == sea) continue;
    const MapEdge edge = EdgeOf(land, side);
    // Round the corners, but never out over the sea.
    const float from = -edge.length / 2 - (Previous(side) == sea ? 0 : kFar);
    const float to = edge.length / 2 + (Next(side) == sea ? 0 : kFar);
    GameObject& strip = OnEdge(map, "Outskirts" + std::to_string(int(side)), edge);
    Flat(strip.Tf(), "Ground", {(from + to) / 2, -0.05f, kFar / 2}, to - from, kFar, ground);
    const float near = 60;  // how far past the corners the scenery goes
    const float sceneryFrom = Previous(side) == sea ? from : -edge.length / 2 - near;
    const float sceneryTo = Next(side) == sea ? to : edge.length / 2 + near;
    Scenery(strip.Tf(), mounds / 4, sceneryFrom, sceneryTo, false, palette, int(side));
    Scenery(strip.Tf(), towers / 4, sceneryFrom, sceneryTo, true, palette, int(side) + 10);
  }
}

}  // namespace Stompvale
