// The city's people as content: every template is a whole pedestrian the crowd can drive (body,
// sensors, voice, a rig whose clips follow the crowd's triggers), every map's crowd areas walk
// closed loops on open pavement, and a city level starts in a street scene.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/crowd_reserve.h"
#include "content/data.h"
#include "content/map_builder.h"
#include "content/people.h"
#include "content/population_report.h"
#include "content/themes.h"
#include "dinosaur/player_controller.h"
#include "hostiles/object_pools.h"
#include "level/level_fixture.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "population/ai_controller.h"
#include "population/ai_handler.h"
#include "population/ai_waypoint.h"
#include "population/change_path.h"
#include "population/game_ai_handler.h"

namespace Stompvale {
namespace {

// Builds the pedestrian templates and each theme's crowd areas without a level and checks the
// parts, poses and routes the crowd depends on, then plays real levels and counts who is out.
// PeopleFixture supplies a bare engine that tests step by hand in frames of this length.
// ThemeCrowds repeats the area checks for each theme and works out head counts by arithmetic from
// the areas' limits. CityStreets checks the same range against the running game through
// PopulationReport.
constexpr double kFrame = 1.0 / 60;

class PeopleFixture : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  // Adding a half before the cut rounds to the nearest whole frame: 3.15 seconds is 189 frames
  // even if the product falls a hair short of 189.
  void Seconds(double seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
      engine.Frame(kFrame);
  }
  Engine engine;
};

// One list for the checks that hold for civilians and officers alike; which of the two a template
// is must then be told from its name.
std::vector<Template> Everyone() {
  std::vector<Template> all = CivilianTemplates();
  for (Template& t : PoliceTemplates())
    all.push_back(std::move(t));
  return all;
}

TEST_F(PeopleFixture, EnoughPeopleOfVariedLooks) {
  EXPECT_GE(CivilianTemplates().size(), 8u);
  EXPECT_GE(PoliceTemplates().size(), 3u);
  // A set drops duplicates, so as many shirts as templates means that no two share a colour.
  // Heights may repeat as long as four different ones remain.
  std::set<std::tuple<float, float, float>> shirts;
  std::set<float> heights;
  for (const Template& t : CivilianTemplates()) {
    GameObject& p = Instantiate(t);
    const Color shirt = p.Tf().Find("Model/Torso")->Owner().GetComponent<MeshRenderer>()->color;
    shirts.insert({shirt.r, shirt.g, shirt.b});
    heights.insert(p.Tf().Find("Model")->LocalScale().y);
  }
  EXPECT_EQ(shirts.size(), CivilianTemplates().size()) << "two civilians dress alike";
  EXPECT_GE(heights.size(), 4u);
}

// The ASSERTs guard pointers that later lines follow, so a missing part ends the test at that
// template instead of crashing it; the EXPECTs let the remaining checks go on.
TEST_F(PeopleFixture, EveryTemplateIsAWholePedestrian) {
  for (const Template& t : Everyone()) {
    SCOPED_TRACE(t.name);
    GameObject& p = Instantiate(t);
    const auto* ai = p.GetComponent<AI::AIController>();
    ASSERT_NE(ai, nullptr);
    EXPECT_TRUE(p.CompareTag("CityAI"));
    EXPECT_EQ(p.Layer(), Layers::FromName("AIHuman"));
    ASSERT_NE(p.GetComponent<RigidBody>(), nullptr);
    EXPECT_FALSE(p.GetComponent<RigidBody>()->IsKinematic());
    ASSERT_NE(p.GetComponent<Collider>(), nullptr);
    EXPECT_FALSE(p.GetComponent<Collider>()->IsTrigger());
    EXPECT_GT(ai->moveSpeed, 0);
    EXPECT_FALSE(ai->ScreamClips.empty());
    for (const auto& clip : ai->ScreamClips)
      EXPECT_FALSE(clip->samples.empty());
    // The controller has to hold the source on its own body, not merely some source.
    EXPECT_EQ(ai->audioSource.Get(), p.GetComponent<AudioSource>());

    ASSERT_NE(ai->Animator(), nullptr);
    ASSERT_TRUE(ai->HeadPoint);
    Transform* head = p.Tf().Find("HeadHitBox");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->Owner().CompareTag("AI_Head"));
    EXPECT_NE(head->Owner().GetComponent<Collider>(), nullptr);
    ASSERT_TRUE(ai->ChangePathObject);
    EXPECT_NE(ai->ChangePathObject->GetComponent<AI::ChangePath>(), nullptr);
    EXPECT_TRUE(ai->ChangePathObject->GetComponent<Collider>()->IsTrigger());

    // The name is the yardstick here: a template whose name starts with "Police" must carry the
    // flag, and one whose name doesn't must not. The checks after the next line are for officers
    // alone.
    EXPECT_EQ(ai->IsPolice, t.name.starts_with("Police"));
    if (!ai->IsPolice) continue;
    EXPECT_TRUE(ai->GunTransform);
    ASSERT_TRUE(ai->healthbar);
    EXPECT_FLOAT_EQ(ai->healthbar->Tf().LocalScale().x, 1);
    EXPECT_NE(p.Tf().Find("Model/Head/Cap"), nullptr);
  }
}

