// Navigation on the real engine, headless: a small yard with a wall across it and a block in a
// corner, baked by the same code the build's bake tool runs, then walked by agents: round the
// wall, to a stop, back onto the mesh when re-enabled, all repathing at once within the frame's
// search budget; and a mesh that is missing or stale is reported and leaves the scene without
// one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/data.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/navigation/asset.h"
#include "platform/navigation/bake.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

constexpr double kFrame = 1.0 / 60;
// Hashed into the baked mesh and again by LoadMesh. The words carry no geometry; they just have to
// be the same on both sides for the mesh to load.
constexpr const char* kYard = "a 40 m yard with a 24 m wall across its middle";
// Half the wall's 24 m, so the wall covers x from -12 to 12.
constexpr float kWallEnd = 12;

bool Logged(const std::string& text) {
  const std::vector<std::string> lines = Log::Recent();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != line.npos; });
}

// `at` is the box's centre: the ground, 1 m thick at y -0.5, has its top at 0.
void Solid(const char* name, Vector3 at, Vector3 size) {
  GameObject& object = CreateObject(name);
  object.Tf().SetPosition(at);
  object.AddComponent<BoxCollider>().SetSize(size);
}

class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearRecent();
    NavMesh::SetAssetFolder(folder.Path().string());
    BakeYard();
  }
  void TearDown() override { Log::SetEcho(true); }

  // The yard's solids, baked into yard.navmesh; the solids stay, as a map's do.
  void BakeYard() {
    // The ground spans -20 to 20 in x and z, the wall is 1 m thick along z = 0 and 3 m high, and
    // the block covers x -14 to -6 and z 6 to 14. The coordinates and limits in the tests rest on
    // these numbers.
    Solid("Ground", {0, -0.5f, 0}, {40, 1, 40});
    Solid("Wall", {0, 1.5f, 0}, {2 * kWallEnd, 3, 1});
    Solid("Block", {-10, 2, 10}, {8, 4, 8});  // its roof is out of any walker's reach
    const NavBakeSettings settings;
    NavGeometry geometry;
    GatherStaticGeometry(engine.ActiveScene(), settings, geometry);
    const NavBakeResult baked = BakeNavMesh(geometry, settings);
    // A fatal failure here returns from this helper alone, but as it happens during SetUp,
    // GoogleTest then skips the test body.
    ASSERT_EQ(baked.error, "");
    std::string error;
    ASSERT_TRUE(WriteNavAsset(folder / "yard.navmesh", NavSourceHash(kYard), baked.mesh, error));
  }
  // The holder stays inactive while the fields are filled in, so that the component first becomes
  // active with its asset and hash in place. A description other than kYard gives another hash.
  // Whether the load worked is not returned; tests ask NavMesh::Loaded().
  NavMeshData& LoadMesh(const std::string& asset, const std::string& description = kYard) {
    GameObject& holder = CreateObject("Navigation");
    holder.SetActive(false);
    NavMeshData& data = holder.AddComponent<NavMeshData>();
    data.asset = asset;
    data.sourceHash = NavMeshData::SourceHash(description);
    holder.SetActive(true);
    return data;
  }
  // Placed and configured while inactive, as in LoadMesh, so the agent joins the mesh from its
  // final position and with its offset known.
  NavMeshAgent& Agent(Vector3 at, float baseOffset = 0) {
    GameObject& object = CreateObject("Agent");
    object.Tf().SetPosition(at);
    object.SetActive(false);
    NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
    agent.baseOffset = baseOffset;
    object.SetActive(true);
    return agent;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Frame(kFrame);
  }

  Engine engine;
  TempDir folder;
};

