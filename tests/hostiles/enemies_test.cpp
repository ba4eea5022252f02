// Soldiers, armed vehicles and the giant ape worn down by the dinosaur, dying or blasting once and
// going back to their pools, in the real city level, where their deaths are counted.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "dinosaur/player_controller.h"
#include "hostiles/armed_vehicles.h"
#include "hostiles/army.h"
#include "hostiles/kong_controller.h"
#include "level/level_fixture.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace Stompvale {
namespace {

using Kind = LevelManagerHandler::TargetTypes;

std::shared_ptr<const AudioClip> Clip(const char* name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  return clip;
}

std::shared_ptr<const AnimatorController> Controller(std::vector<AnimatorParameter> parameters) {
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = std::move(parameters);
  controller->states = {{"Idle", nullptr}};
  return controller;
}

// Shared ground of the soldier, vehicle and ape tests: each test gets level 4 with its run already
// started. The score belongs to the profile, so tests take it beforehand and compare differences,
// never totals.
class Enemies : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Play(4);
    StartRun();  // kills count only in a started run
  }
  static int Score() { return Profile().Score(); }
  static PlayerController& Dino() { return *PlayerController::Instance; }
};

// ---- soldiers ----

class Soldiers : public Enemies {
 protected:
  // Adds each component the soldier refers to inside the builder, so the references are set before
  // `Instantiate` hands the soldier back. It gets no muzzle, as these tests never make it shoot.
  Army& Spawn() {
    Template soldier{"Soldier", [](GameObject& root) {
                       Army& army = root.AddComponent<Army>();
                       army.animator = root.AddComponent<Animator>();
                       army.animator->controller = Controller({{"Dead", ParameterType::Trigger}});
                       army.navMeshAgent = root.AddComponent<NavMeshAgent>();
                       army.healthbar = CreateObject("HealthBar", &root.Tf());
                       army.ArmyaudioSource = root.AddComponent<AudioSource>();
                       army.ArmySounds = {Clip("Scream")};
                     }};
    return *Instantiate(soldier, Vector3{40, 0, 40}, Quaternion::identity).GetComponent<Army>();
  }
  static float BarLength(const Army& army) { return army.healthbar->Tf().LocalScale().x; }
};

// Follows one soldier from full health to its return from the pool. With 100 health and 5 a
// bullet, the twentieth is the one that kills, and the points must come with that hit alone, not
// with later hits, the reset or the next outing.
TEST_F(Soldiers, TwentyBulletsKillItCountedOnceAndItComesBackWhole) {
  Army& army = Spawn();
  EXPECT_TRUE(army.Owner().CompareTag("AIArmy"));
  const int before = Score();
  // 19 hits of 5 make 95, which leaves 5: alive, with a bar of 0.05 and nothing counted yet.
  for (int i = 0; i < 19; ++i)
    army.DecreaseHealth(5);
  EXPECT_EQ(army.health, 5);
  EXPECT_FLOAT_EQ(BarLength(army), 0.05f);
  EXPECT_EQ(Score(), before);

  army.DecreaseHealth(5);
  EXPECT_TRUE(army.isDead);
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(Kind::Armys));
  EXPECT_TRUE(army.Owner().CompareTag("Untagged"));
  EXPECT_FALSE(army.healthbar->ActiveSelf());
  army.DecreaseHealth(5);  // later bullets and the end of an eat change nothing
  army.DestroyThis();
  EXPECT_EQ(army.health, 0);
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(Kind::Armys));

  // The two waits bracket the 5 s a dead soldier lies there: at 4.9 s it is still out, at 5.1 s it
  // is put away and already whole again.
  Seconds(4.9);
  EXPECT_TRUE(army.Owner().ActiveSelf());
  Seconds(0.2);
  EXPECT_FALSE(army.Owner().ActiveSelf());
  EXPECT_EQ(army.health, 100);
  EXPECT_FALSE(army.isDead);
  // `ActiveSelf` is the bar's own flag, so it can be true while the soldier it hangs from is
  // inactive.
  EXPECT_TRUE(army.healthbar->ActiveSelf());
  EXPECT_FLOAT_EQ(BarLength(army), 1);

  army.Owner().SetActive(true);  // the tracker sends it out again
  EXPECT_TRUE(army.Owner().CompareTag("AIArmy"));
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(Kind::Armys));
}