// What the crowd and the dinosaur fire, and the pose the rig must reach for it.
struct Cue {
  const char* what;
  const char* trigger;  // empty: set "MoveSpeed" instead
  float moveSpeed;
  double after;  // seconds
  const char* state;
};
// Some triggers appear twice with different waits, to catch a later pose of the same chain:
// FallingLeft shows FallLeft after 0.3 seconds and Crawl after 2.8, FallingRight shows FallRight
// after 0.3 and GetUp after 5.6. The two death triggers must end in the same state.
constexpr Cue kCues[] = {
    {"walking", "", 1, 0.5, "Walk"},
    {"running", "", 2, 0.5, "Run"},
    {"falling left", "FallingLeft", 0, 0.3, "FallLeft"},
    {"falling right", "FallingRight", 0, 0.3, "FallRight"},
    {"crawling after a fall", "FallingLeft", 0, 2.8, "Crawl"},
    {"standing up after the crawl", "FallingRight", 0, 5.6, "GetUp"},
    {"a civilian's death", "DeadAnimation", 0, 0.5, "Death"},
    {"a police death", "Dead", 0, 0.5, "Death"},
    {"in the jaws", "BeforeDeath", 0, 0.5, "Eaten"},
    {"aiming", "Shooting", 0, 0.5, "Shoot"},
};

TEST_F(PeopleFixture, TheRigFollowsTheCrowdsCues) {
  for (const Cue& cue : kCues) {
    SCOPED_TRACE(cue.what);
    // Each row gets a new body, so a pose or trigger left by one cue can't leak into the next. An
    // officer serves for all of them, the civilian's death included.
    GameObject& p = Instantiate(PoliceTemplates().front());
    p.GetComponent<AI::AIController>()->SetEnabled(false);  // only the animator plays here
    Animator& animator = *p.GetComponent<Animator>();
    animator.SetFloat("MoveSpeed", cue.moveSpeed);
    if (*cue.trigger) animator.SetTrigger(cue.trigger);
    Seconds(cue.after);
    EXPECT_EQ(animator.CurrentStateName(), cue.state);
    Destroy(p);
  }
}

