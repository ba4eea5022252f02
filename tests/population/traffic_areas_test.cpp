// Traffic areas taking cars from the pool as the dinosaur comes near and sending them back, the
// lists kept straight through wrecks and reuse, the brake, the wheel drive and the crush.

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "population/traffic_fixture.h"

namespace Stompvale {
namespace {

using AI::AICarController;
using AI::AICarsHandler;

class TrafficAreas : public TrafficFixture {
 protected:
  // One car template, a square loop around the origin, the dinosaur in its middle.
  AICarsHandler& OneCarOut() {
    // With one template and one car at most, FirstCar can only mean this car, and a later spawn
    // has to hand out the same instance, which the reuse tests depend on.
    MakeTrafficPool(1);
    MakeCrowd();
    AICarsHandler& area = MakeTrafficArea(kSquare, 1, {30, 0, 30});
    DinoAt({30, 0, 30});
    Frames(1);
    EXPECT_EQ(Crowd().allAICars.size(), 1u);
    return area;
  }
  static AICarHandler& Drive(const AICarController& car) {
    return *car.GetComponent<AICarHandler>();
  }
  // Only steering wheels are looked at: each must carry half of kMotorTorque with its brake
  // released. This is not the opposite of Braking, which wants every wheel without motor and at
  // full brake, so a car can fail both.
  static bool MotorOn(const AICarController& car) {
    const AICarHandler& drive = Drive(car);
    bool on = true;
    for (const Wheel& w : drive.wheels) {
      if (!w.steering) continue;
      on = on && w.wheelCollider->motorTorque == kMotorTorque * 0.5f &&
           w.wheelCollider->brakeTorque == 0;
    }
    return on;
  }
  static bool Braking(const AICarController& car) {
    bool braking = true;
    for (const Wheel& w : Drive(car).wheels)
      braking = braking && w.wheelCollider->motorTorque == 0 &&
                w.wheelCollider->brakeTorque == kBrakeTorque;
    return braking;
  }
  static inline const std::vector<Vector3> kSquare = {
      {0, 0, 0}, {0, 0, 60}, {60, 0, 60}, {60, 0, 0}};
};

// The distances run 50.1, 49.9, 50 and 20 and show that the limit of 50 is exclusive: a car that
// is out at 49.9 goes back at exactly 50. Six cars are asked for but the pool has three templates,
// so maxCarsCount drops to 3. The last step leaves the cars out for the checks after the loop.
TEST_F(TrafficAreas, EachCarGetsItsOwnTemplateAndWaypointAndLeavesWithTheDinosaur) {
  MakeTrafficPool(3);
  MakeCrowd();
  AICarsHandler& area = MakeTrafficArea(kSquare, 6, {30, 0, 30});
  struct Step {
    float distance;
    bool out;
  };
  const Step steps[] = {{50.1f, false}, {49.9f, true}, {50, false}, {20, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.distance);
    DinoAt({30 + s.distance, 0, 30});
    Frames(1);
    EXPECT_EQ(area.maxCarsCount, 3);
    EXPECT_EQ(area.instantiatedAIObjects.size(), s.out ? 3u : 0u);
    EXPECT_EQ(Crowd().allAICars.size(), s.out ? 3u : 0u);
    EXPECT_EQ(Crowd().playerNearestAreaAICars.size(), s.out ? 1u : 0u);
  }
  // Sets drop duplicates, so a size of 3 for three cars means that no two share a template or a
  // starting waypoint.
  std::set<std::string> templates;
  std::set<const GameObject*> starts;
  for (const Ref<AICarController>& entry : Crowd().allAICars) {
    templates.insert(entry->Owner().Name());
    starts.insert(entry->target.Get());
    EXPECT_TRUE(entry->startMoving);
  }
  EXPECT_EQ(templates.size(), 3u);
  EXPECT_EQ(starts.size(), 3u) << "each on a waypoint of its own";
}

TEST_F(TrafficAreas, AWreckStopsGoesBackAfterFiveSecondsAndComesOutWholeAndListedOnce) {
  AICarsHandler& area = OneCarOut();
  AICarController& car = FirstCar();
  Frames(2);
  EXPECT_TRUE(MotorOn(car));
  for (const Wheel& w : Drive(car).wheels) {
    Vector3 at;
    Quaternion turned;
    w.wheelCollider->GetWorldPose(at, turned);
    EXPECT_TRUE(Vector3::Approximately(w.wheelTransform->Tf().Position(), at, 1e-4f))
        << "the visible wheel sits on the physics one";
  }
  VehicleBlast& blast = *car.GetComponent<VehicleBlast>();
  // Three blows of 5 are enough to wreck a car.
  for (int hit = 0; hit < 3; ++hit)
    blast.CheckVehicleHealth(5);
  ASSERT_TRUE(blast.Blasted);
  const Vector3 wrecked = car.Tf().Position();
  Seconds(1);
  const Vector3 after = car.Tf().Position();
  // Driven on, it would be 40 units on; the blast only tumbles it a little about its middle.
  EXPECT_NEAR(after.x, wrecked.x, 1.5f) << "a wreck stops";
  EXPECT_NEAR(after.z, wrecked.z, 1.5f) << "a wreck stops";
  EXPECT_GT(after.y, wrecked.y) << "the blast throws it up, off its rails";
  EXPECT_TRUE(Braking(car));
  // Together with the second above this makes 5.1 s, just past the five after which a wreck goes
  // back.
  Seconds(4.1);
  EXPECT_FALSE(car.Owner().ActiveSelf());
  EXPECT_FALSE(IsOnTheRoad(car));
  EXPECT_FALSE(Has(area, car));

  // Leaving empties the area and coming back makes it spawn again. The pool holds one car, so the
  // former wreck has to come out.
  DinoAt({200, 0, 200});
  Frames(1);
  DinoAt({30, 0, 30});
  Frames(1);
  ASSERT_TRUE(IsOnTheRoad(car)) << "the same body out again";
  EXPECT_TRUE(Has(area, car));
  EXPECT_FALSE(blast.Blasted);
  EXPECT_EQ(car.Owner().Tag(), "CarObject");
  EXPECT_EQ(blast.health, kCarHealth) << "a car out of the pool is whole";
  EXPECT_TRUE(car.GetComponent<RigidBody>()->IsKinematic()) << "and back on its rails";
  const Vector3 start = car.Tf().Position();
  // Half a second at 40 units a second gives the 20 units expected.
  Seconds(0.5);
  EXPECT_NEAR((car.Tf().Position() - start).Magnitude(), 20, 1e-2f) << "at its own speed";
}

// The area takes the wreck back after one second, with about four left on its timer. The next life
// is watched for five, so a timer that survived the return would remove the car in the middle of
// it.
TEST_F(TrafficAreas, AWreckTakenBackEarlyDrivesItsNextLifeToTheEnd) {
  OneCarOut();
  AICarController& car = FirstCar();
  car.GetComponent<VehicleBlast>()->BlastVehicle(false);
  Seconds(1);
  DinoAt({200, 0, 200});  // the area sends it back, wreck and timer
  Frames(1);
  ASSERT_FALSE(car.Owner().ActiveSelf());
  DinoAt({30, 0, 30});
  Frames(1);
  ASSERT_TRUE(car.Owner().ActiveSelf());
  Seconds(5);  // well past the old wreck's five seconds
  EXPECT_TRUE(car.Owner().ActiveSelf());
  EXPECT_TRUE(IsOnTheRoad(car));
  EXPECT_TRUE(car.Drives());
}

TEST_F(TrafficAreas, AnAreaSendsBackOnlyTheCarsItStillHas) {
  MakeTrafficPool(1);  // one instance: whoever spawns next gets the same car
  MakeCrowd();
  AICarsHandler& a = MakeTrafficArea(kSquare, 1, {0, 0, 0});
  AICarsHandler& b = MakeTrafficArea(kSquare, 1, {80, 0, 0});
  // Stops along the x axis choose the areas in reach: -20 is 20 from the first and 100 from the
  // second, 40 is 40 from both, and 100 is 100 from the first and 20 from the second.
  DinoAt({-20, 0, 0});
  Frames(1);
  AICarController& car = FirstCar();
  ASSERT_TRUE(Has(a, car));
  car.GetComponent<VehicleBlast>()->BlastVehicle(false);
  Seconds(5.1);
  ASSERT_FALSE(car.Owner().ActiveSelf());

  DinoAt({40, 0, 0});  // within both: only the second has a car to spawn
  Frames(1);
  EXPECT_TRUE(Has(b, car));
  EXPECT_FALSE(Has(a, car));
  // The first area once had this very car. If it still listed it, emptying would pull the car off
  // the road while the second area is driving it.
  DinoAt({100, 0, 0});  // the first area empties, the second stays
  Frames(1);
  EXPECT_TRUE(car.Owner().ActiveSelf());
  EXPECT_TRUE(IsOnTheRoad(car));
  EXPECT_TRUE(car.startMoving);
}

// How an obstacle leaves the sensor. A moved one is still active somewhere else, a deactivated one
// keeps its place, and a destroyed one is gone, so the sensor's list must cope with each.
enum class Leave { Moved, Deactivated, Destroyed };

// `braked` is what the test expects once the first `leaving` obstacles are gone.
struct ObstacleCase {
  const char* name;
  Leave how;
  int leaving;  // of the two obstacles
  bool braked;
};

// Found by GoogleTest through the argument's type, so a failure shows the case's name instead of
// its raw bytes.
void PrintTo(const ObstacleCase& c, std::ostream* os) {
  *os << c.name;
}

class FrontSensor : public TrafficAreas, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(FrontSensor, TheCarHoldsWhileAnyObstacleIsStillInFront) {
  OneCarOut();
  AICarController& car = FirstCar();
  const Transform& front = car.Owner().Tf().Find("Front")->Owner().Tf();
  std::vector<GameObject*> obstacles;
  // Placed in the sensor's own space at -0.5 and 0.5. Each box is 0.5 wide, so a gap is left
  // between them and they count as two obstacles.
  for (float side : {-0.5f, 0.5f}) {
    GameObject& o = CreateObject("Obstacle");
    o.Tf().SetPosition(front.TransformPoint({side, 0, 0}));
    o.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    obstacles.push_back(&o);
  }
  Frames(3);
  ASSERT_TRUE(car.brake);
  EXPECT_EQ(car.Owner().GetComponentInChildren<AI::CarObstacleHandler>()->obstacles.size(), 2u);
  // Taken once the brake is on, so both the halt and a later start can be judged against the same
  // spot.
  const Vector3 halted = car.Tf().Position();
  Frames(3);
  EXPECT_TRUE(Vector3::Approximately(car.Tf().Position(), halted));
  EXPECT_TRUE(Braking(car));

