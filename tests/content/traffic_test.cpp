// The city's traffic as content: every template is a whole car the traffic can drive (kinematic
// body, driver, wheel drive, both sensors ahead, the crashable blast), every map's traffic areas
// drive closed loops on open street clear of the parked cars, and a level starts among moving cars
// that keep moving and take their corners.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/data.h"
#include "content/map_builder.h"
#include "content/population_report.h"
#include "content/themes.h"
#include "content/vehicles.h"
#include "dinosaur/vehicle_blast.h"
#include "level/level_fixture.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "population/ai_car_handler.h"
#include "population/ai_cars_handler.h"
#include "population/car_controller.h"
#include "population/car_obstacle_handler.h"
#include "population/car_waypoint.h"
#include "population/game_ai_handler.h"
#include "population/parabolic_path_handler.h"

namespace Stompvale {
namespace {

// Checks the traffic cars and the lanes they drive, first as built content and then in a running
// level. TrafficContent supplies a bare engine, and ThemeTraffic adds a theme's map and gathers
// its areas before each test, so those tests read the layout without any car driving. CarsNear
// predicts from the areas' limits how many cars a start brings out; CityTraffic plays a level,
// checks the same range and follows each car for ten seconds.
class TrafficContent : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  Engine engine;
};

// The sensor's place along the car, ahead of its middle.
float Ahead(const Component& sensor, const GameObject& car) {
  // Measured in the car's own space, where z points forward, so the answer doesn't depend on which
  // way the car faces. A negative value would be behind the middle.
  return car.Tf().InverseTransformPoint(sensor.Tf().Position()).z;
}

TEST_F(TrafficContent, EveryTemplateIsAWholeTrafficCarAndNoTwoLookAlike) {
  const std::vector<Template> cars = TrafficCarTemplates();
  ASSERT_GE(cars.size(), 5u);
  // Sets drop duplicates: as many paints as cars means no two match, while lengths need only four
  // different values.
  std::set<std::tuple<float, float, float>> paints;
  std::set<float> lengths;
  for (const Template& t : cars) {
    SCOPED_TRACE(t.name);
    GameObject& car = Instantiate(t);
    EXPECT_TRUE(car.CompareTag("CarObject"));
    const RigidBody* body = car.GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsKinematic()) << "the crowd manager drives it";
    const auto* shape = car.GetComponent<BoxCollider>();
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(shape->IsTrigger());
    lengths.insert(shape->Size().z);

    const auto* blast = car.GetComponent<VehicleBlast>();
    ASSERT_NE(blast, nullptr);
    // Asserted, not expected, because the paint is read through NewCarMesh just below.
    ASSERT_TRUE(blast->NewCarMesh && blast->OldCarMesh && blast->FireParticle);
    EXPECT_TRUE(blast->audioSource);
    EXPECT_GT(blast->health, 0);
    const Color paint = blast->NewCarMesh->color;
    paints.insert({paint.r, paint.g, paint.b});

    const auto* driver = car.GetComponent<AI::AICarController>();
    ASSERT_NE(driver, nullptr);
    EXPECT_GT(driver->speed, 0);
    EXPECT_LT(driver->speed, 20) << "a city street's pace";

    const auto* front = car.GetComponentInChildren<AI::CarObstacleHandler>();
    ASSERT_NE(front, nullptr);
    // Each sensor has to report to the driver of its own car, so the pointers are compared instead
    // of merely being checked for null.
    EXPECT_EQ(front->m_aicarcontroller.Get(), driver);
    EXPECT_TRUE(front->Owner().GetComponent<Collider>()->IsTrigger());
    const auto* sight = car.GetComponentInChildren<AI::ParabolicPathHandler>();
    ASSERT_NE(sight, nullptr);
    EXPECT_EQ(sight->aICarController.Get(), driver);
    EXPECT_TRUE(sight->Owner().GetComponent<Collider>()->IsTrigger());
    // Half the box's length is where the bumper is when the box is centred on the car. With a box
    // 4 metres long the front sensor must sit beyond 2, and the sight beyond the front sensor.
    EXPECT_GT(Ahead(*front, car), shape->Size().z / 2);
    EXPECT_GT(Ahead(*sight, car), Ahead(*front, car)) << "it sees the corner before it is there";

    const auto* drive = car.GetComponent<AICarHandler>();
    ASSERT_NE(drive, nullptr);
    ASSERT_EQ(drive->wheels.size(), 4u);
    EXPECT_GT(drive->maxMotorTorque, 0);
    EXPECT_GT(drive->maxBrakeTorque, 0);
    for (const Wheel& wheel : drive->wheels) {
      ASSERT_TRUE(wheel.wheelCollider && wheel.wheelTransform);
      EXPECT_NE(wheel.wheelTransform->GetComponentInChildren<MeshRenderer>(), nullptr);
    }
  }
  EXPECT_EQ(paints.size(), cars.size()) << "two cars are painted alike";
  EXPECT_GE(lengths.size(), 4u);
}

