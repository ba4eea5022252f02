// The hostile forces fighting in a real level: what each shooter's bullet costs the dinosaur, the
// muzzles taking turns, shots that miss, wrecks paid once, the places among the living that
// spawns wait for, the ape's reach and rush, and the quiet once a run has its outcome.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dinosaur/player_controller.h"
#include "hostiles/armed_vehicles.h"
#include "hostiles/army.h"
#include "hostiles/bullet.h"
#include "hostiles/hostiles_report.h"
#include "hostiles/kong_controller.h"
#include "hostiles/object_pools.h"
#include "level/level_fixture.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/recorder.h"
#include "population/ai_controller.h"

namespace Stompvale {
namespace {

using Kind = LevelManagerHandler::TargetTypes;

std::shared_ptr<const AnimatorController> Controller(std::vector<AnimatorParameter> parameters) {
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = std::move(parameters);
  controller->states = {{"Idle", nullptr}};
  return controller;
}

GameObject& Child(GameObject& root, const char* name, Vector3 local = Vector3::zero) {
  GameObject& child = CreateObject(name, &root.Tf());
  child.Tf().SetLocalPosition(local);
  return child;
}

// The name is a parameter so that one test can find its soldier in the log by it. No agent is
// added here, so code that uses this template must reckon with a soldier that has none.
Template SoldierTemplate(const char* name = "Soldier") {
  return {name, [](GameObject& root) {
            Army& army = root.AddComponent<Army>();
            army.GunTransform = Child(root, "Muzzle", {0, 1.5f, 1});
            army.healthbar = Child(root, "HealthBar");
          }};
}

// Builds the armed vehicles by asking which members `T` has, not which type it is. A `requires` on
// a missing member is simply false inside a template, so each kind gets the muzzles, pivot or gun
// it knows and skips the rest.
template <class T>
Template VehicleTemplate() {
  return {"Vehicle", [](GameObject& root) {
            root.AddComponent<BoxCollider>().SetSize({4, 2, 6});
            RigidBody& body = root.AddComponent<RigidBody>();
            body.SetKinematic(true);
            body.SetUseGravity(false);
            T& vehicle = root.AddComponent<T>();
            vehicle.Turret = Child(root, "Turret", {0, 3, 0});
            vehicle.BlastParticles = Child(root, "Flames");
            if constexpr (requires { vehicle.MuzzelFlashs; }) {
              vehicle.MuzzelFlashs = {Child(root, "FlashL", {-1, 3, 3}),
                                      Child(root, "FlashR", {1, 3, 3})};
              vehicle.GunTransforms = {Child(root, "BarrelL", {-1, 3, 2}),
                                       Child(root, "BarrelR", {1, 3, 2})};
            }
            if constexpr (requires { vehicle.ShootPivot; })
              vehicle.ShootPivot = Child(root, "Pivot", {0, 3, 3});
            if constexpr (requires { vehicle.GunTransform; }) {
              vehicle.GunTransform = Child(root, "Gun", {0, 3, 3});
              GameObject& hit = Child(root, "Hit");
              hit.SetTag("Hover");
              hit.AddComponent<SphereCollider>();
            }
          }};
}

// Each test starts in level 4 with the run under way. The helpers put an enemy and its target
// where streets and traffic cannot interfere, fire one shot and follow the bullet that it took
// from the pool. Their order matters: lift the enemy, then place the target, then let a frame
// pass, then fire.
class HostileFights : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Play(4);  // a city level that asks for people and cars only: no enemy of its own
    StartRun();
  }
  static PlayerController& Dino() { return *PlayerController::Instance; }
  static int Score() { return Profile().Score(); }

