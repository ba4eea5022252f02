// Each theme's map as its levels use it, built alone on the real engine and physics: where the
// levels start and spawn is open ground the start can walk to, smashable buildings and parked cars
// are near every start, a smashed building stops blocking once it has fallen, and a description
// that can't be read is reported and still leaves ground to stand on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/data.h"
#include "content/map_builder.h"
#include "dinosaur/vehicle_blast.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace Stompvale {
namespace {

using Json = nlohmann::json;

// Fixed steps make the frame counts below exact times: Frames(60) is one second.
constexpr double kFrame = 1.0 / 60;
constexpr float kCell = 2;           // metres: the walking grid's spacing
constexpr float kDinoRadius = 1.9f;  // the biggest dinosaur's, at scale 1.3, and a little more

struct Theme {
  const char* name;
  const char* map;
  const char* levels;
};
constexpr Theme kThemes[] = {{"City", "city_map.json", "city_levels.json"},
                             {"Desert", "egypt_map.json", "egypt_levels.json"},
                             {"Seaside", "sea_map.json", "sea_levels.json"}};

struct Spot {
  std::string label;
  Vector3 at;
};
struct Level {
  std::string label;
  Spot start;
  std::vector<Spot> spawns;
};

// Turns a level catalogue into points on the ground, reading each [x, z] pair as x and z at height
// 0. A missing label or player throws and so fails the test, while a level without spawnPoints
// simply gets no spawns.
std::vector<Level> ReadLevels(const char* file) {
  std::vector<Level> levels;
  const Json catalogue = Json::parse(ContentData(file));
  for (const Json& entry : catalogue.at("levels")) {
    Level level;
    level.label = entry.at("label").get<std::string>();
    const auto at = [](const Json& xz) {
      return Vector3{xz.at(0).get<float>(), 0, xz.at(1).get<float>()};
    };
    level.start = {level.label + " start", at(entry.at("player"))};
    for (const Json& point : entry.value("spawnPoints", Json::array()))
      level.spawns.push_back({level.label + " spawn " + point.dump(), at(point)});
    levels.push_back(std::move(level));
  }
  return levels;
}

// Finds a piece of text within any recent log line. SetUp clears those lines, so a match comes
// from the current test.
bool Logged(const std::string& text) {
  const std::vector<std::string> lines = Log::Recent();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != line.npos; });
}
// The height of the first solid thing under (x, z), or NaN over nothing.
float GroundAt(Vector3 at, GameObject** hitObject = nullptr) {
  RaycastHit hit;
  // The ray starts 60 m up and is 80 m long, so it reaches down to -20. It meets roofs before the
  // ground, which is how a covered place shows. NaN then fails every range check made on the
  // result, and hitObject is left untouched.
  if (!Physics::Raycast({at.x, 60, at.z}, Vector3::down, hit, 80)) return NAN;
  if (hitObject) *hitObject = hit.Object();
  return hit.point.y;
}

// Googletest makes a new fixture for each test, so each one gets its own engine and no map carries
// over from the test before.
class MapFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Some tests provoke errors on purpose; they are kept in the recent lines for checking but not
    // echoed. TearDown switches the echo back on for the rest of the process.
    Log::SetEcho(false);
    Log::ClearRecent();
  }
  void TearDown() override { Log::SetEcho(true); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Frame(kFrame);
  }
  Engine engine;
};

// Where a dinosaur can stand, on a grid over the map's land, and how far each place is from a
// start on foot. Parked cars don't count: the dinosaur shoves them aside or picks them up.
class WalkingGrid {
  // No diagonal steps, so distances run along the grid: a place 3 cells across and 4 up is 7 steps
  // or 14 m away, never less than the straight line.
  static constexpr std::pair<int, int> kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

 public:
  // Samples the physics world once, so whatever shouldn't block must be switched off beforehand;
  // later changes to the map don't reach the grid.
  explicit WalkingGrid(const GameObject& map) {
    const Collider& ground = *map.Tf().Find("Ground")->Owner().GetComponent<Collider>();
    Vector3 max;
    ground.WorldBounds(origin_, max);
    // The cast drops a part cell at the far edge: land 101 m wide gives 50 columns.
    columns_ = int((max.x - origin_.x) / kCell);
    rows_ = int((max.z - origin_.z) / kCell);
    open_.resize(std::size_t(columns_ * rows_));
    std::vector<Collider*> found;
    for (int i = 0; i < columns_ * rows_; ++i) {
      const Vector3 at = Centre(i);
      const float height = GroundAt(at);
      found.clear();
      // The sphere's centre is at 1.9 + 0.6 = 2.5 m, so its lowest point is 0.6 m up. The ground
      // and steps below the 0.5 m limit don't touch it, while walls and props do.
      Physics::OverlapSphere({at.x, kDinoRadius + 0.6f, at.z}, kDinoRadius, found);
      // Over nothing the height is NaN, which fails both comparisons, so the cell is closed just
      // as one under a roof is.
      open_[std::size_t(i)] = height > -0.2f && height < 0.5f && found.empty();
    }
  }

