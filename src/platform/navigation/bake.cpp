// The bake over Recast: rasterise the solids, keep what a walker can stand on, erode it by the
// walker's radius, trace its outline into polygons, and pack them for Detour.

#include "platform/navigation/bake.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace Stompvale {

namespace {

// Turns a scene's static colliders into packed Detour mesh data in two independent steps:
// GatherStaticGeometry flattens the colliders into a triangle list, and BakeNavMesh takes such a
// list through Recast. The bake hands one Work object to BuildContours, BuildPolygons and Pack in
// that order, each reading what the one before left in it. A stage returns null on success or a
// fixed message, and the first message skips the remaining stages and becomes the result's error.
constexpr int kVertsPerPoly = 6;
constexpr unsigned short kWalkFlag = 1;

// The twelve triangles of a box, outward faces, over corners numbered by bits x, y, z.
constexpr int kBoxTriangles[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};

void AddBox(NavGeometry& out, const std::array<Vector3, 8>& corners) {
  // Taken before the corners go in, so the table's indices land on this box's own vertices: a
  // second box starts at 8, and its first triangle 0, 2, 1 becomes 8, 10, 9.
  const int base = int(out.vertices.size() / 3);
  for (const Vector3& c : corners)
    out.vertices.insert(out.vertices.end(), {c.x, c.y, c.z});
  // The winding matters because Recast judges slope by the triangle's normal: the top face's 2, 6,
  // 3 points up and can become floor, while the bottom face points down and cannot.
  for (const int i : kBoxTriangles)
    out.triangles.push_back(base + i);
}

// Returns world-space corners in the order the triangle table expects: bit 0 picks x, bit 1 y and
// bit 2 z, so corner 5 lies at +x, −y, +z.
std::array<Vector3, 8> Corners(const Collider& collider) {
  std::array<Vector3, 8> corners;
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    const Vector3 half = box->Size() * 0.5f;
    for (int i = 0; i < 8; ++i) {
      const Vector3 local{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                          i & 4 ? half.z : -half.z};
      // Each corner goes through the object's transform, so a turned box keeps its true footprint
      // instead of swelling to its world bounds.
      corners[std::size_t(i)] = collider.Tf().TransformPoint(collider.center + local);
    }
    return corners;
  }
  // Round shapes stand as the box that holds them: a little more room kept than needed.
  Vector3 min, max;
  collider.WorldBounds(min, max);
  for (int i = 0; i < 8; ++i)
    corners[std::size_t(i)] = {i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
  return corners;
}

void Gather(const GameObject& object, const NavBakeSettings& settings, NavGeometry& out) {
  // An inactive object cuts off its whole branch. A collider skipped below does not: the object's
  // children are still visited.
  if (!object.ActiveInHierarchy()) return;
  for (const auto& component : object.Components()) {
    const auto* collider = dynamic_cast<const Collider*>(component.get());
    if (!collider || !collider->IsActiveAndEnabled() || collider->IsTrigger() ||
        collider->AttachedRigidBody())
      continue;
    Vector3 min, max;
    collider->WorldBounds(min, max);
    // A solid whose top is exactly at the limit stays in. Those left out also don't stretch the
    // grid, whose bounds are taken from the gathered vertices.
    if (max.y < settings.lowestTop) continue;
    AddBox(out, Corners(*collider));
  }
  for (const auto& child : object.Children())
    Gather(*child, settings, out);
}

// Recast's working sets, freed whatever step fails.
struct Work {
  std::unique_ptr<rcHeightfield, decltype(&rcFreeHeightField)> solid{rcAllocHeightfield(),
                                                                     rcFreeHeightField};
  std::unique_ptr<rcCompactHeightfield, decltype(&rcFreeCompactHeightfield)> compact{
      rcAllocCompactHeightfield(), rcFreeCompactHeightfield};
  std::unique_ptr<rcContourSet, decltype(&rcFreeContourSet)> contours{rcAllocContourSet(),
                                                                      rcFreeContourSet};
  std::unique_ptr<rcPolyMesh, decltype(&rcFreePolyMesh)> polys{rcAllocPolyMesh(), rcFreePolyMesh};
  std::unique_ptr<rcPolyMeshDetail, decltype(&rcFreePolyMeshDetail)> detail{rcAllocPolyMeshDetail(),
                                                                            rcFreePolyMeshDetail};
};

// Recast counts in cells, so the walker's metres are converted here, rounding to the cautious
// side: headroom and radius up, climb down. With the default settings, 2.5 / 0.2 gives 13 cells of
// height, 0.5 / 0.2 gives 2 of climb, and 1.0 / 0.4 gives 3 of radius.
rcConfig Config(const NavGeometry& geometry, const NavBakeSettings& s) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = int(std::floor(s.maxClimb / s.cellHeight));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = int(12 / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  // Region sizes are in cells, so they change with cellSize. At 0.4 m a cell covers 0.16 square
  // metres: islands under 64 cells (about 10 square metres) are dropped, and regions under 400
  // cells (64 square metres) are merged into a neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.detailSampleDist = 6 * s.cellSize;
  cfg.detailSampleMaxError = s.cellHeight;
  // Needs at least one vertex to start from; BakeNavMesh turns away empty geometry before it gets
  // here.
  rcCalcBounds(geometry.vertices.data(), int(geometry.vertices.size() / 3), cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// A floor whose every corner is above the highest a walker reaches is not walkable.
void LeaveOutHighFloors(const NavGeometry& geometry, float highestFloor,
                        std::vector<unsigned char>& areas) {
  for (std::size_t t = 0; t < areas.size(); ++t) {
    // Starting at the limit means low can only fall when some corner lies beneath it. With a limit
    // of 3, corners at 3, 4 and 5 leave it at 3 and the triangle is unmarked, while a ramp with
    // one corner at 2.9 keeps its mark.
    float low = highestFloor;
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t vertex = std::size_t(geometry.triangles[t * 3 + k]);
      low = std::min(low, geometry.vertices[vertex * 3 + 1]);
    }
    // Only the mark is cleared. The triangle is still rasterised, so a building goes on blocking
    // the ground it stands on.
    if (low >= highestFloor) areas[t] = RC_NULL_AREA;
  }
}

// Rasterised solids down to the outline of where a walker fits.
const char* BuildContours(rcContext& ctx, const NavGeometry& geometry, const rcConfig& cfg,
                          float highestFloor, Work& work) {
  const int nverts = int(geometry.vertices.size() / 3);
  const int ntris = int(geometry.triangles.size() / 3);
  if (!rcCreateHeightfield(&ctx, *work.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                           cfg.ch))
    return "the height field does not fit in memory";
  // Zero is RC_NULL_AREA, and the marking pass changes only triangles flat enough to walk on, so
  // steep ones go in as obstacles.
  std::vector<unsigned char> areas(std::size_t(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), nverts,
                          geometry.triangles.data(), ntris, areas.data());
  // Has to run between marking, which would set these areas again, and rasterising, which copies
  // each triangle's area into the height field.
  LeaveOutHighFloors(geometry, highestFloor, areas);
  if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), nverts, geometry.triangles.data(),
                            areas.data(), ntris, *work.solid, cfg.walkableClimb))
    return "the solids could not be rasterised";
  // This filter comes first because it makes low steps beside walkable ground walkable, which
  // could undo the ledge filter's work. The two after it then remove ledges and places without
  // headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *work.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *work.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *work.solid);
  // The chain runs left to right and stops at the first failure. Erosion must precede the distance
  // field, which measures from the shrunken edge, and the regions are grown from those distances.
  // As the radius is taken off here, a walker's centre may go right up to the mesh's edge.
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *work.solid,
                                 *work.compact) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *work.compact) ||
      !rcBuildDistanceField(&ctx, *work.compact) ||
      !rcBuildRegions(&ctx, *work.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return "the walkable area could not be split into regions";
  if (!rcBuildContours(&ctx, *work.compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                       *work.contours))
    return "the walkable area's outline could not be traced";
  return nullptr;
}

