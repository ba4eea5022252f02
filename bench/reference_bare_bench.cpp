// The city frame's work done by the bare libraries alone, to read beside the game's city frame:
// a Bullet world holding a copy of the reference scene's bodies (its kinematic ones moved round,
// its dynamic ones driven), 64 bullets in flight with a ray for each shot, a Detour crowd of 10
// soldiers chasing the dinosaur on the city's mesh, and the pedestrians' walk over plain arrays. No
// components, no drawing.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bare_crowd.h"
#include "bare_mirror.h"
#include "city_run.h"
#include "content/data.h"
#include "platform/navigation.h"
#include "platform/navigation/asset.h"
#include "platform/navigation/navigation_system.h"

namespace Stompvale {
namespace {

constexpr float kFrame = 1.0f / 60;
using Reference::kBullets, Reference::kBulletSpeed, Reference::kCars, Reference::kPedestrians,
    Reference::kShotDrop, Reference::kShotReach, Reference::kSoldiers;
constexpr float kArrivalDistance = 1;  // as the game's bullets arrive
constexpr int kRetargetFrames = 30;    // the soldiers are sent after the dinosaur twice a second

// A Detour crowd on the city's baked mesh, as the soldiers' navigation uses it.
class BareSoldiers {
 public:
  // Empty `error` when the mesh loaded.
  explicit BareSoldiers(std::string& error) {
    const uint64_t hash = NavSourceHash(ContentData("city_map.json"));
    std::vector<uint8_t> mesh;
    if (!ReadNavAsset(std::filesystem::path(NavMesh::AssetFolder()) / "city.navmesh", hash, mesh,
                      error))
      return;
    auto* data = static_cast<unsigned char*>(dtAlloc(int(mesh.size()), DT_ALLOC_PERM));
    std::memcpy(data, mesh.data(), mesh.size());
    nav_->init(data, int(mesh.size()), DT_TILE_FREE_DATA);
    query_->init(nav_, 2048);
    crowd_->init(NavigationSystem::kMaxAgents, 6, nav_);
    for (int i = 0; i < kSoldiers; ++i)
      AddSoldier({-60 + 8.0f * float(i), 0, -75});
  }
  ~BareSoldiers() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(nav_);
  }
  BareSoldiers(const BareSoldiers&) = delete;
  BareSoldiers& operator=(const BareSoldiers&) = delete;

  void Chase(Vector3 target) {
    dtPolyRef ref = 0;
    float at[3];
    query_->findNearestPoly(&target.x, kExtents, &filter_, &ref, at);
    for (int i = 0; i < kSoldiers; ++i)
      crowd_->requestMoveTarget(i, ref, at);
  }
  void Update() { crowd_->update(kFrame, nullptr); }
  Vector3 Position(int i) const {
    const float* p = crowd_->getAgent(i)->npos;
    return {p[0], p[1], p[2]};
  }

 private:
  static constexpr float kExtents[3] = {6, 12, 6};

  void AddSoldier(Vector3 start) {
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2;
    params.maxAcceleration = 8;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = 6;
    params.pathOptimizationRange = 15;
    params.separationWeight = 1;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_SEPARATION |
                         DT_CROWD_OBSTACLE_AVOIDANCE;
    dtPolyRef ref = 0;
    float at[3];
    query_->findNearestPoly(&start.x, kExtents, &filter_, &ref, at);
    crowd_->addAgent(at, &params);
  }

  dtNavMesh* nav_ = dtAllocNavMesh();
  dtNavMeshQuery* query_ = dtAllocNavMeshQuery();
  dtCrowd* crowd_ = dtAllocCrowd();
  const dtQueryFilter filter_;
};

// The bullets in flight as plain arrays: each flies straight to where its shot's ray hit and is
// fired again on arrival, as the game's bullets and the shooters round the dinosaur do.
struct BareBullets {
  std::vector<btVector3> at, to;
  int fired = 0;

  void Fly(BareMirror& world, const btVector3& dinosaur) {
    for (std::size_t i = 0; i < at.size(); ++i) {
      const btVector3 left = to[i] - at[i];
      const float step = kBulletSpeed * kFrame;
      at[i] = left.length() <= step ? to[i] : at[i] + left.normalized() * step;
      if (at[i].distance2(to[i]) < kArrivalDistance * kArrivalDistance) Fire(world, dinosaur, i);
    }
    while (int(at.size()) < kBullets && Fire(world, dinosaur, at.size())) {
    }
  }
  bool Fire(BareMirror& world, const btVector3& dinosaur, std::size_t i) {
    const float angle = float(fired++) * 2.39996f;
    const btVector3 out(std::cos(angle), 0, std::sin(angle));
    const btVector3 muzzle = dinosaur + out * 20 + btVector3(0, 1.5f, 0);
    btVector3 hit;
    if (!world.Cast(muzzle, muzzle + (out + btVector3(0, kShotDrop, 0)).normalized() * kShotReach,
                    hit))
      return false;
    if (i == at.size()) {
      at.push_back(muzzle);
      to.push_back(hit);
    } else {
      at[i] = muzzle;
      to[i] = hit;
    }
    return true;
  }
};

// One frame of the whole: the walk, the chase, the bullets, then the physics step.
struct BareReferenceFrame {
  BareMirror world;
  BareSoldiers soldiers;
  BareCrowd people{kPedestrians, kCars};
  BareBullets bullets;
  int frame = 0;

  BareReferenceFrame(Engine& engine, std::string& error) : world(engine), soldiers(error) {
    bullets.at.reserve(kBullets);
    bullets.to.reserve(kBullets);
  }

  void Run() {
    ++frame;
    const float seconds = float(frame) * kFrame;
    const Vector3 dinosaur{std::cos(seconds * 0.1f) * 25, 0, std::sin(seconds * 0.1f) * 25};
    people.dinosaur = dinosaur;
    people.Frame(kFrame);
    if (frame % kRetargetFrames == 1) soldiers.Chase(dinosaur);
    soldiers.Update();
    bullets.Fly(world, btVector3(dinosaur.x, dinosaur.y, dinosaur.z));
    world.Frame(frame, kFrame);
  }
};

// The reference scene's bodies are copied from the city level as the game's benchmark fills it,
// so that both worlds hold the very same shapes; the game's own engine then stands still.
void BM_ReferenceFrameBare(benchmark::State& state) {
  const CityRun run(10, true);
  std::string error;
  BareReferenceFrame bare(*run.engine, error);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 120; ++i)
    bare.Run();
  for (auto _ : state)
    bare.Run();
  state.counters["pedestrians"] = kPedestrians;
  state.counters["cars"] = kCars;
  state.counters["soldiers"] = kSoldiers;
  state.counters["bullets"] = double(bare.bullets.at.size());
  state.counters["shots_per_frame"] = double(bare.bullets.fired) / double(bare.frame);
  state.counters["physics_objects"] = bare.world.Objects();
  state.counters["walkers"] = bare.world.Walkers();
  state.counters["bodies"] = bare.world.Dynamic();
}
BENCHMARK(BM_ReferenceFrameBare)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Stompvale