  // Walks out from `start`; afterwards Distance() is the metres on foot to any place.
  void WalkFrom(Vector3 start) {
    // -1 means not reached and doubles as the mark of an unvisited cell.
    distance_.assign(open_.size(), -1);
    const int first = Index(start);
    // A start off the grid or on a closed cell leaves everything at -1, so each later Distance()
    // answers that nothing can be reached.
    if (first < 0 || !open_[std::size_t(first)]) return;
    std::deque<int> next{first};
    distance_[std::size_t(first)] = 0;
    // A breadth-first walk: cells leave the queue in the order they were reached, so the first
    // step count a cell gets is its smallest and is never revised.
    while (!next.empty()) {
      const int i = next.front();
      next.pop_front();
      const int c = i % columns_, r = i / columns_;
      for (const auto& [dc, dr] : kSteps) {
        // Checked by column and row, not by index: with 50 columns, a step right from index 49
        // would land on 50, the first cell of the next row.
        if (c + dc < 0 || c + dc >= columns_ || r + dr < 0 || r + dr >= rows_) continue;
        const int j = i + dc + dr * columns_;
        if (!open_[std::size_t(j)] || distance_[std::size_t(j)] >= 0) continue;
        distance_[std::size_t(j)] = distance_[std::size_t(i)] + 1;
        next.push_back(j);
      }
    }
  }
  // Metres on foot from the start to the nearest open place within `reach` of `at`; -1 if none.
  float Distance(Vector3 at, float reach = kCell) const {
    float best = -1;
    for (int i = 0; i < int(open_.size()); ++i) {
      const Vector3 d = Centre(i) - at;
      const int steps = distance_[std::size_t(i)];
      // The reach is a square around the point, not a circle. Cells that were closed or not walked
      // to have -1 steps and are passed over.
      if (steps < 0 || std::fabs(d.x) > reach || std::fabs(d.z) > reach) continue;
      // Steps become metres by the cell size, so 3 steps are 6 m; the last bit from the cell's
      // centre to the point isn't counted.
      if (best < 0 || float(steps) * kCell < best) best = float(steps) * kCell;
    }
    return best;
  }
  // The same to the nearest open place beside a box on the ground.
  float DistanceToBox(Vector3 min, Vector3 max) const {
    // The cells inside the box are closed, so the search must get past its walls. A building of 20
    // by 12 m is searched 20 / 2 + 4 = 14 m each way from its middle, by its longer side.
    return Distance((min + max) / 2, std::max(max.x - min.x, max.z - min.z) / 2 + 2 * kCell);
  }

 private:
  Vector3 Centre(int i) const {
    // The halves move from a cell's corner to its middle. With 50 columns, index 51 is column 1 of
    // row 1, centred 3 m from the origin both ways.
    return origin_ +
           Vector3{(float(i % columns_) + 0.5f) * kCell, 0, (float(i / columns_) + 0.5f) * kCell};
  }
  int Index(Vector3 at) const {
    const int c = int((at.x - origin_.x) / kCell), r = int((at.z - origin_.z) / kCell);
    return c < 0 || c >= columns_ || r < 0 || r >= rows_ ? -1 : c + r * columns_;
  }

  Vector3 origin_;
  int columns_ = 0, rows_ = 0;
  // Both lists hold one entry for each cell at column + row * columns_, the index that Index()
  // makes and Centre() takes apart.
  std::vector<bool> open_;
  std::vector<int> distance_;
};

class ThemeMap : public MapFixture, public ::testing::WithParamInterface<Theme> {
 protected:
  // Builds the theme's map and runs one frame before a test body looks at it; the levels are read
  // after that and don't change the map.
  void SetUp() override {
    MapFixture::SetUp();
    map = &BuildMap(GetParam().map);
    Frames(1);
    levels = ReadLevels(GetParam().levels);
  }
  // A parked car's collider is in the way of the walking grid, not of the dinosaur.
  std::vector<Vector3> TakeAwayParkedCars() {
    std::vector<Vector3> cars;
    GameObject* parked = engine.Find("ParkedCars");
    for (const auto& car : parked->Children())
      cars.push_back(car->Tf().Position());
    // Switching off the parent takes the whole group out of the way at once; callers work on with
    // the positions gathered above.
    parked->SetActive(false);
    return cars;
  }