  // A box tagged as the dinosaur, `ahead` units along the aim of `from`: what an enemy ray hits.
  static GameObject& DinoTargetAhead(const Transform& from, float ahead) {
    GameObject& target = CreateObject("DinoStandIn");
    target.SetTag("Player");
    target.AddComponent<BoxCollider>().SetSize({4, 4, 4});
    target.Tf().SetPosition(from.Position() + from.Forward() * ahead);
    return target;
  }
  // Fires, and returns the bullet the shot took from the pool `tag`, or null.
  static Bullet* Fire(const std::function<void()>& fire, const char* tag) {
    // Notes what is already flying before the shot, since a pooled object cannot be told new from
    // old afterwards. The tag then rules out anything else the shot took from the pool, such as an
    // effect. The raw pointers are used only within this call.
    std::vector<GameObject*> flying;
    for (const Ref<GameObject>& o : Pooling::ObjectPooler::Instance->pooledObjects)
      if (o && o->ActiveSelf()) flying.push_back(o.Get());
    fire();
    for (const Ref<GameObject>& o : Pooling::ObjectPooler::Instance->pooledObjects) {
      if (o && o->ActiveSelf() && o->CompareTag(tag) &&
          std::find(flying.begin(), flying.end(), o.Get()) == flying.end())
        return o->GetComponent<Bullet>();
    }
    return nullptr;
  }
  // Game seconds until `bullet` has landed, or -1 after `limit`.
  double SecondsUntilLanded(const Bullet& bullet, double limit) {
    // Looks before each frame at 60 frames a second, so a bullet already down gives 0. With a
    // limit of 3 there are 180 looks and the largest answer is 179/60; a landing in the very last
    // frame still gives -1.
    for (int frame = 0; frame < int(limit * 60); ++frame) {
      if (!bullet.Owner().ActiveSelf()) return frame / 60.0;
      Frames(1);
    }
    return -1;
  }
  // Up in the sky, out of the streets' way, with its agent off so that it stays there.
  static void Lift(GameObject& enemy) {
    for (Component* c : {static_cast<Component*>(enemy.GetComponent<NavMeshAgent>())})
      if (c) c->SetEnabled(false);
    enemy.Tf().SetPosition({0, 300, 0});
  }
  // Reports the deaths straight to the missions, with nobody killed in the scene: five people and
  // two vehicles meet level 4. The closing assertion proves it, but ends only this helper, not the
  // test that called it.
  static void MeetTheMissions() {
    for (int i = 0; i < 5; ++i)
      TargetManager::Instance->DeathObject(Kind::Humans);
    for (int i = 0; i < 2; ++i)
      TargetManager::Instance->DeathObject(Kind::Vehicles);
    ASSERT_TRUE(TargetManager::Instance->isLevelFinished);
  }
};

// ---- what each shot costs ----

struct ShooterCase {
  const char* name;
  std::function<void(std::vector<GameObject*>&)> make;  // the enemy, then where its aim leaves
  std::function<void(GameObject&)> fire;
  const char* pool;
  float damage;
};

// One shape serves the four vehicles: `ShootPlayer` takes no target, so the shot goes where the
// turret points, and the turret is what the test aims by.
template <class T>
ShooterCase VehicleShooter(const char* name, float damage) {
  return {name,
          [](std::vector<GameObject*>& out) {
            GameObject& root = Instantiate(VehicleTemplate<T>());
            out = {&root, root.GetComponent<T>()->Turret.Get()};
          },
          [](GameObject& root) { root.GetComponent<T>()->ShootPlayer(); }, "Bullet", damage};
}

const ShooterCase kShooters[] = {
    {"Soldier",
     [](std::vector<GameObject*>& out) {
       GameObject& root = Instantiate(SoldierTemplate());
       out = {&root, root.GetComponent<Army>()->GunTransform.Get()};
     },
     // Levelled at a point straight along the rifle, the way the case has pointed it.
     [](GameObject& root) {
       Army& army = *root.GetComponent<Army>();
       const Transform& muzzle = army.GunTransform->Tf();
       // Ten units ahead only gives the direction; the ray goes on far enough to hit a target 280
       // away.
       army.Shoot(muzzle.Position() + muzzle.Forward() * 10);
     },
     "HumanBullet", 4},
    VehicleShooter<JeepVehicle>("Jeep", 6),
    VehicleShooter<TankVehicle>("Tank", 8),
    VehicleShooter<Choper>("Helicopter", 14),
    VehicleShooter<HoverHelicopter>("Drone", 10),
};

void PrintTo(const ShooterCase& c, std::ostream* os) {
  *os << c.name;
}

class Shooters : public HostileFights, public ::testing::WithParamInterface<ShooterCase> {};

