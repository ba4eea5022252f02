/*
 * Builds the traffic's objects in code from templates and puts them on the crowd street, so tests
 * drive the engine's components without stored scenes. The pool gets the car and curve point
 * templates, and an area gets a ring of waypoints and a limit on its cars. Which cars are on the
 * road is read from the crowd's shared allAICars list, and which belong to an area from that
 * area's own list, so the two can be checked against each other.
 */
#pragma once
// A bare street for traffic on the real engine: the crowd street with the traffic pool's car and
// curve point templates, and traffic areas whose waypoint loops the test lays out.

#include <string>
#include <vector>

#include "dinosaur/vehicle_blast.h"
#include "platform/render.h"
#include "population/ai_car_handler.h"
#include "population/ai_cars_handler.h"
#include "population/car_controller.h"
#include "population/car_obstacle_handler.h"
#include "population/car_waypoint.h"
#include "population/crowd_fixture.h"
#include "population/parabolic_path_handler.h"

namespace Stompvale {

class TrafficFixture : public CrowdFixture {
 protected:
  static constexpr int kCarWaypointLayer = 10;
  static constexpr float kCarHealth = 10;
  static constexpr float kMotorTorque = 300;
  static constexpr float kBrakeTorque = 900;

  void SetUp() override {
    CrowdFixture::SetUp();
    Layers::SetName(kCarWaypointLayer, "AICarWayPoint");
  }