  GameObject* map = nullptr;
  std::vector<Level> levels;
};

TEST_P(ThemeMap, BuildsCleanlyUnderItsOwnLight) {
  // The message is evaluated only when the check fails, and then the log holds at least the
  // matching line, so back() has something to return.
  EXPECT_FALSE(Logged("[error]")) << Log::Recent().back();
  const Environment* light = Environment::Current();
  ASSERT_NE(light, nullptr);
  // Guards against a light left over from elsewhere: the current one must be the component on this
  // map.
  EXPECT_EQ(light, map->GetComponent<Environment>());
  // The sun must stand above the horizon, and the fog must thicken with distance rather than the
  // other way round.
  EXPECT_GT(light->towardSun.y, 0);
  EXPECT_LT(light->fogStart, light->fogEnd);
}

TEST_P(ThemeMap, EveryLevelStartsAndSpawnsOnOpenGroundThatTheStartReaches) {
  for (const Level& level : levels) {
    std::vector<Spot> spots = level.spawns;
    spots.push_back(level.start);
    for (const Spot& spot : spots) {
      GameObject* under = nullptr;
      EXPECT_NEAR(GroundAt(spot.at, &under), 0, 0.01) << spot.label;
      // Height alone isn't enough, as something else could lie level with the ground; the name
      // shows what was hit, or "nothing" if the ray met nothing.
      EXPECT_EQ(under ? under->Name() : "nothing", "Ground") << spot.label;
      std::vector<Collider*> inTheWay;
      // Centred 2.2 m up with a radius of 2, the sphere stays 0.2 m above the ground and so
      // reports only what stands on it.
      Physics::OverlapSphere(spot.at + Vector3{0, 2.2f, 0}, 2, inTheWay);
      EXPECT_TRUE(inTheWay.empty()) << spot.label << " is in " << inTheWay[0]->Owner().Path();
    }
  }
  // Comes after the first loop on purpose: a start or spawn must not be inside a parked car, but
  // the cars mustn't count as walls for the walk.
  TakeAwayParkedCars();
  WalkingGrid grid(*map);
  for (const Level& level : levels) {
    // Replaces the distances of the level before; the open cells are the same for all levels of
    // the map.
    grid.WalkFrom(level.start.at);
    for (const Spot& spawn : level.spawns)
      EXPECT_GE(grid.Distance(spawn.at), 0) << spawn.label << " can't be reached";
  }
}

TEST_P(ThemeMap, EveryStartHasASmashableBuildingAndParkedCarsAShortWalkAway) {
  std::vector<Collider*> smashable;
  std::vector<Buliding*> buildings;
  map->GetComponentsInChildren(buildings);
  for (Buliding* building : buildings)
    smashable.push_back(building->GetComponent<Collider>());
  ASSERT_GE(smashable.size(), 8u);
  // The cars must be gone before the grid is made, or they would close cells around themselves and
  // could bar the way to their own positions.
  const std::vector<Vector3> cars = TakeAwayParkedCars();
  WalkingGrid grid(*map);
  for (const Level& level : levels) {
    grid.WalkFrom(level.start.at);
    float nearestBuilding = -1;
    for (const Collider* building : smashable) {
      Vector3 min, max;
      building->WorldBounds(min, max);
      const float d = grid.DistanceToBox(min, max);
      // -1 means out of reach and would win as the smallest number, so it is left out before
      // comparing.
      if (d >= 0 && (nearestBuilding < 0 || d < nearestBuilding)) nearestBuilding = d;
    }
    // Needed beside the upper limit: with no building in reach the value stays -1, which would
    // pass as less than 60.
    EXPECT_GE(nearestBuilding, 0) << level.start.label;
    EXPECT_LE(nearestBuilding, 60) << level.start.label;
    const auto near = std::count_if(cars.begin(), cars.end(), [&](Vector3 car) {
      // The wider reach of 6 m accepts a place near the car, so one parked close to a wall still
      // counts.
      const float d = grid.Distance(car, 3 * kCell);
      return d >= 0 && d <= 40;
    });
    EXPECT_GE(near, 2) << level.start.label;
  }
}