// Switching the object off and on is what reuse looks like to the body. It happens long after the
// death trigger, so an animator that kept its state through the switch would still be lying dead
// half a second later instead of reaching Idle.
TEST_F(PeopleFixture, AReusedBodyStandsUpAgain) {
  GameObject& p = Instantiate(CivilianTemplates().front());
  Animator& animator = *p.GetComponent<Animator>();
  animator.SetTrigger("DeadAnimation");
  Seconds(3.15);
  p.SetActive(false);
  p.SetActive(true);
  Seconds(0.5);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

// A template that lacks what the crowd can't do without is named in the log and never put out;
// the others still are.
TEST_F(PeopleFixture, ATemplateMissingWhatTheCrowdNeedsIsLoggedAndLeftOut) {
  // Wraps a template so that the original build runs in full and the spoiler then takes away one
  // thing; any complaint must therefore be about that thing. The new name is what the log is
  // searched for. The spoiler is a plain function pointer, so the lambdas passed in can't capture
  // anything.
  auto broken = [](Template t, const char* name, void (*spoil)(AI::AIController&)) {
    return Template{name, [build = t.build, spoil](GameObject& root) {
                      build(root);
                      spoil(*root.GetComponent<AI::AIController>());
                    }};
  };
  const std::vector<Template> civilians = CivilianTemplates();
  const std::vector<Template> police = PoliceTemplates();
  Log::ClearRecent();
  // The lists and reserve sizes are set inside the build function, and the checks below read the
  // pool straight after Instantiate with no frame run. Both the sifting of templates and the
  // filling of the reserve must be done by then.
  GameObject& pools = Instantiate(Template{
      "Pools", [&](GameObject& root) {
        auto& pool = root.AddComponent<Pooling::PoolManager>();
        // The spoiled template comes last among the civilians and first among the police, so
        // leaving one out is tried both after a good entry and before one.
        pool._prefabsAIHuman = {
            civilians[0],
            broken(civilians[1], "Mute", [](AI::AIController& ai) { ai.ScreamClips.clear(); })};
        pool._prefabsAIPolice = {
            broken(police[0], "Barless", [](AI::AIController& ai) { ai.healthbar = nullptr; }),
            police[1]};
        auto& reserve = root.AddComponent<CrowdReserve>();
        reserve.perCivilian = 2;
        reserve.perPolice = 2;
      }});
  const auto& pool = *pools.GetComponent<Pooling::PoolManager>();
  ASSERT_EQ(pool.PrefabsAIHuman().size(), 1u);
  EXPECT_EQ(pool.PrefabsAIHuman()[0].name, civilians[0].name);
  // The one civilian left has slot 0, which holds the two bodies asked for by perCivilian.
  EXPECT_EQ(pool.humanAIPrefabs.at(0).size(), 2u);
  ASSERT_EQ(pool.PrefabsAIPolice().size(), 1u);
  EXPECT_EQ(pool.PrefabsAIPolice()[0].name, police[1].name);
  EXPECT_EQ(pool.PoliceAIPrefabs.size(), 1u);
  std::string log;
  // Joined into one string so that a failed search prints the whole log beside it.
  for (const std::string& line : Log::Recent())
    log += line + "\n";
  EXPECT_NE(log.find("'Mute' has no scream clip"), std::string::npos) << log;
  EXPECT_NE(log.find("'Barless' has no health bar"), std::string::npos) << log;
}

// ---- crowd areas ----

class ThemeCrowds : public PeopleFixture, public ::testing::WithParamInterface<Theme> {
 protected:
  // As the map lays them out, before a scene without a crowd pool cuts their head counts to 0.
  std::vector<AI::AIHandler*> Areas() {
    GameObject& map = BuildMap(GetParam().map);
    std::vector<AI::AIHandler*> areas;
    map.GetComponentsInChildren(areas);
    return areas;
  }
};

TEST_P(ThemeCrowds, EveryAreaWalksOneClosedLoop) {
  const std::vector<AI::AIHandler*> areas = Areas();
  int police = 0;
  for (AI::AIHandler* area : areas) {
    SCOPED_TRACE(area->Owner().Name());
    // The flag adds 0 or 1, which makes this a count of police areas. It can't exceed the number
    // of areas, so the unsigned subtraction at the end of the test can't wrap.
    police += area->IsPolicePath;
    std::vector<AI::AIWayPoint*> points;
    area->Owner().GetComponentsInChildren(points);
    ASSERT_GE(points.size(), 4u);
    EXPECT_GT(area->maxAICount, 0);
    // Following the successors from any waypoint visits every one and comes back.
    std::set<const GameObject*> seen;
    const GameObject* at = &points.front()->Owner();
    for (std::size_t i = 0; i < points.size(); ++i) {
      seen.insert(at);
      const AI::AIWayPoint* wp = at->GetComponent<AI::AIWayPoint>();
      ASSERT_NE(wp, nullptr);
      ASSERT_TRUE(wp->TargetTransform());
      at = wp->TargetTransform().Get();
    }
    EXPECT_EQ(at, &points.front()->Owner());
    // Coming back to the start isn't proof enough: eight points split into two loops of four would
    // also be back after eight steps, but only four would have been seen.
    EXPECT_EQ(seen.size(), points.size());
    for (const AI::AIWayPoint* wp : points)
      EXPECT_EQ(wp->Owner().Layer(), Layers::FromName("AIHumanWaypoint"));
  }
  EXPECT_GE(areas.size() - std::size_t(police), 10u);
  EXPECT_GE(police, 1);
}

TEST_P(ThemeCrowds, WaypointsStandOnOpenGround) {
  for (AI::AIHandler* area : Areas()) {
    std::vector<AI::AIWayPoint*> points;
    area->Owner().GetComponentsInChildren(points);
    for (const AI::AIWayPoint* wp : points) {
      const Vector3 at = wp->Tf().Position();
      std::vector<Collider*> found;
      // The sphere reaches from 0.65 to 1.35 in height whatever the waypoint's own y, so the low
      // pavement isn't mistaken for an obstacle while walls and the like are found. Triggers are
      // let through because they don't block a walker.
      Physics::OverlapSphere({at.x, 1, at.z}, 0.35f, found);
      for (const Collider* c : found) {
        EXPECT_TRUE(c->IsTrigger()) << area->Owner().Name() << "/" << wp->Owner().Name() << " at "
                                    << at.x << ", " << at.z << " is inside " << c->Owner().Name();
      }
    }
  }
}

// The people out once the dinosaur stands at `at`: what each area within its radius spawns.
int PeopleNear(const std::vector<AI::AIHandler*>& areas, Vector3 at) {
  // Counted once and kept, since building the template lists again for each of the hundreds of
  // places asked about would be waste.
  static const int civilians = int(CivilianTemplates().size());
  static const int police = int(PoliceTemplates().size());
  int people = 0;
  for (const AI::AIHandler* area : areas) {
    // Squares are compared, which spares a root. An area exactly at its radius counts as out of
    // reach.
    if ((area->Tf().Position() - at).SqrMagnitude() >=
        area->minCloseDistance * area->minCloseDistance)
      continue;
    // The tightest of three limits wins: an area that asks for 6 people but has 4 waypoints and 8
    // templates to draw on gives 4.
    people += std::min(
        {area->maxAICount, int(area->_wayPoints.size()), area->IsPolicePath ? police : civilians});
  }
  return people;
}

TEST_P(ThemeCrowds, EveryStartIsAStreetSceneAndNoStreetIsEmpty) {
  const std::vector<AI::AIHandler*> areas = Areas();
  const nlohmann::json catalogue = nlohmann::json::parse(ContentData(GetParam().levels));
  for (const auto& level : catalogue.at("levels")) {
    // The catalogue gives the start as [x, z], so its second number goes into the vector's third
    // place.
    const Vector3 start{level.at("player").at(0).get<float>(), 0,
                        level.at("player").at(1).get<float>()};
    const int people = PeopleNear(areas, start);
    EXPECT_GE(people, 20) << level.at("label");
    EXPECT_LE(people, 40) << level.at("label");
  }
  // A grid of 21 by 15 places, 10 metres apart. Steps of 10 are exact in a float, so both ends of
  // each range are visited.
  for (float x = -100; x <= 100; x += 10) {
    for (float z = -70; z <= 70; z += 10)
      EXPECT_GE(PeopleNear(areas, {x, 0, z}), 6) << x << ", " << z;
  }
}

// Runs each ThemeCrowds test once per theme, with the map's name as the suffix, so a failure tells
// which map it is about.
INSTANTIATE_TEST_SUITE_P(Themes, ThemeCrowds, ::testing::ValuesIn(kThemes),
                         [](const auto& info) { return ThemeName(info.param); });

// A designer's slip in the crowds costs only what it names, and says so.
struct CrowdSlip {
  const char* what;
  const char* crowds;
  int areas;  // still laid out
  const char* logged;
};
// The grid below has one row of two "B" blocks, so the letters give two areas. In the first row
// [0, 0] adds a police area and [7, 7] is refused, making three; in the last there are no letters,
// and [1, 0], block 1 of row 0, leaves one.
constexpr CrowdSlip kSlips[] = {
    {"police off the grid", R"({"letters": "B", "police": [[0, 0], [7, 7]]})", 3,
     "block 7 of row 7"},
    {"a count that is not a number", R"({"letters": "B", "count": "many"})", 2, "crowds"},
    {"no letters", R"({"police": [[1, 0]]})", 1, ""},
};

TEST_F(PeopleFixture, ASlipInTheCrowdsIsReportedAndCostsOnlyItself) {
  for (const CrowdSlip& slip : kSlips) {
    SCOPED_TRACE(slip.what);
    // Keeps a message from the row before from satisfying this one.
    Log::ClearRecent();
    const std::string map =
        std::string(R"({"grid": ["BB"], "legend": {"B": "buildings"}, "crowds": )") + slip.crowds +
        "}";
    GameObject& built = BuildMapFrom(map, "slip");
    std::vector<AI::AIHandler*> areas;
    built.GetComponentsInChildren(areas);
    EXPECT_EQ(int(areas.size()), slip.areas);
    if (!*slip.logged) continue;
    bool logged = false;
    for (const std::string& line : Log::Recent())
      logged |= line.find(slip.logged) != line.npos;
    EXPECT_TRUE(logged) << "nothing logged about " << slip.logged;
    Destroy(built);
  }
}

// ---- in a level ----

class CityStreets : public LevelFixture {};

TEST_F(CityStreets, ACityLevelStartsAmongTwentyToFortyPeople) {
  Play(4);
  StartRun();
  Seconds(0.5);
  ASSERT_NE(AI::GameAIHandler::Instance, nullptr);
  const nlohmann::ordered_json report = PopulationReport();
  const std::size_t out = report.at("pedestrians").size();
  EXPECT_GE(out, 20u);
  EXPECT_LE(out, 40u);
  EXPECT_GE(report.at("crowdAreas").get<int>(), 4);
  int police = 0;
  for (const auto& p : report.at("pedestrians")) {
    police += p.at("police").get<bool>();
    EXPECT_EQ(p.at("health").get<int>(), 100);
    EXPECT_FALSE(p.at("isDead").get<bool>());
  }
  // Strictly fewer officers than people means that at least one civilian is out.
  EXPECT_LT(police, int(out));
}

// The tutorial's two levels teach the bite among civilians only; after it, officers walk too.
TEST_F(CityStreets, NoOfficerWalksTheTutorialsStreets) {
  // Both passes play the same level from the same spot and differ in the flag given to Play. The
  // second shows that officers do come here, without which finding none in the first would prove
  // nothing.
  for (const bool tutorial : {true, false}) {
    SCOPED_TRACE(tutorial ? "in the tutorial" : "after it");
    Play(2, !tutorial);
    StartRun();
    // At the corner of a block that officers walk round.
    PlayerController::Instance->Tf().SetPosition({-25, 0.1f, 25});
    Seconds(0.5);
    const nlohmann::ordered_json report = PopulationReport();
    int police = 0;
    for (const auto& p : report.at("pedestrians"))
      police += p.at("police").get<bool>();
    EXPECT_EQ(police > 0, !tutorial);
  }
}

}  // namespace
}  // namespace Stompvale