const char* BuildPolygons(rcContext& ctx, const rcConfig& cfg, Work& work) {
  if (!rcBuildPolyMesh(&ctx, *work.contours, cfg.maxVertsPerPoly, *work.polys))
    return "the outline could not be cut into polygons (too many vertices for one mesh?)";
  if (!rcBuildPolyMeshDetail(&ctx, *work.polys, *work.compact, cfg.detailSampleDist,
                             cfg.detailSampleMaxError, *work.detail))
    return "the polygons' heights could not be sampled";
  rcPolyMesh& pm = *work.polys;
  // Recast leaves the flags at zero, and Detour's standard filter passes a polygon only if its
  // flags share a bit with the include mask, so without this loop queries would find nothing.
  for (int i = 0; i < pm.npolys; ++i)
    pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  return nullptr;
}

const char* Pack(const rcConfig& cfg, const NavBakeSettings& s, const Work& work,
                 NavBakeResult& result) {
  const rcPolyMesh& pm = *work.polys;
  const rcPolyMeshDetail& dm = *work.detail;
  // The parameters only point into Work's arrays, which must stay alive until dtCreateNavMeshData
  // has copied them into its own block.
  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  params.detailMeshes = dm.meshes;
  params.detailVerts = dm.verts;
  params.detailVertsCount = dm.nverts;
  params.detailTris = dm.tris;
  params.detailTriCount = dm.ntris;
  // The walker's sizes go in as metres from the settings, not as the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  std::memcpy(params.bmin, pm.bmin, sizeof params.bmin);
  std::memcpy(params.bmax, pm.bmax, sizeof params.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size))
    return "the polygons could not be packed (over 65535 vertices, or none walkable)";
  // Copied so that the result owns plain bytes; Detour's block has to go back through dtFree.
  result.mesh.assign(data, data + size);
  dtFree(data);
  result.polygons = pm.npolys;
  result.vertices = pm.nverts;
  return nullptr;
}

}  // namespace

// Appends to what the output already holds, and since AddBox offsets its indices, several calls
// can fill one geometry.
void GatherStaticGeometry(const Scene& scene, const NavBakeSettings& settings, NavGeometry& out) {
  for (const auto& root : scene.Roots())
    Gather(*root, settings, out);
}

NavBakeResult BakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings) {
  NavBakeResult result;
  if (geometry.triangles.empty()) {
    result.error = "there is no solid ground to walk on";
    return result;
  }
  rcContext ctx(false);
  const rcConfig cfg = Config(geometry, settings);
  Work work;
  const char* error = BuildContours(ctx, geometry, cfg, settings.highestFloor, work);
  if (!error) error = BuildPolygons(ctx, cfg, work);
  // Pack fills the result only after its last step that can fail, so a failed bake leaves the mesh
  // empty and both counts at 0.
  if (!error) error = Pack(cfg, settings, work, result);
  if (error) result.error = error;
  return result;
}

}  // namespace Stompvale