TEST_P(Shooters, AShotThatHitsTheDinosaurCostsItsDamageAndLandsWithinTwoSeconds) {
  const ShooterCase& c = GetParam();
  std::vector<GameObject*> parts;
  c.make(parts);
  Lift(*parts[0]);
  // Far off, so the bullet's flight is long: at its template's speed it would take seconds more.
  DinoTargetAhead(parts[1]->Tf(), 280);
  Frames(1);
  const float before = Dino().Health;
  Bullet* shot = Fire([&] { c.fire(*parts[0]); }, c.pool);
  ASSERT_NE(shot, nullptr);
  const double landed = SecondsUntilLanded(*shot, 3);
  EXPECT_GE(landed, 0);
  // Some 280 units within 2 s means about 140 a second. The 0.05 on top allows three frames of the
  // 60 in a second.
  EXPECT_LE(landed, 2.05);
  EXPECT_FLOAT_EQ(before - Dino().Health, c.damage);
}

TEST_P(Shooters, AShotThatHitsNothingFliesAlongTheAimAndHarmsNothing) {
  const ShooterCase& c = GetParam();
  std::vector<GameObject*> parts;
  c.make(parts);
  Lift(*parts[0]);
  // A stand-in hit once before: a miss must not fly back there and hurt it again.
  GameObject& earlier = DinoTargetAhead(parts[1]->Tf(), 30);
  Frames(1);
  Bullet* first = Fire([&] { c.fire(*parts[0]); }, c.pool);
  ASSERT_NE(first, nullptr);
  // The first shot must have landed and taken its toll before the health below is read, or it
  // would be put down to the miss. Its time is of no interest.
  SecondsUntilLanded(*first, 3);
  Destroy(earlier);
  // Turns the aim straight up, where there is nothing to hit. The second vector, normally up, has
  // to be another here, since it may not run along the first.
  parts[1]->Tf().SetRotation(Quaternion::LookRotation(Vector3::up, Vector3::forward));
  Frames(1);
  const float before = Dino().Health;
  Bullet* shot = Fire([&] { c.fire(*parts[0]); }, c.pool);
  ASSERT_NE(shot, nullptr) << "a miss still launches its bullet";
  // The pool may hand back the very bullet that hit before, so its hit record must be empty and
  // not left over from that shot.
  EXPECT_EQ(shot->hitPoint.Object(), nullptr);
  // `Direction` holds the point to fly to, not a unit vector: for a miss, the far end of the ray.
  EXPECT_GT(shot->Direction.y - parts[1]->Tf().Position().y, 250) << "up the aim, to its range";
  const double landed = SecondsUntilLanded(*shot, 3);
  EXPECT_GE(landed, 0);
  EXPECT_LE(landed, 2.05);
  EXPECT_EQ(Dino().Health, before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Shooters, ::testing::ValuesIn(kShooters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileFights, TheTwoMuzzlesTakeTurnsTheSecondFirst) {
  GameObject& root = Instantiate(VehicleTemplate<JeepVehicle>());
  JeepVehicle& jeep = *root.GetComponent<JeepVehicle>();
  // `count` is the index of the muzzle just used. The first call already moves it on to 1, the
  // next brings it back to 0; with two muzzles, `1 - expected` is the one that must be dark.
  for (int expected : {1, 0, 1, 0}) {
    const Vector3 at = jeep.GetMusscleFlash();
    EXPECT_EQ(jeep.count, expected);
    EXPECT_TRUE(jeep.MuzzelFlashs[std::size_t(expected)]->ActiveSelf());
    EXPECT_FALSE(jeep.MuzzelFlashs[std::size_t(1 - expected)]->ActiveSelf());
    EXPECT_EQ(at, jeep.MuzzelFlashs[std::size_t(expected)]->Tf().Position());
  }
}

// ---- wrecks ----

TEST_F(HostileFights, ADroneWreckIsPaidOnceAndItsHitColliderUntagged) {
  Dino().CanShootDrone = true;
  GameObject& root = Instantiate(VehicleTemplate<HoverHelicopter>());
  HoverHelicopter& drone = *root.GetComponent<HoverHelicopter>();
  GameObject& part = root.Tf().Find("Hit")->Owner();
  const int before = Score();
  drone.health = 0;
  // The first of these hits finds the health at 0 and blasts the drone; the other four and the
  // direct call after them must add no points.
  for (int i = 0; i < 5; ++i)
    drone.CheckVehicleHealth(5);
  drone.BlastVehicle();
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(Kind::Drone));
  EXPECT_TRUE(drone.Blasted);
  EXPECT_TRUE(part.CompareTag("Untagged")) << "bullets must no longer take it for a drone";
  Seconds(6);
  EXPECT_TRUE(root.ActiveSelf()) << "the wreck stays";
}

// Two blasts are asked for, at 0 s and at 1 s, and only the first may count or start a reset. That
// reset falls due at 3 s, and the jeep is sent out again at 3.1. A timer started by the second
// call would strike at 4 s, in the middle of the new life, which the test follows up to 4.6 s.
TEST_F(HostileFights, AJeepShotDownInTheJawsBlastsOnceAndItsResetSparesTheNextLife) {
  Dino().CanShootJeep = true;
  GameObject& root = Instantiate(VehicleTemplate<JeepVehicle>());
  JeepVehicle& jeep = *root.GetComponent<JeepVehicle>();
  const int before = Score();
  jeep.health = 0;
  jeep.CheckVehicleHealth(5);  // shot down while held
  Seconds(1);
  jeep.BlastVehicle(false);  // and the dinosaur lets go
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(Kind::Jeeps));
  Seconds(2.1);
  ASSERT_FALSE(root.ActiveSelf());
  root.SetActive(true);  // sent out again
  Seconds(1.5);
  EXPECT_TRUE(root.ActiveSelf()) << "a second reset from the last life must not pool it";
  EXPECT_TRUE(root.CompareTag("Jeep"));
}