// Two things claim the same soldier, a bullet and the eat, so the points must still come once. It
// then leaves through deactivation rather than through the timer of its death.
TEST_F(Soldiers, AnEatenSoldierIsCountedOnceAndReturnsWithItsAgentOn) {
  Army& army = Spawn();
  const int before = Score();
  army.navMeshAgent->SetEnabled(false);  // the dinosaur grabs it
  army.PlayScreamingSound();
  EXPECT_TRUE(army.ArmyaudioSource->IsPlaying());
  army.DecreaseHealth(100);  // a bullet kills it in the jaws
  army.DestroyThis();        // and the eat ends
  // No time passes between this and the checks, so the agent and the health must be restored by
  // the deactivation itself, not by the 5 s timer.
  army.Owner().SetActive(false);
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(Kind::Armys));
  EXPECT_TRUE(army.navMeshAgent->Enabled());
  EXPECT_EQ(army.health, 100);

  // Sent out again before its death's reset was due: that reset must not cut this life short.
  Seconds(1);
  army.Owner().SetActive(true);
  // The death lies 1 s back, so its timer would fall due 4 s from here; 5 s carries the test past
  // that moment.
  Seconds(5);
  EXPECT_TRUE(army.Owner().ActiveSelf());
  EXPECT_TRUE(army.Owner().CompareTag("AIArmy"));
}

// ---- armed vehicles ----

// Up in the air, away from the dinosaur and the map, so that a blast falls freely.
template <class T>
ArmedVehicle& MakeVehicle(Vector3 at) {
  // One builder serves the four kinds: what they share is set for each, and the `if constexpr`
  // lines fill the members that only some have, which would not compile for the others with a
  // plain `if`.
  Template tmpl{"Vehicle", [](GameObject& root) {
                  root.AddComponent<BoxCollider>().SetSize({4, 2, 6});
                  // Kinematic and weightless, the vehicle hangs where it is put until its blast
                  // frees it, which the tests check by both flags turning over.
                  RigidBody& body = root.AddComponent<RigidBody>();
                  body.SetKinematic(true);
                  body.SetUseGravity(false);
                  Animator& animator = root.AddComponent<Animator>();
                  AudioSource& sound = root.AddComponent<AudioSource>();
                  sound.loop = true;  // the engine's hum until the blast
                  GameObject& flames = CreateObject("Flames", &root.Tf());
                  // Off from the start, so that finding the flames active later proves the blast
                  // lit them.
                  flames.SetActive(false);
                  T& vehicle = root.AddComponent<T>();
                  vehicle.BlastParticles = flames;
                  vehicle.BlastSounds = {Clip("Blast")};
                  vehicle.navMeshAgent = root.AddComponent<NavMeshAgent>();
                  vehicle.Anim = animator;
                  if constexpr (std::is_same_v<T, JeepVehicle>) vehicle.JeepAudioSource = sound;
                  if constexpr (std::is_same_v<T, TankVehicle>) {
                    vehicle.TankAudioSource = sound;
                    vehicle.TankMesh = CreateObject("Hull", &root.Tf());
                  }
                  if constexpr (std::is_same_v<T, Choper>) vehicle._AuidoSource = sound;
                  if constexpr (std::is_same_v<T, HoverHelicopter>) vehicle.audioSource = sound;
                }};
  return *Instantiate(tmpl, at, Quaternion::identity).GetComponent<T>();
}

// One row of the vehicle tests. `make` is a function pointer because a vehicle can be built only
// once the level is running, long after the table exists.
struct VehicleCase {
  const char* name;
  ArmedVehicle& (*make)(Vector3 at);
  // A pointer to member, so that `Dino().*c.upgrade` reaches the one flag that decides whether
  // hits on this kind count.
  bool PlayerController::*upgrade;
  Kind countedAs;
  const char* tag;
  double resetSeconds;  // 0: the wreck stays
};

const VehicleCase kVehicles[] = {
    {"Jeep", MakeVehicle<JeepVehicle>, &PlayerController::CanShootJeep, Kind::Jeeps, "Jeep", 3},
    {"Tank", MakeVehicle<TankVehicle>, &PlayerController::CanShootTank, Kind::Tanks, "Tank", 3},
    {"Choper", MakeVehicle<Choper>, &PlayerController::CanShootHelicopter, Kind::Helicopter,
     "Choper", 5},
    {"Hover", MakeVehicle<HoverHelicopter>, &PlayerController::CanShootDrone, Kind::Drone, "Hover",
     0},
};

void PrintTo(const VehicleCase& c, std::ostream* os) {
  *os << c.name;
}

class Vehicles : public Enemies, public ::testing::WithParamInterface<VehicleCase> {};