TEST_F(NavigationTest, AgentWalksRoundTheWallAndStopsShortOfItsDestination) {
  LoadMesh("yard.navmesh");
  ASSERT_TRUE(NavMesh::Loaded());
  NavMeshAgent& agent = Agent({0, 0, -8});
  ASSERT_TRUE(agent.IsOnNavMesh());
  agent.speed = 6;
  agent.stoppingDistance = 1;
  const Vector3 goal{0, 0, 8};
  ASSERT_TRUE(agent.SetDestination(goal));
  Frames(1);
  // Straight through is 16 m; round an end of the wall is at least twice the way to it.
  const float first = agent.RemainingDistance();
  // hypot(12, 8) is about 14.4 m to an end of the wall, and it is the same again to the goal. Less
  // 1 m of slack that makes about 27.8, well above the straight 16.
  EXPECT_GT(first, 2 * std::hypot(kWallEnd, 8.0f) - 1);
  float last = first;
  float widest = 0;
  // Ten seconds at 6 m/s allow up to 60 m, about twice the route. The wall is checked every frame,
  // progress once a second.
  for (int second = 0; second < 10; ++second) {
    for (int f = 0; f < 60; ++f) {
      Frames(1);
      const Vector3 at = agent.Tf().Position();
      widest = std::max(widest, std::abs(at.x));
      ASSERT_FALSE(std::abs(at.z) < 0.5f && std::abs(at.x) < kWallEnd) << "through the wall";
    }
    const float left = agent.RemainingDistance();
    // Within the stopping distance the agent has no reason to get closer, so progress is demanded
    // only until then.
    if (last > agent.stoppingDistance) {
      EXPECT_LT(left, last) << "after " << second + 1 << " s";
    }
    last = left;
  }
  EXPECT_GT(widest, kWallEnd);
  EXPECT_LE(last, agent.stoppingDistance);
  const float apart = (agent.Tf().Position() - goal).Magnitude();
  EXPECT_LE(apart, agent.stoppingDistance + 0.3f);
  EXPECT_GE(apart, agent.stoppingDistance - 0.3f);
  const Vector3 stopped = agent.Tf().Position();
  Frames(60);
  EXPECT_LT((agent.Tf().Position() - stopped).Magnitude(), 0.05f) << "it stays stopped";
}

TEST_F(NavigationTest, AgentChasesATargetMovedEveryFrame) {
  LoadMesh("yard.navmesh");
  NavMeshAgent& agent = Agent({-15, 0, -15});
  agent.speed = 7;
  Vector3 target{15, 0, -15};
  for (int f = 0; f < 360; ++f) {
    // 360 frames take the target 18 m, from z -15 to 3 and so past the wall's line, while x 15
    // keeps it clear of the wall's end at 12.
    target.z = std::min(target.z + 0.05f, 15.0f);  // 3 m/s up the yard's east side
    agent.SetDestination(target);
    Frames(1);
  }
  EXPECT_LT((agent.Tf().Position() - target).Magnitude(), 1.5f);
}

// A chaser is given the target's place every frame, standing or moving: it closes to its
// stopping distance and holds there, and walks on only when the target leaves it behind.
TEST_F(NavigationTest, ChaserToldEveryFrameHoldsAtItsStoppingDistance) {
  LoadMesh("yard.navmesh");
  NavMeshAgent& agent = Agent({-15, 0, -15});
  agent.speed = 8;
  agent.stoppingDistance = 10;
  Vector3 target{15, 0, -15};
  const auto chase = [&](int frames, float step) {
    for (int f = 0; f < frames; ++f) {
      target.z += step;
      agent.SetDestination(target);
      Frames(1);
    }
    return (agent.Tf().Position() - target).Magnitude();
  };
  // The gap starts at 30 m, so 20 m have to be walked; 5 s at 8 m/s leave ample time.
  EXPECT_NEAR(chase(300, 0), agent.stoppingDistance, 1);
  const Vector3 held = agent.Tf().Position();
  chase(60, 0);
  EXPECT_LT((agent.Tf().Position() - held).Magnitude(), 0.05f) << "it stays where it stopped";
  // The target ends 12 m further along z, about 15 m from where the agent held, so staying put
  // would leave it outside its stopping distance.
  chase(120, 0.1f);  // 6 m/s up the yard's east side, for 12 m
  EXPECT_GT((agent.Tf().Position() - held).Magnitude(), 3) << "it follows";
  EXPECT_NEAR(chase(180, 0), agent.stoppingDistance, 1);
}

TEST_F(NavigationTest, FlyerFollowsTheMeshAtItsHeight) {
  LoadMesh("yard.navmesh");
  // The base offset lifts the agent 12 m above the mesh point it follows. Its destination is given
  // at ground level and must not pull it down.
  NavMeshAgent& drone = Agent({-10, 12, -10}, 12);
  ASSERT_TRUE(drone.IsOnNavMesh());
  drone.speed = 8;
  drone.SetDestination({10, 0, -10});
  for (int f = 0; f < 240; ++f) {
    Frames(1);
    ASSERT_NEAR(drone.Tf().Position().y, 12, 0.3f);
  }
  EXPECT_NEAR(drone.Tf().Position().x, 10, 0.5f);
}