TEST_F(TrafficContent, TheVisibleWheelsSitOnTheRoad) {
  GameObject& car = Instantiate(TrafficCarTemplates().front());
  // A few frames run first, so the wheels are measured as they stand in a running game and not as
  // they were built.
  for (int i = 0; i < 3; ++i)
    engine.Frame(1.0 / 60);
  for (const Wheel& wheel : car.GetComponent<AICarHandler>()->wheels) {
    const Transform& tyre = *wheel.wheelTransform->Tf().Find("Tyre");
    // A tyre whose centre is one radius above a road at height 0 just touches it: higher and it
    // floats, lower and it sinks in.
    EXPECT_NEAR(tyre.Position().y, wheel.wheelCollider->radius, 1e-3f)
        << wheel.wheelTransform->Name();
  }
}

// ---- traffic areas ----

class ThemeTraffic : public TrafficContent, public ::testing::WithParamInterface<Theme> {
 protected:
  // The base goes first so that the log is already quiet while the map is built. The engine is a
  // member of the fixture and so exists before either.
  void SetUp() override {
    TrafficContent::SetUp();
    map = &BuildMap(GetParam().map);
    map->GetComponentsInChildren(areas);
  }
  // The points come in the order the search finds them, which needn't be the order they are driven
  // in; for that, follow TargetTransform from one to the next.
  static std::vector<AI::CarAIWayPoint*> Loop(const AI::AICarsHandler& area) {
    std::vector<AI::CarAIWayPoint*> points;
    area.Owner().GetComponentsInChildren(points);
    return points;
  }
  // Neither this nor the list below owns anything: both point into the map that SetUp built.
  GameObject* map = nullptr;
  std::vector<AI::AICarsHandler*> areas;
};

TEST_P(ThemeTraffic, EveryAreaDrivesOneClosedLoop) {
  EXPECT_GE(areas.size(), 10u);
  for (const AI::AICarsHandler* area : areas) {
    SCOPED_TRACE(area->Owner().Name());
    const std::vector<AI::CarAIWayPoint*> points = Loop(*area);
    ASSERT_GE(points.size(), 4u);
    // The area's own list must agree with the waypoints beneath it, because its length is one of
    // the limits CarsNear applies.
    EXPECT_EQ(area->_carAIWayPoints.size(), points.size());
    EXPECT_GT(area->maxCarsCount, 0);
    std::set<const GameObject*> seen;
    const GameObject* at = &points.front()->Owner();
    // Takes exactly as many steps as there are points. A successor that skipped some of them, or a
    // second loop in the same area, would leave the set short even if the walk ended where it
    // began.
    for (std::size_t i = 0; i < points.size(); ++i) {
      seen.insert(at);
      const auto* wp = at->GetComponent<AI::CarAIWayPoint>();
      ASSERT_NE(wp, nullptr);
      ASSERT_TRUE(wp->TargetTransform());
      at = wp->TargetTransform().Get();
    }
    EXPECT_EQ(at, &points.front()->Owner());
    EXPECT_EQ(seen.size(), points.size());
    for (const AI::CarAIWayPoint* wp : points)
      EXPECT_EQ(wp->Owner().Layer(), Layers::FromName("AICarWayPoint"));
  }
}

// A car's width and its front sensor's reach to either side of the line it drives, and a margin.
constexpr float kLaneHalfWidth = 1.05f + 0.3f;

TEST_P(ThemeTraffic, EveryLaneIsClearOfBuildingsAndParkedCars) {
  for (const AI::AICarsHandler* area : areas) {
    for (const AI::CarAIWayPoint* wp : Loop(*area)) {
      // Along the stretch to the next waypoint, in steps of a metre, just clear of the road.
      const Vector3 from = wp->Tf().Position(), to = wp->TargetTransform()->Tf().Position();
      // The cut to a whole number makes each step a metre or slightly more: 12.7 metres give 12
      // steps. Two points less than a metre apart give 0, and the max below then avoids dividing
      // by zero while the start is still tested.
      const int steps = int((to - from).Magnitude());
      for (int s = 0; s <= steps; ++s) {
        const Vector3 at = Vector3::Lerp(from, to, float(s) / float(std::max(steps, 1)));
        std::vector<Collider*> found;
        // With a radius of 1.35 and its centre at 1.40, the sphere's lowest point is 0.05 above
        // the road, so the road itself is never what it hits.
        Physics::OverlapSphere({at.x, kLaneHalfWidth + 0.05f, at.z}, kLaneHalfWidth, found);
        for (const Collider* c : found) {
          EXPECT_TRUE(c->IsTrigger())
              << area->Owner().Name() << "/" << wp->Owner().Name() << ": the lane at " << at.x
              << ", " << at.z << " runs into " << c->Owner().Path();
        }
      }
    }
  }
}

