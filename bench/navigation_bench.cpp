// Navigation's costs: soldiers and vehicles chasing a moving target through our agents beside a
// bare Detour crowd doing the same in the same program; the worst frame of path searching with
// twenty agents repathing at once; loading and baking each theme's mesh.

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/data.h"
#include "content/map_builder.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/navigation/asset.h"
#include "platform/navigation/bake.h"
#include "platform/navigation/navigation_system.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace Stompvale {
namespace {

// Measures navigation four ways: a chase through the engine, the same chase on a Detour crowd,
// bursts of path searches, and loading and baking meshes. Walkers and TargetAt give both chases
// the same starting points and the same moving target, so their times can be compared. The engine
// benchmarks turn log echo off, create an Engine and then fill its scene, with LoadTheme supplying
// the baked mesh before agents are added. Setup and warm-up stay outside the timed loops.
constexpr double kFrame = 1.0 / 60;
constexpr int kSoldiers = 10, kVehicles = 5;
// Benchmark arguments 0 to 2 index this list, so its length must agree with the DenseRange calls
// below. Each name also forms the map's JSON name and the mesh's file name.
constexpr const char* kThemes[] = {"city", "egypt", "sea"};

struct Walker {
  Vector3 start;
  float radius, speed;
};

// Spread along the street south of the middle block: soldiers first, then vehicles.
std::vector<Walker> Walkers() {
  std::vector<Walker> walkers;
  for (int i = 0; i < kSoldiers + kVehicles; ++i) {
    const bool vehicle = i >= kSoldiers;
    // Starts are 8 m apart along x: soldiers from -60 to 12, vehicles from 20 to 52.
    walkers.push_back(
        {{-60 + 8.0f * float(i), 0, -75}, vehicle ? 2.0f : 0.5f, vehicle ? 8.0f : 3.5f});
  }
  return walkers;
}

// Round the middle block at 5 m/s: the dinosaur on the run.
Vector3 TargetAt(double seconds) {
  // One lap is four 50 m sides, 200 m or 40 s. At 13 s along is 65, so the target is on side 1
  // with side = 15 - 25 = -10, at (25, 0, -10). The last two sides negate side so that each begins
  // at the corner where the one before it ended.
  const float along = float(std::fmod(seconds * 5, 200.0));
  const float side = std::fmod(along, 50.0f) - 25;
  switch (int(along / 50)) {
    case 0:
      return {side, 0, -25};
    case 1:
      return {25, 0, side};
    case 2:
      return {-side, 0, 25};
    default:
      return {-25, 0, -side};
  }
}

// Returns the asset's file name and fills hash from the theme's current map data; a mesh is loaded
// with both.
std::string ThemeHash(const std::string& theme, uint64_t& hash) {
  hash = NavSourceHash(ContentData(theme + "_map.json"));
  return theme + ".navmesh";
}

void LoadTheme(const std::string& theme) {
  uint64_t hash = 0;
  const std::string asset = ThemeHash(theme, hash);
  GameObject& holder = CreateObject("Navigation");
  // The holder stays inactive while the component is added, so that it becomes active with its
  // asset and hash already set.
  holder.SetActive(false);
  NavMeshData& data = holder.AddComponent<NavMeshData>();
  data.asset = asset;
  data.sourceHash = hash;
  holder.SetActive(true);
}

struct Chaser : Component {
  NavMeshAgent* agent = nullptr;
  // The agent pointer is not checked, so it must be assigned before the first frame runs.
  void OnFrame() override { agent->SetDestination(TargetAt(Time::GameTime())); }
};

void BM_NavigationChaseOurs(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  LoadTheme("city");
  std::vector<NavMeshAgent*> agents;
  for (const Walker& w : Walkers()) {
    GameObject& object = CreateObject("Chaser");
    object.Tf().SetPosition(w.start);
    NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
    agent.radius = w.radius;
    agent.speed = w.speed;
    object.AddComponent<Chaser>().agent = &agent;
    agents.push_back(&agent);
  }
  // Two seconds of game time pass untimed, so the chase is already under way when measuring
  // starts.
  for (int i = 0; i < 120; ++i)
    engine.Frame(kFrame);
  const NavigationSystem& navigation = *NavigationSystem::Current();
  double steps = 0;
  for (auto _ : state) {
    engine.Frame(kFrame);
    steps += navigation.stepsLastFrame;
  }
  // Near 0 when the chase slides its paths' ends rather than searching again.
  state.counters["search_steps_per_frame"] = steps / double(state.iterations());
  // How far behind the target the chasers run, to show that they do chase it.
  double gap = 0;
  // The gap is a single reading after the last frame, averaged over the agents, not over time.
  for (const NavMeshAgent* agent : agents)
    gap += (agent->Tf().Position() - TargetAt(Time::GameTime())).Magnitude();
  state.counters["mean_gap_m"] = gap / double(agents.size());
  Log::SetEcho(true);
}
BENCHMARK(BM_NavigationChaseOurs)->Unit(benchmark::kMicrosecond);

// The same agents on a Detour crowd of the same mesh, asked for the moving target every frame
// (argument 0), or only once a second, so that nearly all of it is the crowd's own update (1).
void BM_NavigationChaseBare(benchmark::State& state) {
  uint64_t hash = 0;
  const std::string asset = ThemeHash("city", hash);
  std::vector<uint8_t> mesh;
  std::string error;
  // Leaving here comes before any Detour object is allocated, so there is nothing to free.
  if (!ReadNavAsset(std::filesystem::path(NavMesh::AssetFolder()) / asset, hash, mesh, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The mesh takes ownership of this buffer through DT_TILE_FREE_DATA and releases it with
  // Detour's own free, so the bytes are copied out of the vector into dtAlloc memory.
  auto* data = static_cast<unsigned char*>(dtAlloc(int(mesh.size()), DT_ALLOC_PERM));
  std::memcpy(data, mesh.data(), mesh.size());
  dtNavMesh* nav = dtAllocNavMesh();
  nav->init(data, int(mesh.size()), DT_TILE_FREE_DATA);
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(nav, 2048);
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(NavigationSystem::kMaxAgents, 6, nav);
  // Half extents: the nearest polygon is sought in a box 12 m wide and deep and 24 m high.
  const float extents[3] = {6, 12, 6};
  const dtQueryFilter filter;
  for (const Walker& w : Walkers()) {
    dtCrowdAgentParams params{};
    params.radius = w.radius;
    params.height = 2;
    params.maxAcceleration = 8;
    params.maxSpeed = w.speed;
    // Both ranges grow with the radius: 6 m and 15 m for a soldier, 24 m and 60 m for a vehicle.
    params.collisionQueryRange = w.radius * 12;
    params.pathOptimizationRange = w.radius * 30;
    params.separationWeight = 1;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_SEPARATION |
                         DT_CROWD_OBSTACLE_AVOIDANCE;
    dtPolyRef ref = 0;
    float at[3];
    query->findNearestPoly(&w.start.x, extents, &filter, &ref, at);
    crowd->addAgent(at, &params);
  }
  double seconds = 0;
  int frames = 0;
  const int requestEvery = state.range(0) ? 60 : 1;
  const auto frame = [&] {
    seconds += kFrame;
    // With requestEvery at 1 the remainder is always 0 and every frame asks for the target. At 60,
    // frames 0, 60 and 120 ask and the 59 between them only update.
    if (frames++ % requestEvery) {
      crowd->update(float(kFrame), nullptr);
      return;
    }
    const Vector3 target = TargetAt(seconds);
    dtPolyRef ref = 0;
    float at[3];
    query->findNearestPoly(&target.x, extents, &filter, &ref, at);
    // Agents were added to an empty crowd, so their indices run from 0 to 14. One polygon lookup
    // serves them all.
    for (int i = 0; i < kSoldiers + kVehicles; ++i)
      crowd->requestMoveTarget(i, ref, at);
    crowd->update(float(kFrame), nullptr);
  };
  for (int i = 0; i < 120; ++i)
    frame();
  for (auto _ : state)
    frame();
  // The crowd and the query point into the mesh, so the mesh goes last.
  dtFreeCrowd(crowd);
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(nav);
}
BENCHMARK(BM_NavigationChaseBare)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Twenty agents sent across the city at once, again and again: the longest any frame spent on
// path searches.
void BM_NavigationRepathWorstFrame(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  LoadTheme("city");
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 20; ++i) {
    GameObject& object = CreateObject("Agent");
    object.Tf().SetPosition({-75 + 7.5f * float(i), 0, -75});
    agents.push_back(&object.AddComponent<NavMeshAgent>());
  }
  const NavigationSystem& navigation = *NavigationSystem::Current();
  double worst = 0;
  int round = 0, frames = 0, steps = 0;
  for (auto _ : state) {
    // Even rounds send each agent to its start mirrored through the origin, (-75, -75) to (75,
    // 75); odd rounds send it back towards the start.
    const float side = round++ % 2 ? -1.0f : 1.0f;
    for (std::size_t i = 0; i < agents.size(); ++i)
      agents[i]->SetDestination({side * (75 - 7.5f * float(i)), 0, side * 75});
    // A round ends when no path is pending, not when agents arrive. At least one frame runs before
    // that is asked.
    do {
      engine.Frame(kFrame);
      ++frames;
      steps += navigation.stepsLastFrame;
      worst = std::max(worst, navigation.searchSecondsLastFrame);
    } while (std::any_of(agents.begin(), agents.end(), [](auto* a) { return a->PathPending(); }));
  }
  state.counters["worst_frame_ms"] = worst * 1e3;
  // The max guards against dividing by zero if no round ran.
  state.counters["frames_to_find_all"] = double(frames) / std::max(round, 1);
  state.counters["steps_per_path"] = double(steps) / std::max(round * 20, 1);
  Log::SetEcho(true);
}
BENCHMARK(BM_NavigationRepathWorstFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_NavMeshLoad(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  const std::string theme = kThemes[state.range(0)];
  state.SetLabel(theme);
  for (auto _ : state) {
    // Only the load is timed, by hand; the check and the teardown below fall outside the reported
    // time.
    const auto start = std::chrono::steady_clock::now();
    LoadTheme(theme);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!NavMesh::Loaded()) state.SkipWithError("the mesh did not load");
    // The frame carries out the destroy, so the next round loads into a scene without the old
    // holder.
    Destroy(*GameObject::Find("Navigation"));
    engine.Frame(kFrame);
  }
  Log::SetEcho(true);
}
BENCHMARK(BM_NavMeshLoad)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NavMeshBake(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  const std::string theme = kThemes[state.range(0)];
  state.SetLabel(theme);
  // The map is built and its geometry gathered once, so the loop times the bake alone.
  BuildMap(theme + "_map.json");
  const NavBakeSettings settings;
  NavGeometry geometry;
  GatherStaticGeometry(engine.ActiveScene(), settings, geometry);
  for (auto _ : state)
    benchmark::DoNotOptimize(BakeNavMesh(geometry, settings));
  Log::SetEcho(true);
}
BENCHMARK(BM_NavMeshBake)->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Stompvale