TEST_P(Vehicles, TheFirstHitAtZeroBlastsItCountedOnceThenItIsReset) {
  const VehicleCase& c = GetParam();
  Dino().*c.upgrade = true;
  ArmedVehicle& vehicle = c.make({60, 50, 60});
  EXPECT_TRUE(vehicle.Owner().CompareTag(c.tag));
  const int before = Score();
  // 20 hits of 5 take the health from 100 to exactly 0, and that alone is no blast: it takes one
  // more hit on a vehicle already at 0.
  for (int i = 0; i < 20; ++i)
    vehicle.CheckVehicleHealth(5);
  EXPECT_EQ(vehicle.health, 0);
  EXPECT_FALSE(vehicle.Blasted);
  EXPECT_EQ(Score(), before);

  vehicle.CheckVehicleHealth(5);
  ASSERT_TRUE(vehicle.Blasted);
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(c.countedAs));
  EXPECT_TRUE(vehicle.Owner().CompareTag("Untagged"));
  EXPECT_TRUE(vehicle.BlastParticles->ActiveSelf());
  EXPECT_FALSE(vehicle.navMeshAgent->Enabled());
  EXPECT_FALSE(vehicle._rigidbody->IsKinematic());
  EXPECT_TRUE(vehicle._rigidbody->UseGravity());
  const AudioSource& sound = *vehicle.GetComponent<AudioSource>();
  EXPECT_TRUE(sound.IsPlaying());
  EXPECT_FALSE(sound.loop);
  EXPECT_EQ(sound.clip->name, "Blast");

  vehicle.CheckVehicleHealth(5);  // a bullet already flying, then the dinosaur dropping it
  vehicle.BlastVehicle(false);
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(c.countedAs));

  // The drone has no reset: its wreck must still be there, disabled and untagged, after twice the
  // longest reset of the others. The checks below are about a reset, so the case ends here.
  if (c.resetSeconds == 0) {
    Seconds(10);
    EXPECT_TRUE(vehicle.Owner().ActiveSelf());
    EXPECT_FALSE(vehicle.Enabled());
    EXPECT_TRUE(vehicle.Owner().CompareTag("Untagged"));
    return;
  }
  // Brackets the reset by a tenth of a second each way: 2.9 and 3.1 s for a reset of 3, 4.9 and
  // 5.1 for one of 5.
  Seconds(c.resetSeconds - 0.1);
  EXPECT_TRUE(vehicle.Owner().ActiveSelf());
  Seconds(0.2);
  EXPECT_FALSE(vehicle.Owner().ActiveSelf());
  EXPECT_FALSE(vehicle.Blasted);
  EXPECT_EQ(vehicle.health, 100);
  EXPECT_TRUE(vehicle.Owner().CompareTag(c.tag));
  EXPECT_FALSE(vehicle.BlastParticles->ActiveSelf());
  EXPECT_TRUE(vehicle.navMeshAgent->Enabled());
  EXPECT_TRUE(vehicle._rigidbody->IsKinematic());
  EXPECT_FALSE(vehicle._rigidbody->UseGravity());
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(c.countedAs));
}