TEST_F(HostileFights, ADroppedJeepBlastsWithoutTheJumpAndCountsAsAJeep) {
  GameObject& root = Instantiate(VehicleTemplate<JeepVehicle>());
  root.GetComponent<RigidBody>()->SetKinematic(true);
  const int before = Score();
  root.GetComponent<JeepVehicle>()->BlastVehicle(false);
  Frames(2);
  EXPECT_LT(root.GetComponent<RigidBody>()->Velocity().y, 1);
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(Kind::Jeeps));
}

// ---- the flyers' reach in the desert ----

TEST_F(HostileFights, TheFlyersNarrowTheirReachInTheDesertOnly) {
  struct Case {
    int level;
    float choper, hover;
  };
  for (const Case c : {Case{4, 25, 25}, Case{5, 5, 5}}) {
    Play(c.level);
    GameObject& heli = Instantiate(VehicleTemplate<Choper>());
    GameObject& drone = Instantiate(VehicleTemplate<HoverHelicopter>());
    for (GameObject* flyer : {&heli, &drone}) {
      ArmedVehicle& vehicle = *flyer->GetComponent<ArmedVehicle>();
      // A flyer that came without an agent is given one, since the radius is read from it.
      if (!vehicle.navMeshAgent) vehicle.navMeshAgent = flyer->AddComponent<NavMeshAgent>();
      vehicle.SetNavmeshProperties();
    }
    SCOPED_TRACE(c.level);
    EXPECT_EQ(heli.GetComponent<Choper>()->navMeshAgent->radius, c.choper);
    EXPECT_EQ(drone.GetComponent<HoverHelicopter>()->navMeshAgent->radius, c.hover);
  }
}

// ---- counting the living ----

TEST_F(HostileFights, TheDeadAndTheWrecksHoldNoPlaceAndARefusedSpawnComesWhenOneFrees) {
  TargetManager& missions = *TargetManager::Instance;
  missions.AIVehicles.resize(LevelManagerHandler::kTargetTypeCount);
  missions.AIVehicles[Kind::Armys] = SoldierTemplate();
  missions.AIVehicles[Kind::Tanks] = VehicleTemplate<TankVehicle>();
  missions.AddTargetDetails({0, 0, 5, 5, Kind::Armys});
  missions.AddTargetDetails({0, 0, 1, 3, Kind::Tanks});
  // Time for the first wave: five soldiers and one tank, the 6 expected here.
  Seconds(3.1);
  ASSERT_EQ(missions.ActiveAICount(), 6);
  // Counts from the objects themselves instead of asking the missions, so that the two can be held
  // against each other. Wrecks and dead soldiers are still active for a while and are left out;
  // empty places in the list are passed over.
  auto live = [&](Kind kind) {
    int n = 0;
    for (const Ref<GameObject>& o : missions.AllAIPrefabs[std::size_t(kind)]) {
      if (!o || !o->ActiveInHierarchy()) continue;
      const ArmedVehicle* v = o->GetComponent<ArmedVehicle>();
      const Army* a = o->GetComponent<Army>();
      n += !(v && v->Blasted) && !(a && a->isDead);
    }
    return n;
  };
  missions.AllAIPrefabs[Kind::Tanks][0]->GetComponent<TankVehicle>()->BlastVehicle();
  EXPECT_EQ(missions.ActiveAICount(), 5) << "the wreck still burning is no longer one of them";
  // 3.5 s outlasts the 3 s the wreck burns, so what keeps the next tank away is the five still
  // alive and not the wreck.
  Seconds(3.5);
  EXPECT_EQ(live(Kind::Tanks), 0) << "five alive: the next tank waits for a place";

  // A soldier falls: his mission is met by those still alive, so his place goes to the tank.
  missions.AllAIPrefabs[Kind::Armys][0]->GetComponent<Army>()->DecreaseHealth(100);
  EXPECT_EQ(missions.ActiveAICount(), 4) << "the dead soldier lies there 5 s, holding nothing";
  // Shorter than the 5 s the body lies there, so the tank comes while the dead soldier is still on
  // the ground.
  Seconds(3.1);
  EXPECT_EQ(live(Kind::Tanks), 1);
  EXPECT_EQ(missions.FindTarget(Kind::Tanks)->activeCount, 1);
}

