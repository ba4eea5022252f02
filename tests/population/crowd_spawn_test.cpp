// Crowd areas taking pedestrians from the pool as the dinosaur comes near and sending them back
// as it leaves, on a bare street of the real engine.

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>

#include "population/crowd_fixture.h"

namespace Stompvale {
namespace {

using AI::AIController;
using AI::AIHandler;

// Reads the two sides of a spawn: the objects an area holds itself, and the manager's list of
// areas near the dinosaur.
class CrowdSpawn : public CrowdFixture {
 protected:
  static std::vector<AIController*> OutOf(const AIHandler& area) {
    std::vector<AIController*> out;
    for (const Ref<GameObject>& o : area.instantiatedAIObjects) {
      // Empty references are dropped, so the result can be shorter than the area's list. A held
      // object without a controller would come through as null.
      if (o) out.push_back(o->GetComponent<AIController>());
    }
    return out;
  }
  static bool Listed(const AIHandler& area) {
    for (const Ref<AIHandler>& a : Crowd().playerNearestAreaAI) {
      if (a.Get() == &area) return true;
    }
    return false;
  }
};

// The expected number is the smallest of the waypoints, the templates of the path's own kind and
// maxAICount: FewerWaypoints has 3, 4 and 6, so 3 come out.
struct CountCase {
  const char* name;
  int waypoints, civilians, police, maxAICount;
  bool policePath;
  int spawned;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name;
}

class CrowdSpawnCount : public CrowdSpawn, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CrowdSpawnCount, EachPedestrianGetsItsOwnTemplateAndWaypoint) {
  const CountCase& c = GetParam();
  MakePool(c.civilians, c.police);
  MakeCrowd();
  AIHandler& area = MakeArea({0, 0, 0}, c.waypoints, c.maxAICount, c.policePath);
  DinoAt({5, 0, 0});
  Frames(1);
  // The area lowers its own limit to what it can fill: with four templates, a limit of 6 becomes
  // 4.
  EXPECT_EQ(area.maxAICount, c.spawned);
  const std::vector<AIController*> out = OutOf(area);
  ASSERT_EQ(int(out.size()), c.spawned);
  EXPECT_EQ(Crowd().allAIHumans.size(), out.size());
  // Sets drop duplicates, so a size equal to the number spawned proves that no template or spot
  // was used twice.
  std::set<std::string> templates;
  std::set<std::pair<float, float>> spots;
  for (AIController* ai : out) {
    ASSERT_NE(ai, nullptr);
    EXPECT_TRUE(ai->Owner().ActiveInHierarchy());
    EXPECT_TRUE(ai->startMoving);
    EXPECT_FALSE(ai->GetComponent<RigidBody>()->IsKinematic());
    EXPECT_TRUE(ai->ChangePathObject->ActiveSelf());
    EXPECT_EQ(ai->Player.Get(), dino);
    EXPECT_TRUE(IsOut(*ai));
    EXPECT_TRUE(ai->Owner().Name().starts_with(c.policePath ? "Police" : "Civilian"));
    templates.insert(ai->Owner().Name());
    const Vector3 at = ai->Tf().Position();
    // Rounded to hundredths, so float noise cannot make one waypoint look like two.
    spots.insert({std::round(at.x * 100), std::round(at.z * 100)});
    // Tighter than one walking step of about 0.033 units, so the pedestrian must still be standing
    // where it was placed.
    EXPECT_NEAR(Vector2(at.x, at.z).Magnitude(), 10, 1e-3f) << "on a waypoint of the area";
  }
  EXPECT_EQ(int(templates.size()), c.spawned);
  EXPECT_EQ(int(spots.size()), c.spawned);
}

// Police and civilian templates do not stand in for each other: the last case has two police
// templates and still spawns nobody on a civilian path.
INSTANTIATE_TEST_SUITE_P(Areas, CrowdSpawnCount,
                         ::testing::Values(CountCase{"FewerTemplates", 10, 4, 0, 6, false, 4},
                                           CountCase{"FewerWaypoints", 3, 4, 0, 6, false, 3},
                                           CountCase{"AsAsked", 10, 4, 0, 2, false, 2},
                                           CountCase{"PoliceFromTheirOwnList", 10, 4, 2, 6, true,
                                                     2},
                                           CountCase{"NoCivilianTemplate", 10, 0, 2, 6, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrowdSpawn, AnAreaIsOutStrictlyWithinItsRadiusAndEmptiesAtIt) {
  MakePool(4);
  MakeCrowd();
  AIHandler& area = MakeArea({0, 0, 0}, 10, 6);
  struct Step {
    float distance;
    bool out;
  };
  // The steps share one area, so each starts from the state the last one left. Exactly 50 counts
  // as outside, and the final step checks that an emptied area can fill again.
  const Step steps[] = {{50.1f, false}, {49.9f, true}, {30, true}, {50, false}, {49.9f, true}};
  std::vector<AIController*> before;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.distance);
    DinoAt({s.distance, 0, 0});
    Frames(1);
    EXPECT_EQ(Listed(area), s.out);
    EXPECT_EQ(area.isInitialized, s.out);
    // Four templates limit the area here, below its 10 waypoints and its limit of 6.
    EXPECT_EQ(area.instantiatedAIObjects.size(), s.out ? 4u : 0u);
    EXPECT_EQ(Crowd().allAIHumans.size(), s.out ? 4u : 0u);
    // Holds the pedestrians of the latest step that was out, so when the area empties, those very
    // bodies are checked. On the first step it is still empty.
    for (AIController* ai : before) {
      if (s.out) continue;
      EXPECT_FALSE(ai->Owner().ActiveSelf()) << "back in the pool";
      EXPECT_FALSE(ai->startMoving);
      EXPECT_FALSE(IsOut(*ai));
    }
    if (s.out) before = OutOf(area);
  }
}

TEST_F(CrowdSpawn, ASpawnedPedestrianHeadsForItsWaypointsSuccessorFacingItLevel) {
  MakePool(1);
  MakeCrowd();
  // Placed 3 units up, so that the heading, which keeps the height, differs from the facing, which
  // must not tilt.
  GameObject& next = StaticWaypoint("Next", {6, 3, 8});
  Instantiate(Template{"Area", [&next](GameObject& root) {
                         StaticWaypoint("Start", {0, 0, 0}, &root.Tf())
                             .GetComponent<AI::AIWayPoint>()
                             ->_targetTransform = next;
                         root.AddComponent<AIHandler>().maxAICount = 1;
                       }});
  // A waypoint without a successor counts as broken content, so this one leads to itself.
  next.GetComponent<AI::AIWayPoint>()->_targetTransform = next;
  // 40 units from the start is within the area's radius, yet clear of the pedestrian's way.
  DinoAt({0, 0, 40});
  Frames(1);
  ASSERT_EQ(Crowd().allAIHumans.size(), 1u);
  AIController& ai = *Crowd().allAIHumans[0];
  EXPECT_EQ(ai.targetTransform.Get(), &next);
  const Vector3 to = Vector3{6, 3, 8}.Normalized();
  // The direction keeps its vertical part: (6, 3, 8) has a length of about 10.44, which gives
  // roughly (0.57, 0.29, 0.77).
  EXPECT_NEAR((ai.moveDirection - to).Magnitude(), 0, 1e-4f);
  const Vector3 euler = ai.Tf().EulerAngles();
  EXPECT_NEAR(euler.x, 0, 1e-3f);
  EXPECT_NEAR(euler.z, 0, 1e-3f);
  // About 36.87 degrees, measured from +z toward +x.
  EXPECT_NEAR(euler.y, std::atan2(6.0f, 8.0f) * 57.29578f, 1e-2f);  // yaw only, toward (6, 8)
}

// Two areas take turns with one body. If the first kept a stale claim on it, emptying that area
// would pull the body out of the second.
TEST_F(CrowdSpawn, AnAreaSendsBackOnlyThePedestriansItStillHas) {
  MakePool(1);  // one instance: whoever spawns next gets the same body
  MakeCrowd();
  AIHandler& a = MakeArea({0, 0, 0}, 4, 1);
  AIHandler& b = MakeArea({60, 0, 0}, 4, 1);
  // 10 units from the first area and 70 from the second, so just the first one fills.
  DinoAt({-10, 0, 0});
  Frames(1);
  ASSERT_EQ(OutOf(a).size(), 1u);
  AIController& body = *OutOf(a)[0];
  // Gives the body a detour point before it dies, to see that its return to the pool releases the
  // point too.
  body.InstantiatePathChanger(body.Tf().Position() + Vector3{4, 0, 0});
  GameObject* detour = body.dynamicWaypoint.Get();
  ASSERT_NE(detour, nullptr);
  body.DestroyThis();  // killed, or eaten, while its area is still out
  EXPECT_FALSE(body.Owner().ActiveSelf());
  EXPECT_FALSE(IsOut(body));
  EXPECT_FALSE(detour->ActiveSelf()) << "its detour point went back with it";
  EXPECT_FALSE(body.dynamicWaypoint);

  // 30 units from both centers. The first area is still out and does not refill, so the free body
  // goes to the second.
  DinoAt({30, 0, 0});  // within both
  Frames(1);
  ASSERT_EQ(OutOf(b).size(), 1u);
  ASSERT_EQ(OutOf(b)[0], &body) << "the pool hands out the same body";
  EXPECT_TRUE(OutOf(a).empty());

  // Now 90 units from the first center and still 30 from the second.
  DinoAt({90, 0, 0});  // the first area empties, the second stays
  Frames(1);
  EXPECT_FALSE(Listed(a));
  EXPECT_TRUE(body.Owner().ActiveSelf());
  EXPECT_TRUE(body.startMoving);
  EXPECT_TRUE(IsOut(body));
  EXPECT_EQ(Crowd().allAIHumans.size(), 1u);
}

TEST_F(CrowdSpawn, APedestrianGoingBackTakesItsTemporaryWaypointWithIt) {
  MakePool(1);
  MakeCrowd();
  AIHandler& area = MakeArea({0, 0, 0}, 4, 1);
  DinoAt({20, 0, 0});
  Frames(1);
  AIController& ai = *OutOf(area)[0];
  ai.InstantiatePathChanger(ai.Tf().Position() + Vector3{4, 0, 0});
  GameObject* detour = ai.dynamicWaypoint.Get();
  ASSERT_NE(detour, nullptr);
  EXPECT_TRUE(detour->ActiveSelf());

  DinoAt({80, 0, 0});
  Frames(1);
  EXPECT_FALSE(detour->ActiveSelf());
  EXPECT_FALSE(ai.dynamicWaypoint);

  // With a single template the same body comes out again. A leftover temporary waypoint would make
  // it ignore the static ones.
  DinoAt({20, 0, 0});  // out again: the static waypoints steer it
  Frames(1);
  EXPECT_TRUE(ai.Owner().ActiveSelf());
  EXPECT_FALSE(ai.dynamicWaypoint);
}

// Three areas lie within reach of the dinosaur, but just one has a usable waypoint, so a single
// pedestrian appears in all.
TEST_F(CrowdSpawn, BrokenContentIsNamedInTheLogAndSkipped) {
  MakePool(2);
  MakeCrowd();
  Instantiate(Template{"Broken", [](GameObject& root) {
                         StaticWaypoint("Loose", {0, 0, 0}, &root.Tf());  // no successor
                         root.AddComponent<AIHandler>().maxAICount = 3;
                       }});
  Instantiate(
      Template{"Empty", [](GameObject& root) { root.AddComponent<AIHandler>().maxAICount = 3; }});
  AIHandler& thinned = MakeArea({0, 0, 0}, 2, 2);
  Frames(1);
  // Destroyed after the first frame, when the area has already gathered its waypoints, so its list
  // is left with an entry whose object is gone.
  Destroy(thinned._wayPoints[0]->Owner());  // a waypoint razed in play
  Frames(1);
  DinoAt({1, 0, 0});
  Frames(2);
  // Two templates and a limit of 2 would allow a pair; the waypoint that remains is what limits
  // it.
  EXPECT_EQ(thinned.instantiatedAIObjects.size(), 1u) << "one waypoint is left to spawn on";
  // The log puts object names in quotes, and searching with them avoids matching the bare word in
  // some other message.
  EXPECT_TRUE(Logged("'Loose'"));
  EXPECT_TRUE(Logged("'Broken'"));
  EXPECT_TRUE(Logged("'Empty'"));
  EXPECT_EQ(Crowd().allAIHumans.size(), 1u);
}

TEST_F(CrowdSpawn, WithoutADinosaurNothingComesOrGoes) {
  MakePool(2);
  MakeCrowd();
  AIHandler& area = MakeArea({0, 0, 0}, 4, 2);
  GameManagerHandler::Instance->CurrentPlayer = nullptr;
  Frames(2);
  EXPECT_FALSE(area.isInitialized);
  GameManagerHandler::Instance->CurrentPlayer = dino->GetComponent<PlayerController>();
  DinoAt({1, 0, 0});
  Frames(1);
  ASSERT_TRUE(area.isInitialized);
  GameManagerHandler::Instance->CurrentPlayer = nullptr;
  // The dinosaur object moves out of range, but with no current player the area has nothing to
  // measure against and keeps its pedestrians.
  DinoAt({kFar, 0, 0});
  Frames(2);
  EXPECT_TRUE(area.isInitialized);
  EXPECT_EQ(Crowd().allAIHumans.size(), 2u);
}

}  // namespace
}  // namespace Stompvale