TEST_P(Vehicles, WithoutTheUpgradeEveryHitShowsTheNoticeAndHarmsNothing) {
  const VehicleCase& c = GetParam();
  Dino().*c.upgrade = false;
  ArmedVehicle& vehicle = c.make({60, 50, 60});
  GameObject& notice = *Run().DinoUpgradeText;
  // Two rounds, so that the notice is seen to come up again after it has gone.
  for (int round = 0; round < 2; ++round) {
    // 25 hits are more than the 21 that blast a vehicle when hits count, so full health at the end
    // shows that none did.
    for (int i = 0; i < 25; ++i)
      vehicle.CheckVehicleHealth(5);
    EXPECT_TRUE(notice.ActiveSelf());
    Seconds(Run().DinoUpgradeTextSeconds + 0.1);
    EXPECT_FALSE(notice.ActiveSelf());
  }
  EXPECT_EQ(vehicle.health, 100);
  EXPECT_FALSE(vehicle.Blasted);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Vehicles, ::testing::ValuesIn(kVehicles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Enemies, ABlastThrowsTheWreckByItsKind) {
  struct Case {
    ArmedVehicle& (*make)(Vector3 at);
    bool requireForce;
    Vector3 knock;  // the way it is sent flying; zero: it just drops
  };
  const Case cases[] = {
      {MakeVehicle<JeepVehicle>, true, Vector3::up},     // shot down
      {MakeVehicle<JeepVehicle>, false, Vector3::zero},  // crushed or thrown by the dinosaur
      {MakeVehicle<TankVehicle>, true, Vector3::up},
      {MakeVehicle<Choper>, true, Vector3::back},
      {MakeVehicle<HoverHelicopter>, true, Vector3::back},
  };
  // Raised by 20 before each use, it puts the vehicles at x = 80, 100, 120 and so on, so that
  // boxes 4 wide never touch.
  float x = 60;
  for (const Case& c : cases) {
    ArmedVehicle& vehicle = c.make({x += 20, 50, 60});
    Frames(1);
    vehicle.BlastVehicle(c.requireForce);
    Frames(2);  // at least one physics step
    const Vector3 velocity = vehicle._rigidbody->Velocity();
    SCOPED_TRACE(vehicle.Owner().Tag() + std::string(c.requireForce ? " shot" : " dropped"));
    if (c.knock == Vector3::zero) {
      EXPECT_LT(velocity.Magnitude(), 1);
    } else {
      // The knock is a unit vector, so the product is the speed along it; a wreck flung another
      // way fails.
      EXPECT_GT(Vector3::Dot(velocity, c.knock), 5);
    }
  }
}

TEST_F(Enemies, TheTankHidesItsHullAndTheFlyersStopTheirRotors) {
  Dino().CanShootTank = Dino().CanShootHelicopter = Dino().CanShootDrone = true;
  auto& tank = static_cast<TankVehicle&>(MakeVehicle<TankVehicle>({60, 50, 60}));
  ArmedVehicle& choper = MakeVehicle<Choper>({90, 50, 60});
  ArmedVehicle& hover = MakeVehicle<HoverHelicopter>({120, 50, 60});
  // Kept rather than assumed, as the point is that the blast does not change it, whichever way it
  // was.
  const bool tankAnimating = tank.Anim->Enabled();
  for (ArmedVehicle* vehicle : {static_cast<ArmedVehicle*>(&tank), &choper, &hover}) {
    vehicle->health = 0;
    vehicle->CheckVehicleHealth(5);
  }
  EXPECT_FALSE(tank.TankMesh->ActiveSelf());
  EXPECT_EQ(tank.Anim->Enabled(), tankAnimating) << "the tank's blast leaves its animator be";
  EXPECT_FALSE(choper.Anim->Enabled());
  EXPECT_FALSE(hover.Anim->Enabled());
  // 3.1 s is past the tank's reset of 3 s; the 2 s further on make 5.1, past the helicopter's 5.
  Seconds(3.1);
  tank.Owner().SetActive(true);
  EXPECT_TRUE(tank.TankMesh->ActiveSelf());
  Seconds(2);
  ASSERT_FALSE(choper.Owner().ActiveSelf());
  EXPECT_TRUE(choper.Anim->Enabled()) << "a reused helicopter's rotor turns again";
}

// ---- the giant ape ----

TEST_F(Enemies, TheApeFallsOnTheFourthThrowCountedOnceAndCanNoLongerBeGrabbed) {
  GameObject& barObject = CreateObject("KongHealthBar");
  Image& bar = barObject.AddComponent<Image>();
  Template ape{"Kong", [&bar](GameObject& root) {
                 root.SetTag("Kong");
                 root.AddComponent<BoxCollider>();
                 root.AddComponent<CapsuleCollider>();
                 Animator& animator = root.AddComponent<Animator>();
                 animator.controller = Controller({{"die", ParameterType::Bool}});
                 Kong_COntroller& kong = root.AddComponent<Kong_COntroller>();
                 kong.KongHealthBar = bar;
               }};
  GameObject& object = Instantiate(ape, Vector3{0, 0, 80}, Quaternion::identity);
  // The ape is reached through its static `insto`; the assertion makes sure that it is the one
  // built here and not another.
  Kong_COntroller& kong = *Kong_COntroller::insto;
  ASSERT_EQ(&kong.Owner(), &object);
  const int before = Score();
  // Each throw takes 30 of 100 and 0.3 of the bar. Health runs 70, 40, 10 and then stops at 0,
  // while the bar is expected to go on from 0.1 to -0.2.
  const float fills[] = {0.7f, 0.4f, 0.1f, -0.2f};
  for (float fill : fills) {
    EXPECT_EQ(Score(), before);
    kong.UpdateKongHealth(30);
    EXPECT_FLOAT_EQ(bar.fillAmount, fill);
  }
  EXPECT_EQ(kong.Health, 0);
  EXPECT_TRUE(kong.IsDead());
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(Kind::Kong));
  EXPECT_TRUE(object.GetComponent<Animator>()->GetBool("die"));
  EXPECT_FALSE(object.GetComponent<BoxCollider>()->Enabled());
  EXPECT_FALSE(object.GetComponent<CapsuleCollider>()->Enabled());

  kong.UpdateKongHealth(30);
  EXPECT_EQ(kong.Health, 0);
  EXPECT_FLOAT_EQ(bar.fillAmount, -0.2f);
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(Kind::Kong));
}

}  // namespace
}  // namespace Stompvale