// ---- without an agent ----

TEST_F(HostileFights, AnEnemyOffTheMeshIsNamedOnceAndEverythingLeavesItsAgentAlone) {
  Log::ClearRecent();
  Template far = SoldierTemplate("LostSoldier");
  // 5000 units up there is no mesh to stand on, which is why both are left without an agent.
  GameObject& soldier = Instantiate(far, Vector3{0, 5000, 0}, Quaternion::identity);
  GameObject& jeepObject =
      Instantiate(VehicleTemplate<JeepVehicle>(), Vector3{0, 5000, 0}, Quaternion::identity);
  Army& army = *soldier.GetComponent<Army>();
  JeepVehicle& jeep = *jeepObject.GetComponent<JeepVehicle>();
  ASSERT_FALSE(army.navMeshAgent);
  ASSERT_FALSE(jeep.navMeshAgent);
  Seconds(1.5);
  EXPECT_EQ(army.Agent(), nullptr);
  // Takes each enemy through a whole life without an agent: death, the reset (5.1 s covers the
  // soldier's 5, 3.1 s the jeep's 3) and the next outing. Whatever touches the agent on the way
  // has to cope with null.
  army.DecreaseHealth(100);
  Seconds(5.1);
  soldier.SetActive(true);
  jeep.BlastVehicle(false);
  Seconds(3.1);
  jeepObject.SetActive(true);
  int named = 0;
  // A find that succeeds adds 1. The jeep comes from a template named `Vehicle`, so only lines on
  // the soldier match, and two lives must have left one.
  for (const std::string& line : Log::Recent())
    named += line.find("LostSoldier at (") != std::string::npos;
  EXPECT_EQ(named, 1);
}

// ---- the quiet after the outcome ----

TEST_F(HostileFights, OnceTheMissionsAreMetNothingHurtsTheDinosaur) {
  const float before = Dino().Health;
  Dino().DecreasePlayerHealth(10);
  ASSERT_EQ(Dino().Health, before - 10);
  MeetTheMissions();
  GameObject& soldier = Instantiate(SoldierTemplate());
  DinoTargetAhead(soldier.GetComponent<Army>()->GunTransform->Tf(), 20);
  Frames(1);
  soldier.GetComponent<Army>()->Shoot(Vector3::zero);
  Seconds(2.5);
  Dino().DecreasePlayerHealth(10);
  EXPECT_EQ(Dino().Health, before - 10);
  EXPECT_FALSE(Dino().isDead);
}

TEST_F(HostileFights, PoliceHoldTheirFireOnceTheMissionsAreMet) {
  Template officer{"Officer", [](GameObject& root) {
                     root.SetTag("CityAI");
                     AI::AIController& ai = root.AddComponent<AI::AIController>();
                     ai.IsPolice = true;
                   }};
  const Vector3 near = Dino().Tf().Position() + Vector3{6, 0, 6};
  AI::AIController& police =
      *Instantiate(officer, near, Quaternion::identity).GetComponent<AI::AIController>();
  police.Player = Dino().Owner();
  Seconds(3);
  // He must have fired before the missions are met; otherwise a `lastShot` that never changes
  // would prove nothing. The same 3 s are then allowed for a shot that must not come.
  ASSERT_GT(police.lastShot, 0) << "an officer this near fires";
  MeetTheMissions();
  const float last = police.lastShot;
  Seconds(3);
  EXPECT_EQ(police.lastShot, last);
}

