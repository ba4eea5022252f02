// Pedestrians on the move: the crowd manager's walk and run, the waypoints that steer them, and
// the obstacle sensor's detours, on a bare street of the real engine.

#include <ostream>
#include <string>
#include <vector>

#include "population/crowd_fixture.h"

namespace Stompvale {
namespace {

using AI::AIController;

// Leaves out crowd areas altogether: pedestrians are placed by hand, so that each test knows the
// exact start, heading and target.
class CrowdPaths : public CrowdFixture {
 protected:
  void SetUp() override {
    CrowdFixture::SetUp();
    // No pedestrian templates are needed, but the pool still has to hold the temporary waypoint
    // for detours.
    MakePool(0);
  }
  // A pedestrian out on the street at `at`, heading along +z.
  AIController& Out(Vector3 at, const std::string& name = "Walker") {
    // Does by hand what an area's spawn would do: releases the body to physics, gives it a heading
    // and enters it in the manager's list. Call MakeCrowd before this, since the list belongs to
    // the manager.
    GameObject& o = Instantiate(Pedestrian(name), at, Quaternion::identity);
    o.GetComponent<RigidBody>()->SetKinematic(false);
    AIController& ai = *o.GetComponent<AIController>();
    ai.moveDirection = {0, 0, 1};
    Crowd().allAIHumans.emplace_back(ai);
    return ai;
  }
  static float MoveSpeedOf(const AIController& ai) { return ai.Animator()->GetFloat("MoveSpeed"); }
};

// Brackets the limit with 34 and 36 units. The third case shows that distance alone does not calm
// a runner: with no dinosaur to measure from, it keeps running.
TEST_F(CrowdPaths, ARunnerCalmsDownBeyondThirtyFiveUnits) {
  struct Case {
    const char* name;
    float distance;
    bool dinosaur;
    bool walking;
  };
  const Case cases[] = {{"Near", 34, true, false},
                        {"Far", 36, true, true},
                        {"FarWithoutADinosaur", 36, false, false}};
  MakeCrowd();
  DinoAt({0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AIController& ai = Out({c.distance, 0, 0}, c.name);
    Frames(1);  // the next frame's step is a known one
    // Set after the frame, because a frame also moves the crowd and could already have calmed the
    // runner.
    ai.isWalking = false;
    GameManagerHandler::Instance->CurrentPlayer =
        c.dinosaur ? dino->GetComponent<PlayerController>() : nullptr;
    const Vector3 from = ai.Tf().Position();
    // Called directly, so exactly one movement step lies between the two positions.
    Crowd().HumansMovement();
    const float pace = c.walking ? 2 : 4;
    EXPECT_EQ(ai.isWalking, c.walking);
    // At 60 frames a second the step is about 0.033 units walking and 0.067 running, so the
    // tolerance easily tells them apart.
    EXPECT_NEAR(ai.Tf().Position().z - from.z, pace * Time::Delta(), 1e-5f);
    // The animator gets a gait number, not the speed in units: 1 for walking and 2 for running.
    EXPECT_EQ(MoveSpeedOf(ai), c.walking ? 1 : 2);
    GameManagerHandler::Instance->CurrentPlayer = dino->GetComponent<PlayerController>();
    // Otherwise the next case's step would move this pedestrian as well.
    Crowd().allAIHumans.clear();
  }
}

TEST_F(CrowdPaths, OnlyPedestriansFreeToMoveAreMoved) {
  MakeCrowd();
  AIController& standing = Out({0, 0, 0}, "Standing");
  standing.startMoving = false;
  AIController& dead = Out({5, 0, 0}, "Dead");
  dead.isDead = true;
  AIController& eaten = Out({10, 0, 0}, "Eaten");
  eaten.DinoEating = true;
  AIController& walking = Out({15, 0, 0}, "Walking");
  // The manager has to step over an empty reference instead of dereferencing it.
  Crowd().allAIHumans.emplace_back();  // an entry whose pedestrian is gone
  Frames(30);
  for (AIController* still : {&standing, &dead, &eaten})
    EXPECT_EQ(still->Tf().Position().z, 0) << still->Owner().Name();
  // 30 frames at 2 units a second make 1 unit; the tolerance allows for a frame more or less.
  EXPECT_NEAR(walking.Tf().Position().z, 1, 0.05f);  // half a second at walking pace
}

TEST_F(CrowdPaths, AStaticWaypointTakesOverOnlyPedestriansWithoutATemporaryOne) {
  MakeCrowd();
  for (const bool temporary : {false, true}) {
    SCOPED_TRACE(temporary ? "with a temporary waypoint" : "on its route");
    // The second round is laid out 20 units aside, because the objects of the first are still on
    // the street.
    const float x = temporary ? 20.0f : 0.0f;
    GameObject& next = StaticWaypoint("Next", {x + 10, 0, 4});
    // Raised by 1 to the height of the capsule's center, so the walker passes through the trigger.
    StaticWaypoint("Crossing", {x, 1, 4}).GetComponent<AI::AIWayPoint>()->_targetTransform = next;
    GameObject& far = StaticWaypoint("Far", {x, 0, 40});  // where it was heading
    // Never reached or used as a target: its mere presence in dynamicWaypoint is what makes the
    // crossing leave the walker alone.
    GameObject& own = CreateObject("OwnPoint");
    AIController& ai = Out({x, 0, 0});
    ai.targetTransform = far;
    if (temporary) ai.dynamicWaypoint = own;
    Frames(150);  // 5 units at walking pace: through the crossing
    EXPECT_EQ(ai.targetTransform.Get(), temporary ? &far : &next);
    if (temporary) {
      EXPECT_GT(ai.Tf().Position().z, 4.5f) << "walked on through it";
    } else {
      // The successor lies 10 units to the side and level with the crossing, so a walker that has
      // taken it heads almost purely along +x.
      EXPECT_GT(ai.moveDirection.x, 0.9f) << "turned toward the successor";
    }
  }
}

// Sends two pedestrians through the same point. The stranger has a temporary waypoint too, but a
// different one, so the point must compare identity and not just check that one is set.
TEST_F(CrowdPaths, ATemporaryWaypointServesOnlyItsOwner) {
  MakeCrowd();
  GameObject& onward = StaticWaypoint("Onward", {30, 0, 30});
  GameObject& point = Instantiate(TemporaryWaypoint(), Vector3{0, 1, 4}, Quaternion::identity);
  point.GetComponent<AI::DynamicAIWayPoint>()->targetTransform = onward;
  GameObject& other = StaticWaypoint("Other", {0, 0, 40});
  AIController& stranger = Out({0, 0, 0}, "Stranger");
  stranger.targetTransform = other;
  stranger.dynamicWaypoint = CreateObject("StrangersOwn");
  // Carries the stranger 5 units, past the point at z 4.
  Frames(150);
  EXPECT_EQ(stranger.targetTransform.Get(), &other);
  EXPECT_TRUE(point.ActiveSelf()) << "still waiting for its owner";

  AIController& owner = Out({0, 0, -1}, "Owner");
  owner.targetTransform = point;
  owner.dynamicWaypoint = point;
  // Six units from z -1 would end at z 5, so the owner too has time to reach the point.
  Frames(180);
  EXPECT_EQ(owner.targetTransform.Get(), &onward);
  EXPECT_FALSE(owner.dynamicWaypoint);
  EXPECT_FALSE(point.ActiveSelf()) << "back in the pool";
}

// Walls and the expected detour are in world space, while the manager's probe directions are in
// the sensor's frame; the pedestrian's quarter turn relates the two.
struct ProbeCase {
  const char* name;
  std::vector<Vector3> blocked;  // world directions with a wall 2 units away
  bool detours;
  Vector3 detour;  // from the pedestrian, world space
};

void PrintTo(const ProbeCase& c, std::ostream* os) {
  *os << c.name;
}

class CrowdProbes : public CrowdPaths, public ::testing::WithParamInterface<ProbeCase> {};

// Turned a quarter to the right: its local +x points to world -z, -x to +z, +z to +x.
TEST_P(CrowdProbes, TheFirstFreeDirectionInTheSensorsFrameTakesTheDetour) {
  const ProbeCase& c = GetParam();
  // The order matters. After the turn these probes look along world -z, +z and +x, and the first
  // one without a wall wins.
  MakeCrowd({{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}});
  AIController& ai = Out({0, 0, 0});
  // Without a turn, local and world directions would coincide and the test could not tell which
  // frame the probes use.
  ai.Tf().SetEulerAngles({0, 90, 0});
  Frames(1);
  // Read after the frame, since the pedestrian has already taken a step by then.
  const Vector3 at = ai.Tf().Position();
  for (const Vector3& wall : c.blocked) {
    GameObject& w = CreateObject("Wall");
    // Two units out is nearer than the 4-unit detour, so the wall stands between the pedestrian
    // and the point it would walk to.
    w.Tf().SetPosition(at + wall * 2 + Vector3{0, 1, 0});
    w.AddComponent<BoxCollider>().SetSize({0.5f, 2, 0.5f});
  }
  GameObject& obstacle = CreateObject("Obstacle");
  // Kept under the street so that it blocks no probe itself; it serves just as the collider passed
  // to the handler.
  obstacle.Tf().SetPosition({0, -5, 0});
  Collider& hitBy = obstacle.AddComponent<BoxCollider>();
  // Calling the handler directly keeps the pedestrian at the recorded position, against which the
  // detour is measured.
  ai.ChangePathObject->GetComponent<AI::ChangePath>()->OnTriggerEnter(hitBy);
  if (!c.detours) {
    EXPECT_FALSE(ai.startMoving) << "stands";
    EXPECT_FALSE(ai.dynamicWaypoint);
    return;
  }
  ASSERT_TRUE(ai.dynamicWaypoint);
  EXPECT_NEAR((ai.dynamicWaypoint->Tf().Position() - (at + c.detour)).Magnitude(), 0, 1e-3f);
  EXPECT_EQ(ai.targetTransform.Get(), ai.dynamicWaypoint.Get());
  EXPECT_TRUE(ai.startMoving);
}

// With two walls, for example, local +z is the probe left, which is world +x, hence the detour (4,
// 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Walls, CrowdProbes,
    ::testing::Values(ProbeCase{"NoneBlocked", {}, true, {0, 0, -4}},
                      ProbeCase{"FirstBlocked", {{0, 0, -1}}, true, {0, 0, 4}},
                      ProbeCase{"TwoBlocked", {{0, 0, -1}, {0, 0, 1}}, true, {4, 0, 0}},
                      ProbeCase{"AllBlocked", {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrowdPaths, TheSensorStopsForSolidThingsOnlyAndSeesThemComeIn) {
  MakeCrowd({{1, 0, 0}});
  struct Case {
    const char* name;
    bool trigger;
    int layer;
    bool stops;
  };
  // The wall is solid and on the default layer. Each other case changes one of those two
  // properties, which is enough for the sensor to ignore it.
  const Case cases[] = {{"Wall", false, 0, true},
                        {"Volume", true, 0, false},
                        {"Pedestrian", false, kHumanLayer, false},
                        {"Waypoint", false, kWaypointLayer, false}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AIController& ai = Out({x, 0, 0}, c.name);
    ai.targetTransform = StaticWaypoint("Ahead", {x, 0, 60});
    Frames(2);
    // Created after the pedestrian has been out for two frames, so the overlap begins while the
    // sensor is already live.
    GameObject& thing = CreateObject(c.name);
    thing.SetLayer(c.layer);
    thing.Tf().SetPosition(ai.Tf().Position() + Vector3{0, 1, 1.5f});  // inside the sensor
    thing.AddComponent<BoxCollider>().SetTrigger(c.trigger);
    Frames(2);
    EXPECT_EQ(ai.dynamicWaypoint.Get() != nullptr, c.stops);
    if (c.stops) {
      const Vector3 offset = ai.dynamicWaypoint->Tf().Position() - ai.Tf().Position();
      // The tolerance covers the steps walked between placing the detour and measuring it, at
      // about 0.033 units a frame.
      EXPECT_NEAR(offset.x, 4, 0.2f) << "along the first probe";
    }
    // Earlier pedestrians and obstacles stay in the scene, so each case gets its own stretch of
    // street.
    x += 20;
  }
}

}  // namespace
}  // namespace Stompvale