  const ObstacleCase& c = GetParam();
  for (int i = 0; i < c.leaving; ++i) {
    GameObject& o = *obstacles[std::size_t(i)];
    switch (c.how) {
      case Leave::Moved:
        o.Tf().SetPosition({-500, 0, -500});
        break;
      case Leave::Deactivated:
        o.SetActive(false);
        break;
      case Leave::Destroyed:
        Destroy(o);
        break;
    }
  }
  Frames(3);
  // With one obstacle left the car stays put on its brake; with none left it rolls again under
  // motor.
  EXPECT_EQ(car.brake, c.braked);
  EXPECT_EQ(Vector3::Approximately(car.Tf().Position(), halted), c.braked);
  EXPECT_EQ(MotorOn(car), !c.braked);
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, FrontSensor,
    ::testing::Values(ObstacleCase{"OneDrivesOff", Leave::Moved, 1, true},
                      ObstacleCase{"BothDriveOff", Leave::Moved, 2, false},
                      ObstacleCase{"OneSwitchedOff", Leave::Deactivated, 1, true},
                      ObstacleCase{"BothSwitchedOff", Leave::Deactivated, 2, false},
                      ObstacleCase{"BothDestroyed", Leave::Destroyed, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficAreas, ACarBackFromThePoolHasNoBrakeLeftOn) {
  OneCarOut();
  AICarController& car = FirstCar();
  GameObject& wall = CreateObject("Wall");
  wall.Tf().SetPosition(car.Owner().Tf().Find("Front")->Position());
  wall.AddComponent<BoxCollider>();
  Frames(3);
  ASSERT_TRUE(car.brake);
  DinoAt({200, 0, 200});
  Frames(1);
  // The wall goes while the car is in the pool, so the car cannot be relying on seeing it leave:
  // its brake and obstacle list have to be reset by the return or the next spawn.
  Destroy(wall);
  DinoAt({30, 0, 30});
  Frames(1);
  EXPECT_FALSE(car.brake);
  EXPECT_TRUE(car.Owner().GetComponentInChildren<AI::CarObstacleHandler>()->obstacles.empty());
}

TEST_F(TrafficAreas, ACarTheDinosaurStartsCrushingStopsAndIsWrecked) {
  OneCarOut();
  AICarController& car = FirstCar();
  GameObject& zone = CreateObject("Zone", &dino->Tf());
  PlayerController& player = *dino->GetComponent<PlayerController>();
  // The crash zone and the car in it are wired by hand, so the crush starts without a collision
  // having to find the car first.
  player._ObjectCrash = zone.AddComponent<ObjectCrashCollider>();
  player._ObjectCrash->Object = car.Owner();
  player.Crush();
  ASSERT_TRUE(player.DinoCrashing);
  const Vector3 caught = car.Tf().Position();
  Seconds(0.5);
  EXPECT_TRUE(Vector3::Approximately(car.Tf().Position(), caught)) << "held in the jaws";
  EXPECT_FALSE(car.startMoving);
  // The wreck comes within 0.8 s of the start, and even then the car has not moved from where it
  // was caught.
  Seconds(0.3);
  EXPECT_TRUE(car.GetComponent<VehicleBlast>()->Blasted);
  EXPECT_TRUE(Vector3::Approximately(car.Tf().Position(), caught));
}

}  // namespace
}  // namespace Stompvale
