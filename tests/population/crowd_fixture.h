/*
 * Builds a small world for the crowd tests: the base setup creates a running game and a distant
 * dinosaur, and builders add the pool, the crowd manager and the areas as a test needs them. The
 * tests create the pool first, the manager second and areas last, then place the dinosaur and step
 * the engine by frames. Pedestrians and waypoints carry real colliders, so steering and sensing go
 * through physics rather than through stubs. Helpers then read the results from the manager's list
 * and the recent log.
 */
#pragma once
// A bare street on the real engine: a run with a dinosaur, the crowd pool with pedestrian and
// temporary waypoint templates, the crowd manager, and crowd areas laid out by the test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dinosaur/player_controller.h"
#include "hostiles/object_pools.h"
#include "level/game_manager_handler.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "population/ai_controller.h"
#include "population/ai_handler.h"
#include "population/ai_waypoint.h"
#include "population/change_path.h"
#include "population/game_ai_handler.h"

namespace Stompvale {

class CrowdFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;
  static constexpr int kHumanLayer = 8;
  static constexpr int kWaypointLayer = 9;
  // Used for both x and z, which puts the dinosaur about 707 units from the origin, well outside
  // the 50-unit radius of an area there.
  static constexpr float kFar = 500;

  void SetUp() override {
    Log::SetEcho(false);
    // Without this, Logged() could match a line left by an earlier test in the same process.
    Log::ClearRecent();
    Layers::SetName(kHumanLayer, "AIHuman");
    Layers::SetName(kWaypointLayer, "AIHumanWaypoint");
    GameManagerHandler& run = CreateObject("Run").AddComponent<GameManagerHandler>();
    dino = &CreateObject("Dino");
    dino->Tf().SetPosition({kFar, 0, kFar});
    // The crowd finds the dinosaur through this field. Tests set it to null to play a run without
    // one.
    run.CurrentPlayer = dino->AddComponent<PlayerController>();
  }
  // The log is shared by the whole process, so the echo has to be switched back on for the tests
  // that follow.
  void TearDown() override { Log::SetEcho(true); }

  // The pool with `civilians` civilian and `police` police templates, named "Civilian0", ...
  void MakePool(int civilians, int police = 0) {
    Instantiate(
        Template{"Pools", [civilians, police](GameObject& root) {
                   Pooling::PoolManager& pool = root.AddComponent<Pooling::PoolManager>();
                   for (int i = 0; i < civilians; ++i)
                     pool._prefabsAIHuman.push_back(Pedestrian("Civilian" + std::to_string(i)));
                   for (int i = 0; i < police; ++i)
                     pool._prefabsAIPolice.push_back(Pedestrian("Police" + std::to_string(i)));
                   // Set whatever the two counts are, so even MakePool(0) yields a pool that can
                   // supply detour points.
                   pool._prefabAIHumanWayPoint = TemporaryWaypoint();
                 }});
  }
  AI::GameAIHandler& MakeCrowd(std::vector<Vector3> directions = {}) {
    // Capturing by reference works because the builder runs inside this Instantiate call; a
    // builder kept for later would read a parameter that is gone.
    GameObject& o = Instantiate(Template{"Crowd", [&directions](GameObject& root) {
                                           root.AddComponent<AI::GameAIHandler>()._directions =
                                               directions;
                                         }});
    return *o.GetComponent<AI::GameAIHandler>();
  }
  // An area at `center` with a loop of `count` waypoints on a circle of radius 10 around it.
  AI::AIHandler& MakeArea(Vector3 center, int count, int maxAICount, bool police = false) {
    GameObject& o = Instantiate(
        Template{"Area",
                 [=](GameObject& root) {
                   std::vector<GameObject*> points;
                   for (int i = 0; i < count; ++i) {
                     // Spreads the points evenly over a full turn: with a count of 4 they lie at
                     // (10, 0), (0, 10), (-10, 0) and (0, -10) from the center in x and z.
                     const float angle = 6.2831853f * float(i) / float(count);
                     points.push_back(&StaticWaypoint(
                         "WP" + std::to_string(i),
                         center + Vector3{10 * std::cos(angle), 0, 10 * std::sin(angle)},
                         &root.Tf()));
                   }
                   // A second pass, because each successor must exist before it can be linked. The
                   // modulo closes the loop: 3 points give 0 to 1, 1 to 2 and 2 back to 0, and a
                   // single point leads to itself.
                   for (int i = 0; i < count; ++i)
                     points[std::size_t(i)]->GetComponent<AI::AIWayPoint>()->_targetTransform =
                         points[std::size_t((i + 1) % count)];
                   // The waypoints are not handed over here; being children of this root is their
                   // one link to the area.
                   AI::AIHandler& area = root.AddComponent<AI::AIHandler>();
                   area.maxAICount = maxAICount;
                   area.IsPolicePath = police;
                 }},
        center, Quaternion::identity);
    return *o.GetComponent<AI::AIHandler>();
  }