// The cars out once the dinosaur stands at `at`: what each area within its radius spawns.
int CarsNear(const std::vector<AI::AICarsHandler*>& areas, Vector3 at) {
  // Worked out on the first call and kept for the later ones.
  static const int templates = int(TrafficCarTemplates().size());
  int cars = 0;
  for (const AI::AICarsHandler* area : areas) {
    if ((area->Tf().Position() - at).SqrMagnitude() >= area->minDistance * area->minDistance)
      continue;
    // The smallest limit decides: an area that allows 3 cars, with 4 waypoints and 5 templates,
    // gives 3.
    cars += std::min({area->maxCarsCount, int(area->_carAIWayPoints.size()), templates});
  }
  return cars;
}

// Purely arithmetic on the built map, so each level of a theme is covered without playing it.
TEST_P(ThemeTraffic, EveryLevelStartsAmongSixToTwelveCars) {
  const nlohmann::json catalogue = nlohmann::json::parse(ContentData(GetParam().levels));
  for (const auto& level : catalogue.at("levels")) {
    const Vector3 start{level.at("player").at(0).get<float>(), 0,
                        level.at("player").at(1).get<float>()};
    const int cars = CarsNear(areas, start);
    EXPECT_GE(cars, 6) << level.at("label");
    EXPECT_LE(cars, 12) << level.at("label");
  }
}

// Gives each test one run per theme, named after the map.
INSTANTIATE_TEST_SUITE_P(Themes, ThemeTraffic, ::testing::ValuesIn(kThemes),
                         [](const auto& info) { return ThemeName(info.param); });

// The grid has two "B" blocks and each must still get its area. The slip is in the count alone, so
// dropping the areas along with it would cost more than the mistake did.
TEST_F(TrafficContent, ASlipInTheTrafficIsReportedAndCostsOnlyItself) {
  Log::ClearRecent();
  GameObject& built = BuildMapFrom(
      R"({"grid": ["BB"], "legend": {"B": "buildings"}, "traffic": {"letters": "B", "count": "many"}})",
      "slip");
  std::vector<AI::AICarsHandler*> areas;
  built.GetComponentsInChildren(areas);
  EXPECT_EQ(areas.size(), 2u) << "the areas are laid out with the default count";
  bool logged = false;
  for (const std::string& line : Log::Recent())
    logged |= line.find("traffic") != line.npos;
  EXPECT_TRUE(logged);
}

// ---- in a level ----

class CityTraffic : public LevelFixture {};

TEST_F(CityTraffic, ALevelStartsAmongMovingCarsThatKeepGoingAndTakeTheirCorners) {
  Play(4);
  StartRun();
  Seconds(0.5);
  const nlohmann::ordered_json report = PopulationReport();
  const std::size_t out = report.at("cars").size();
  EXPECT_GE(out, 6u);
  EXPECT_LE(out, 12u);
  EXPECT_GE(report.at("trafficAreas").get<int>(), 3);
  // A car that is out but hasn't been set going would still pass the head count, so this is
  // checked separately.
  for (const auto& car : report.at("cars"))
    EXPECT_TRUE(car.at("startMoving").get<bool>());

  // Ten seconds, the dinosaur standing: every car covers ground and turns at least one corner.
  struct Trip {
    Vector3 last;
    // Metres and degrees. Turns are added without their sign, so a left and a right don't cancel
    // out.
    float distance = 0, turned = 0, lastYaw = 0;
  };
  std::map<const AI::AICarController*, Trip> trips;
  // The first sample is the car's present pose; starting from zeros would count its distance from
  // the origin as ground covered.
  for (const auto& car : AI::GameAIHandler::Instance->allAICars)
    trips[car.Get()] = {car->Tf().Position(), 0, 0, car->Tf().EulerAngles().y};
  // Forty samples a quarter of a second apart make the ten seconds. Short pieces follow the car
  // round its loop, where the straight line from start to finish could be near nothing.
  for (int s = 0; s < 40; ++s) {
    Seconds(0.25);
    for (auto& [car, trip] : trips) {
      trip.distance += (car->Tf().Position() - trip.last).Magnitude();
      // DeltaAngle takes the short way round, so passing from 350 to 10 degrees counts as 20 and
      // not 340.
      trip.turned += std::abs(Mathf::DeltaAngle(trip.lastYaw, car->Tf().EulerAngles().y));
      trip.last = car->Tf().Position();
      trip.lastYaw = car->Tf().EulerAngles().y;
    }
  }
  for (const auto& [car, trip] : trips) {
    SCOPED_TRACE(car->Owner().Name());
    EXPECT_TRUE(car->Owner().ActiveInHierarchy());
    // Over ten seconds this is an average of more than 4 metres a second, stops included.
    EXPECT_GT(trip.distance, 40) << "stuck in traffic";
    // A little under a right angle, which leaves room for a corner not quite finished when the
    // time is up.
    EXPECT_GT(trip.turned, 80) << "never took a corner";
  }
}

}  // namespace
}  // namespace Stompvale