TEST_F(NavigationTest, SamplePositionFindsTheNearestWalkablePointWithinTheRadius) {
  EXPECT_FALSE(NavMesh::Loaded());
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 5}, hit, 5)) << "no mesh yet";
  LoadMesh("yard.navmesh");
  struct Case {
    const char* label;
    Vector3 source;
    float radius;
    bool found;
  };
  // The wall reaches half a metre to each side of z = 0, so from its middle a radius of 0.5 finds
  // no walkable ground and 3 does. From x = 30 the yard's edge is 10 m off, hence a miss at 5 and
  // a find at 15.
  const Case cases[] = {
      {"on open ground", {5, 0, 5}, 1, true},
      {"on the wall's line", {0, 0.5f, 0}, 3, true},
      {"on the wall's line, too near", {0, 0.5f, 0}, 0.5f, false},
      {"beyond the yard's edge", {30, 0, 0}, 5, false},
      {"beyond the yard's edge, far enough", {30, 0, 0}, 15, true},
      {"high above the ground", {5, 10, 5}, 3, false},
      {"on a block's roof", {-10, 4.1f, 10}, 1.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.radius), c.found);
    // The same `hit` is used for every case, so a miss has to clear the flag left by an earlier
    // find.
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found) continue;
    EXPECT_LE(hit.distance, c.radius);
    EXPECT_NEAR((hit.position - c.source).Magnitude(), hit.distance, 1e-3f);
    EXPECT_FALSE(std::abs(hit.position.z) < 0.5f && std::abs(hit.position.x) < kWallEnd);
    EXPECT_LT(std::abs(hit.position.x), 20.0f);
  }
}

TEST_F(NavigationTest, AgentPushedOffTheMeshIsPlacedBackWhenEnabled) {
  LoadMesh("yard.navmesh");
  NavMeshAgent& agent = Agent({-5, 0, -5});
  agent.SetDestination({-5, 0, 5});
  agent.Owner().SetActive(false);
  agent.Tf().SetPosition({23, 0.4f, -5});  // thrown over the yard's edge
  agent.Owner().SetActive(true);
  ASSERT_TRUE(agent.IsOnNavMesh());
  const Vector3 at = agent.Tf().Position();
  // x 23 was 3 m past the edge at 20; the agent has to come back inside, but no more than 3 m in
  // from the edge.
  EXPECT_LT(at.x, 20.0f);
  EXPECT_GT(at.x, 17.0f);
  EXPECT_NEAR(at.z, -5, 0.3f);
  EXPECT_EQ(agent.RemainingDistance(), 0) << "its old path went with the disable";
  EXPECT_TRUE(agent.SetDestination({-5, 0, -5}));

  agent.SetEnabled(false);
  agent.Tf().SetPosition({80, 0, 0});  // far out of reach of the mesh
  agent.SetEnabled(true);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({0, 0, 5}));
  Frames(5);
  EXPECT_EQ(agent.Tf().Position().x, 80) << "an agent off the mesh stays put";
  EXPECT_TRUE(agent.Warp({5, 0, 5}));
  EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavigationTest, AgentEnabledBeforeTheMeshJoinsItWhenItLoads) {
  NavMeshAgent& early = Agent({5, 0, 5});
  EXPECT_FALSE(early.IsOnNavMesh());
  // Loading has to reach agents that are already enabled, with no frame run and no second enabling
  // in between.
  LoadMesh("yard.navmesh");
  EXPECT_TRUE(early.IsOnNavMesh());
  EXPECT_TRUE(early.SetDestination({5, 0, -5}));
}