// ---- the giant ape ----

class Ape : public HostileFights {
 protected:
  // An ape `distance` units in front of a stand-in dinosaur standing at a whole-numbered place.
  Kong_COntroller& Make(float distance, float range, bool withBody = false) {
    GameObject& dino = CreateObject("ApeTarget");
    dino.Tf().SetPosition({200, 0, 200});
    Template ape{"Kong", [withBody](GameObject& root) {
                   root.SetTag("Kong");
                   root.AddComponent<BoxCollider>();
                   root.AddComponent<CapsuleCollider>();
                   if (withBody) root.AddComponent<RigidBody>().SetUseGravity(false);
                   Animator& animator = root.AddComponent<Animator>();
                   animator.controller = Controller({{"Kong_Run", ParameterType::Bool},
                                                     {"Attack", ParameterType::Bool},
                                                     {"die", ParameterType::Bool}});
                   root.AddComponent<Kong_COntroller>().KongAnim = animator;
                 }};
    GameObject& object = Instantiate(ape, Vector3{200, 0, 200 + distance}, Quaternion::identity);
    Kong_COntroller& kong = *object.GetComponent<Kong_COntroller>();
    kong.range = range;
    Frames(1);
    kong.player = dino;
    return kong;
  }
  static float Distance(const Kong_COntroller& kong) {
    return Vector3::Distance(kong.Tf().Position(), kong.player->Tf().Position());
  }
  static bool Attacking(const Kong_COntroller& kong) { return kong.KongAnim->GetBool("Attack"); }
};

TEST_F(Ape, ItAttacksAtSixteenUnitsButNotBeyond) {
  for (const auto& [distance, attacks] : {std::pair{16.0f, true}, std::pair{16.1f, false}}) {
    Kong_COntroller& kong = Make(distance, 0);
    Frames(2);
    EXPECT_EQ(Attacking(kong), attacks) << distance;
    Destroy(kong.Owner());
  }
}

TEST_F(Ape, AfterAThrowItRushesBackAndStopsAtItsRangeOrItsReach) {
  struct Case {
    float range;
    float stopsBelow, stopsAbove;  // the last step of the eased rush may pass 14 a little
    bool attacks;
  };
  // With a range of 0 the ape runs on into its reach of 16 and attacks. With 30 it halts between
  // 16 and 30, too far off to strike. Both start from 50, outside either limit.
  for (const Case c : {Case{0, 16, 12, true}, Case{30, 30, 16, false}}) {
    Kong_COntroller& kong = Make(50, c.range);
    kong.isKongThrow = true;
    Seconds(2);
    SCOPED_TRACE(c.range);
    EXPECT_FALSE(kong.isKongThrow);
    EXPECT_LE(Distance(kong), c.stopsBelow);
    EXPECT_GT(Distance(kong), c.stopsAbove);
    EXPECT_EQ(Attacking(kong), c.attacks);
    Destroy(kong.Owner());
  }
}

TEST_F(Ape, AThrownApeRushesOnlyOnceItHasComeDown) {
  Kong_COntroller& kong = Make(10, 0, true);  // thrown from the jaws: still close
  RigidBody& body = *kong.GetComponent<RigidBody>();
  // Flies away from the dinosaur at 40 a second: from 10 units, half a second takes it to about
  // 30, well outside its reach of 16.
  body.SetVelocity({0, 0, 40});
  kong.isKongThrow = true;
  Frames(1);
  EXPECT_TRUE(kong.isKongThrow) << "in flight, its rush must not be called off";
  Seconds(0.5);
  body.SetVelocity(Vector3::zero);
  const float landedAt = Distance(kong);
  ASSERT_GT(landedAt, 16);
  Seconds(2);
  EXPECT_FALSE(kong.isKongThrow);
  EXPECT_LT(Distance(kong), landedAt);
}