TEST_P(ThemeMap, ASmashedBuildingFallsAndThenLetsTheDinosaurThrough) {
  Buliding* building = map->GetComponentInChildren<Buliding>();
  ASSERT_NE(building, nullptr);
  BoxCollider& walls = *building->GetComponent<BoxCollider>();
  Transform& look = *building->Tf().Find("Mesh");
  // A second goes by untouched first, to show that the building stands at full size and blocks
  // until it is smashed.
  Frames(60);
  EXPECT_TRUE(walls.Enabled());
  EXPECT_EQ(look.LocalScale(), Vector3::one);

  building->PlayAnim();
  // Half a second into the fall the dust is playing and the heap is out, yet the walls must still
  // stop the dinosaur.
  Frames(30);
  EXPECT_TRUE(building->Tf().Find("Dust")->Owner().GetComponent<ParticleEffect>()->IsPlaying());
  EXPECT_TRUE(building->Tf().Find("Heap")->Owner().ActiveSelf());
  EXPECT_TRUE(walls.Enabled()) << "it blocks while it falls";
  // With the 30 frames before, this makes three seconds since the smash, by which time the mesh
  // must be nearly flat.
  Frames(150);
  EXPECT_LT(look.LocalScale().y, 0.1f);
  EXPECT_FALSE(walls.Enabled());
  std::vector<Collider*> inTheWay;
  // Asks the physics itself as well as the component's flag, so a heap or other leftover that
  // blocks the middle is caught too.
  Physics::OverlapSphere(building->Tf().Position(), 1, inTheWay);
  EXPECT_TRUE(inTheWay.empty());
}

// Runs each ThemeMap test once per theme. The name becomes part of the test's name, so it may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Themes, ThemeMap, ::testing::ValuesIn(kThemes),
                         [](const auto& info) { return std::string(info.param.name); });

struct Malformed {
  const char* name;
  const char* description;
  const char* logged;  // what the error says of the fault
};

class MalformedMap : public MapFixture, public ::testing::WithParamInterface<Malformed> {};

// Whatever is wrong with the description, the builder must return a usable map: the error names
// the file and the fault, and the ground and the first wall are there all the same.
TEST_P(MalformedMap, IsReportedAndStillLeavesGroundToStandOn) {
  const Malformed& c = GetParam();
  GameObject& map = BuildMapFrom(c.description, "test_map.json");
  Frames(1);
  EXPECT_TRUE(Logged("[error] Map test_map.json: ")) << c.name;
  EXPECT_TRUE(Logged(c.logged)) << c.name << ": " << Log::Recent().back();
  // The ray goes down at the origin, so the fallback ground has to cover the middle of the world.
  EXPECT_NEAR(GroundAt(Vector3::zero), 0, 0.01) << c.name;
  EXPECT_NE(map.Tf().Find("Wall0"), nullptr) << c.name;
}

// Each description has a single fault and the text its error must contain, from unreadable JSON
// down to one wrong option. Where a block is at fault, the message gives its place counted from 0.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, MalformedMap,
    ::testing::Values(
        Malformed{"NotJson", R"({"grid": ["B)", "is not JSON"},
        Malformed{"NotAnObject", R"(["B"])", "is not a JSON object"},
        Malformed{"GridOfNumbers", R"({"grid": [1, 2]})", "grid: "},
        Malformed{"UnknownLetter", R"({"legend": {"B": "buildings"}, "grid": ["Q"]})",
                  "block 0 of row 0 is 'Q', a letter the legend doesn't name"},
        Malformed{"UnknownKind", R"({"legend": {"Q": "castle"}, "grid": ["Q"]})",
                  "'castle', which is none of the kinds of block"},
        Malformed{"OptionOfTheWrongType",
                  R"({"legend": {"B": {"kind": "buildings", "heights": "tall"}}, "grid": ["B"]})",
                  "block 0 of row 0: "},
        Malformed{"CarWithoutAHeading", R"({"grid": ["."], "cars": [[1, 2]]})", "car [1,2]: "},
        Malformed{"ColourNotHex", R"({"grid": ["."], "palette": {"ground": "brown"}})",
                  "palette colour 'ground' is \"brown\""},
        Malformed{"SeaOnNoSide", R"({"grid": ["."], "sea": {"side": "up"}})",
                  "the sea's side is 'up'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapFixture, ABadLetterLeavesOnlyItsOwnBlockOpen) {
  // One row of three blocks whose middle letter isn't in the legend. Blocks are named by column
  // and then row, so the bad one would be Block1_0.
  GameObject& map = BuildMapFrom(R"({"legend": {"B": "buildings"}, "grid": ["BQB"]})", "test");
  Frames(1);
  EXPECT_NE(map.Tf().Find("Block0_0/Building0"), nullptr);
  EXPECT_EQ(map.Tf().Find("Block1_0"), nullptr);
  EXPECT_NE(map.Tf().Find("Block2_0/Building0"), nullptr);
  GameObject* under = nullptr;
  EXPECT_NEAR(GroundAt({0, 0, 9}, &under), 0, 0.01);  // where the middle block's lot would be
  // Shows that the height of 0 above comes from bare ground and not from something flat built on
  // the lot.
  EXPECT_EQ(under->Name(), "Ground");
}

}  // namespace
}  // namespace Stompvale
