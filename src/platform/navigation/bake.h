#pragma once
// Baking a navigation mesh from the static solid geometry of the scene being run: used by the
// build's bake tool on each theme map, and by the tests on maps of their own.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace Stompvale {

class Scene;

// The walkers the mesh is made for, and how finely the ground is sampled.
struct NavBakeSettings {
  float agentRadius = 1.0f;  // metres kept from walls: a soldier with room, a jeep's half-width
  float agentHeight = 2.5f;  // metres of headroom
  float maxClimb = 0.5f;     // metres of step
  float maxSlope = 45;       // degrees
  float cellSize = 0.4f;     // metres, across
  float cellHeight = 0.2f;   // metres, up
  // Solids whose top lies below this height (the sea floor under the water) are out of reach
  // and left out.
  float lowestTop = -1;
  // No walker climbs above this height (metres): the roofs of buildings and the tops of walls
  // and monuments are left off the mesh, so that no point is ever found up there.
  float highestFloor = 3;
};

// Triangles in world space.
struct NavGeometry {
  std::vector<float> vertices;  // x, y, z
  std::vector<int> triangles;   // three vertex indices each
};

// The enabled, solid colliders of the scene that no rigid body moves: ground, buildings,
// walls, monuments. Triggers and bodies (parked cars, the dinosaur) are left out.
void GatherStaticGeometry(const Scene& scene, const NavBakeSettings& settings, NavGeometry& out);

struct NavBakeResult {
  std::vector<uint8_t> mesh;  // the mesh data an asset carries
  int polygons = 0;
  int vertices = 0;
  std::string error;  // set when the bake failed
};
NavBakeResult BakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings);

}  // namespace Stompvale