// Thrown free of its constraints it tumbles; where it comes down out of the dinosaur's reach
// (high on a roof here, in the sea or off the map alike) it climbs back to the nearest street,
// stands up and rushes back.
TEST_F(Ape, AnApeThrownOutOfReachGetsBackOnTheGroundAndComesBack) {
  Kong_COntroller& kong = Make(40, 0, true);
  RigidBody& body = *kong.GetComponent<RigidBody>();
  NavMeshHit ground;
  ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 40}, ground, 20));
  kong.player->Tf().SetPosition(ground.position - Vector3{0, 0, 40});
  kong.Tf().SetPosition(ground.position + Vector3{0, 40, 0});
  body.SetConstraints(FreezeNone);
  body.SetVelocity({0, 0, 20});
  body.SetAngularVelocity({3, 0, 2});
  kong.isKongThrow = true;
  Frames(10);
  body.SetVelocity(Vector3::zero);  // come down
  Frames(2);
  EXPECT_LT(std::abs(kong.Tf().Position().y - ground.position.y), 1);
  EXPECT_EQ(body.Constraints(), FreezeRotation);
  EXPECT_EQ(body.AngularVelocity(), Vector3::zero);
  Seconds(2);
  EXPECT_LT(Distance(kong), 17) << "it rushed back";
}

TEST_F(Ape, TheThrowHurtsTheApeThrownAndADeadApeNeitherTurnsNorHurts) {
  Kong_COntroller& first = Make(60, 0, true);
  // Two apes are out, so that the damage can be seen to go to the one in the jaws and not simply
  // to an ape that happens to be found first.
  Kong_COntroller& thrown = Make(40, 0, true);
  ObjectCrashCollider& jaws = *Dino().Owner().GetComponentInChildren<ObjectCrashCollider>();
  jaws.Object = thrown.Owner();
  Dino().ThrowObject();
  Seconds(2.5);
  EXPECT_EQ(thrown.Health, 70);
  EXPECT_EQ(first.Health, 100);

  first.UpdateKongHealth(100);
  ASSERT_TRUE(first.IsDead());
  const Quaternion facing = first.Tf().Rotation();
  first.player->Tf().SetPosition({260, 0, 200});
  Frames(3);
  EXPECT_EQ(first.Tf().Rotation(), facing);

  GameObject& volume = Child(first.Owner(), "AttackVolume");
  Kong_attack& attack = volume.AddComponent<Kong_attack>();
  // `pCube1` is the name by which the attack knows the dinosaur's body, as the next test shows
  // with `Tail`.
  GameObject& body = Child(Dino().Owner(), "pCube1");
  Collider& dinoBody = body.AddComponent<SphereCollider>();
  const float before = Dino().Health;
  attack.OnTriggerEnter(dinoBody);
  EXPECT_EQ(Dino().Health, before) << "a dead ape's fists hurt nobody";
}

TEST_F(Ape, EachEntryOfTheDinosaursBodyCostsFiveAndOtherCollidersNothing) {
  Kong_COntroller& kong = Make(60, 0);
  Kong_attack& attack = Child(kong.Owner(), "AttackVolume").AddComponent<Kong_attack>();
  Collider& bodyCollider = Child(Dino().Owner(), "pCube1").AddComponent<SphereCollider>();
  Collider& tail = Child(Dino().Owner(), "Tail").AddComponent<SphereCollider>();
  const float before = Dino().Health;
  // The trigger is called by hand, with no contact in the physics. Two entries of the body cost 5
  // each and the tail nothing: 10 in all.
  attack.OnTriggerEnter(bodyCollider);
  attack.OnTriggerEnter(tail);
  attack.OnTriggerEnter(bodyCollider);
  EXPECT_EQ(before - Dino().Health, 10);
}

// ---- the report ----

TEST_F(HostileFights, TheReportListsEachEnemyOutAndTheApesHealth) {
  TargetManager& missions = *TargetManager::Instance;
  missions.AIVehicles.resize(LevelManagerHandler::kTargetTypeCount);
  missions.AIVehicles[Kind::Jeeps] = VehicleTemplate<JeepVehicle>();
  GameObject& jeep = *missions.InstantiateAIPrefabs(Kind::Jeeps);
  jeep.SetActive(true);
  jeep.GetComponent<JeepVehicle>()->BlastVehicle(false);
  const nlohmann::ordered_json report = HostilesReport();
  // Must stop here if the list is empty, as the entry is read by index below.
  ASSERT_EQ(report["enemies"].size(), 1u);
  EXPECT_EQ(report["enemies"][0]["kind"], "Jeeps");
  EXPECT_EQ(report["enemies"][0]["blasted"], true);
  EXPECT_EQ(report["enemies"][0]["firing"], false);
  // Present with a null value when there is no ape: reading a missing key from a constant report
  // is not allowed.
  EXPECT_TRUE(report["Kong"].is_null());
}

}  // namespace
}  // namespace Stompvale