TEST_F(NavigationTest, AgentsRepathingAtOnceShareTheFrameSearchBudget) {
  LoadMesh("yard.navmesh");
  std::vector<NavMeshAgent*> agents;
  // Twenty agents start along the near side, from x -18 to 16.2, each bound for the mirrored x on
  // the far side, so the wall lies across their way.
  for (int i = 0; i < 20; ++i)
    agents.push_back(&Agent({-18 + 1.8f * float(i), 0, -15 + float(i % 3)}));
  for (std::size_t i = 0; i < agents.size(); ++i)
    ASSERT_TRUE(agents[i]->SetDestination({18 - 1.8f * float(i), 0, 15}));
  int frames = 0, spent = 0;
  while (std::any_of(agents.begin(), agents.end(), [](auto* a) { return a->PathPending(); })) {
    ASSERT_LT(frames, 120) << "the searches never finish";
    Frames(1);
    ++frames;
    ASSERT_LE(NavMesh::PathStepsLastFrame(), NavMesh::kPathStepsPerFrame);
    // Each frame must keep to the budget while the sum has to exceed it; otherwise the test would
    // pass without any search being spread over frames.
    spent += NavMesh::PathStepsLastFrame();
  }
  EXPECT_GT(spent, NavMesh::kPathStepsPerFrame) << "the yard was meant to need several frames";
  EXPECT_GT(frames, 1);
  for (NavMeshAgent* agent : agents)
    EXPECT_LT(agent->RemainingDistance(), 1e6f);
  // The loop's last frame may still have searched, so a further one is needed to see the count at
  // zero.
  Frames(1);
  EXPECT_EQ(NavMesh::PathStepsLastFrame(), 0) << "no search once every path is found";
}

TEST_F(NavigationTest, MissingOrStaleMeshIsReportedAndTheSceneRunsWithout) {
  {
    // The inner scope closes the stream, so the words are in the file before the mesh is loaded.
    std::ofstream junk(folder / "junk.navmesh", std::ios::binary);
    junk << "not a mesh at all, just some words";
  }
  struct Case {
    const char* label;
    std::string asset;
    std::string description;
    std::string logged;
  };
  const Case cases[] = {
      {"missing", "nowhere.navmesh", kYard, "nowhere.navmesh is missing"},
      {"stale", "yard.navmesh", "the yard with its wall moved",
       "yard.navmesh was baked from another"},
      {"not a mesh", "junk.navmesh", kYard, "junk.navmesh is not a baked navigation mesh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Log::ClearRecent();
    NavMeshData& data = LoadMesh(c.asset, c.description);
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_FALSE(NavMesh::Loaded());
    NavMeshAgent& agent = Agent({5, 0, 5});
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({-5, 0, -5}));
    Frames(3);
    Destroy(agent.Owner());
    Destroy(data.Owner());
    // Gives the destroyed objects a frame to go, so that the next case starts without them.
    Frames(1);
  }
}

// The build bakes every theme's mesh into the assets folder; each loads with its map's text.
TEST_F(NavigationTest, EveryThemeMeshTheBuildBakedLoads) {
  NavMesh::SetAssetFolder("");
  for (const char* theme : {"city", "egypt", "sea"}) {
    SCOPED_TRACE(theme);
    Log::ClearRecent();
    const std::string map = std::string(theme) + "_map.json";
    // The map's own text is the hashed description, so a mesh baked from a different map text
    // would be refused here.
    NavMeshData& data = LoadMesh(std::string(theme) + ".navmesh", std::string(ContentData(map)));
    EXPECT_TRUE(NavMesh::Loaded()) << (Log::Recent().empty() ? "" : Log::Recent().back());
    // Every level's start and spawn points stand on the mesh, where enemies and their target are.
    const nlohmann::json catalogue =
        nlohmann::json::parse(ContentData(std::string(theme) + "_levels.json"));
    for (const nlohmann::json& level : catalogue.at("levels")) {
      // Spawn points are optional and default to none, while `player` has to be present: at()
      // throws without it.
      std::vector<nlohmann::json> points = level.value("spawnPoints", nlohmann::json::array());
      points.push_back(level.at("player"));
      for (const nlohmann::json& xz : points) {
        // Points are [x, z] pairs with the height taken as 0; the radius lets the mesh lie up to 2
        // m from the point.
        NavMeshHit hit;
        EXPECT_TRUE(
            NavMesh::SamplePosition({xz.at(0).get<float>(), 0, xz.at(1).get<float>()}, hit, 2))
            << level.value("label", std::string()) << " at " << xz.dump();
      }
    }
    Destroy(data.Owner());
    Frames(1);
    // Destroying the holder unloads its mesh, so the next theme can't pass on this one's.
    EXPECT_FALSE(NavMesh::Loaded());
  }
}

}  // namespace
}  // namespace Stompvale