  // The traffic pool with `cars` car templates, named "Car0", ...
  void MakeTrafficPool(int cars, bool lookAhead = true) {
    // The list holds templates, not cars: with cars = 2 they are Car0 and Car1, and a car exists
    // only once one of them is instantiated.
    Instantiate(Template{"Pools", [cars, lookAhead](GameObject& root) {
                           Pooling::PoolManager& pool = root.AddComponent<Pooling::PoolManager>();
                           for (int i = 0; i < cars; ++i)
                             pool._prefabsAICar.push_back(
                                 Car("Car" + std::to_string(i), lookAhead));
                           pool._prefabCarAIWayPoint = CurvePoint();
                         }});
  }
  // A traffic area at `center` whose waypoints lead each to the next and the last to the first.
  AI::AICarsHandler& MakeTrafficArea(std::vector<Vector3> points, int maxCarsCount,
                                     Vector3 center = Vector3::zero) {
    GameObject& o =
        Instantiate(Template{"Traffic",
                             [=](GameObject& root) {
                               std::vector<GameObject*> made;
                               for (std::size_t i = 0; i < points.size(); ++i)
                                 made.push_back(&CarWaypoint("CarWP" + std::to_string(i), points[i],
                                                             &root.Tf()));
                               // A second pass, since each link needs the next waypoint to exist.
                               // The remainder closes the ring: of three, 0 leads to 1, 1 to 2 and
                               // 2 to (2 + 1) % 3 = 0, while a single waypoint leads to itself.
                               for (std::size_t i = 0; i < made.size(); ++i)
                                 made[i]->GetComponent<AI::CarAIWayPoint>()->_targetTransform =
                                     made[(i + 1) % made.size()];
                               // Added last, so the waypoints are in place and linked before the
                               // handler exists.
                               root.AddComponent<AI::AICarsHandler>().maxCarsCount = maxCarsCount;
                             }},
                    center, Quaternion::identity);
    return *o.GetComponent<AI::AICarsHandler>();
  }
  static GameObject& CarWaypoint(const std::string& name, Vector3 at, Transform* parent = nullptr) {
    GameObject& point = CreateObject(name, parent);
    point.Tf().SetPosition(at);
    point.SetLayer(kCarWaypointLayer);
    point.AddComponent<SphereCollider>().SetRadius(1.5f);
    point.GetComponent<SphereCollider>()->SetTrigger(true);
    point.AddComponent<AI::CarAIWayPoint>();
    return point;
  }
  // A car 2 wide and 4 long on a kinematic body, with the front sensor, the look-ahead sensor
  // (unless told otherwise), four wheels and the crashable blast.
  static Template Car(const std::string& name, bool lookAhead) {
    return {name, [lookAhead](GameObject& root) {
              RigidBody& body = root.AddComponent<RigidBody>();
              // Without gravity and kinematic, the body is neither dropped nor pushed by physics;
              // only code moves the car.
              body.SetUseGravity(false);
              body.SetKinematic(true);
              BoxCollider& shape = root.AddComponent<BoxCollider>();
              shape.SetSize({2, 1.5f, 4});
              // Half the height of 1.5, which puts the underside of the box at the car's origin.
              shape.center = {0, 0.75f, 0};
              VehicleBlast& blast = root.AddComponent<VehicleBlast>();
              blast.health = kCarHealth;
              blast.NewCarMesh = CreateObject("Body", &root.Tf()).AddComponent<MeshRenderer>();
              blast.OldCarMesh = CreateObject("Wreck", &root.Tf()).AddComponent<MeshRenderer>();
              root.AddComponent<AI::AICarController>();
              GameObject& front = CreateObject("Front", &root.Tf());
              // The sensor is 2 long, so centred at 3.5 it covers 2.5 to 4.5 ahead. The car's own
              // box ends at 4 / 2 = 2, and the gap of 0.5 keeps the sensor off its own car.
              front.Tf().SetLocalPosition({0, 0.75f, 3.5f});
              front.AddComponent<BoxCollider>().SetSize({2, 1, 2});
              front.GetComponent<BoxCollider>()->SetTrigger(true);
              front.AddComponent<AI::CarObstacleHandler>();
              if (lookAhead) {
                GameObject& ahead = CreateObject("LookAhead", &root.Tf());
                ahead.Tf().SetLocalPosition({0, 0.75f, 8});
                ahead.AddComponent<SphereCollider>().SetTrigger(true);
                ahead.AddComponent<AI::ParabolicPathHandler>();
              }
              AICarHandler& drive = root.AddComponent<AICarHandler>();
              drive.maxMotorTorque = kMotorTorque;
              drive.maxBrakeTorque = kBrakeTorque;
              drive.speedControl = 0.5f;
              // The remainder picks the side and i < 2 the axle: 0 is at (-1, 1.5), 1 at (1, 1.5),
              // 2 at (-1, -1.5) and 3 at (1, -1.5). The front pair steers, the rear pair drives
              // and all four brake.
              for (int i = 0; i < 4; ++i) {
                GameObject& wheel = CreateObject("Wheel" + std::to_string(i), &root.Tf());
                wheel.Tf().SetLocalPosition({i % 2 ? 1.0f : -1.0f, 0.4f, i < 2 ? 1.5f : -1.5f});
                Wheel w;
                w.wheelCollider = wheel.AddComponent<WheelCollider>();
                w.wheelTransform = CreateObject("Tyre", &wheel.Tf());
                w.steering = i < 2;
                w.motor = i >= 2;
                w.brake = true;
                drive.wheels.push_back(w);
              }
            }};
  }
  static Template CurvePoint() {
    return {"CurvePoint", [](GameObject& root) {
              root.SetLayer(kCarWaypointLayer);
              root.AddComponent<SphereCollider>().SetTrigger(true);
              root.AddComponent<AI::DynamicCarAIWayPoint>();
            }};
  }

  // Counts the entries instead of stopping at the first, so a car listed twice fails the test here
  // and is also reported as not on the road.
  static bool IsOnTheRoad(const AI::AICarController& car) {
    int listed = 0;
    for (const Ref<AI::AICarController>& entry : Crowd().allAICars)
      listed += entry.Get() == &car ? 1 : 0;
    EXPECT_LE(listed, 1) << "a car listed twice drives at twice the speed";
    return listed == 1;
  }
  static bool Has(const AI::AICarsHandler& area, const AI::AICarController& car) {
    for (const Ref<GameObject>& o : area.instantiatedAIObjects) {
      if (o.Get() == &car.Owner()) return true;
    }
    return false;
  }
  static AI::AICarController& FirstCar() { return *Crowd().allAICars.at(0); }
  // Counts 60 frames to the second and rounds to the nearest: 0.11 s is 6.6 frames, and 6.6 + 0.5
  // is cut to 7. Without the half, a product a hair under a whole number would lose a frame.
  void Seconds(double seconds) { Frames(int(seconds * 60 + 0.5)); }
};

}  // namespace Stompvale