  static GameObject& StaticWaypoint(const std::string& name, Vector3 at,
                                    Transform* parent = nullptr) {
    GameObject& point = CreateObject(name, parent);
    // A world position even under a parent, so MakeArea adds the center itself.
    point.Tf().SetPosition(at);
    point.SetLayer(kWaypointLayer);
    point.AddComponent<SphereCollider>().SetTrigger(true);
    point.AddComponent<AI::AIWayPoint>();
    return point;
  }
  // A civilian walking at 2 units per second, running at 4, with an obstacle sensor ahead.
  static Template Pedestrian(const std::string& name) {
    return {name, [](GameObject& root) {
              root.SetTag("CityAI");
              root.SetLayer(kHumanLayer);
              root.AddComponent<Animator>().controller = WalkingController();
              RigidBody& body = root.AddComponent<RigidBody>();
              body.SetUseGravity(false);
              // Anything that creates a pedestrian without an area must clear this flag itself, as
              // CrowdPaths::Out does.
              body.SetKinematic(true);  // the spawn hands it to physics
              body.SetConstraints(FreezeRotation);
              root.AddComponent<CapsuleCollider>().center = {0, 1, 0};
              AI::AIController& ai = root.AddComponent<AI::AIController>();
              // The running pace; walking is expected at half of it.
              ai.moveSpeed = 4;
              GameObject& sensor = CreateObject("Sensor", &root.Tf());
              sensor.Tf().SetLocalPosition({0, 1, 1.5f});
              sensor.AddComponent<BoxCollider>().SetTrigger(true);
              sensor.AddComponent<AI::ChangePath>();
              // Tests reach the sensor through this reference, and it is switched on together with
              // a spawned pedestrian.
              ai.ChangePathObject = sensor;
            }};
  }
  static Template TemporaryWaypoint() {
    return {"TemporaryWaypoint", [](GameObject& root) {
              root.SetLayer(kWaypointLayer);
              root.AddComponent<SphereCollider>().SetTrigger(true);
              // No onward target is set here, so a test that places the point by hand has to fill
              // in targetTransform.
              root.AddComponent<AI::DynamicAIWayPoint>();
            }};
  }
  static std::shared_ptr<const AnimatorController> WalkingController() {
    auto controller = std::make_shared<AnimatorController>();
    // The parameter has to be declared for the crowd's pace to be read back from the animator.
    controller->parameters = {{"MoveSpeed", ParameterType::Float}};
    controller->states = {{"Walk", nullptr}};
    return controller;
  }

  void Frames(int n) {
    // A fixed step makes distances predictable: 150 frames are 2.5 seconds, or 5 units at walking
    // pace.
    for (int i = 0; i < n; ++i)
      engine.Frame(kFrame);
  }
  void DinoAt(Vector3 at) { dino->Tf().SetPosition(at); }
  // Dereferences the instance unchecked, so MakeCrowd must come first.
  static AI::GameAIHandler& Crowd() { return *AI::GameAIHandler::Instance; }
  static bool IsOut(const AI::AIController& ai) {
    for (const Ref<AI::AIController>& entry : Crowd().allAIHumans) {
      // Compares identity, not name. An entry whose pedestrian is gone yields null and cannot
      // match.
      if (entry.Get() == &ai) return true;
    }
    return false;
  }
  static bool Logged(const std::string& part) {
    for (const std::string& line : Log::Recent()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  Engine engine;
  // Not owned: the object belongs to the engine's scene.
  GameObject* dino = nullptr;
};

}  // namespace Stompvale
