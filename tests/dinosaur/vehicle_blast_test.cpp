// Cars the dinosaur wrecks and buildings it smashes: the intact and wrecked looks, the tags the
// grab zone reads, the health that soaks bullets, the way back to the traffic pool, and each
// wreck counted once by the level's missions.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dinosaur/vehicle_blast.h"
#include "level/level_fixture.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/recorder.h"
#include "platform/render.h"
#include "population/car_controller.h"

namespace Stompvale {
namespace {

struct CarParts {
  bool meshes = true;
  bool fire = true;
  bool traffic = false;  // driven by the traffic system, which takes its wrecks back
  float health = 0;
  Vector3 at = Vector3::zero;
};

// A car as the content builds one: a free-falling body without gravity (so that only the blast
// moves it), an intact and a wrecked body, the fire, the explosion sound.
GameObject& MakeCar(CarParts parts) {
  const Template car{
      "Car", [parts](GameObject& root) {
        RigidBody& body = root.AddComponent<RigidBody>();
        body.SetUseGravity(false);
        root.AddComponent<BoxCollider>();
        VehicleBlast& car = root.AddComponent<VehicleBlast>();
        car.health = parts.health;
        if (parts.meshes) {
          car.NewCarMesh = CreateObject("Body", &root.Tf()).AddComponent<MeshRenderer>();
          car.OldCarMesh = CreateObject("Wreck", &root.Tf()).AddComponent<MeshRenderer>();
        }
        if (parts.fire) {
          GameObject& fire = CreateObject("Fire", &root.Tf());
          fire.AddComponent<ParticleEffect>();
          car.FireParticle = fire;
        }
        AudioSource& sound = root.AddComponent<AudioSource>();
        auto clip = std::make_shared<AudioClip>();
        clip->name = "Explosion";
        clip->length = 2;
        sound.clip = clip;
        car.audioSource = sound;
        if (parts.traffic) root.AddComponent<AI::AICarController>();
      }};
  return Instantiate(car, parts.at, Quaternion::identity);
}

VehicleBlast& Blast(GameObject& car) {
  return *car.GetComponent<VehicleBlast>();
}

bool LooksIntact(const VehicleBlast& car) {
  return car.NewCarMesh->Enabled() && !car.OldCarMesh->Enabled() && !car.FireParticle->ActiveSelf();
}

class VehicleBlastTest : public EngineTest {
 protected:
  void Seconds(double seconds) {
    for (int i = int(seconds * 60 + 0.5); i > 0; --i)
      engine.Frame(kFrame);
  }
};

TEST_F(VehicleBlastTest, AWreckSwapsItsBodyBurnsSoundsAndCanNoLongerBeGrabbedAsACar) {
  GameObject& object = MakeCar({});
  VehicleBlast& car = Blast(object);
  EXPECT_TRUE(LooksIntact(car));
  EXPECT_EQ(object.Tag(), "CarObject");
  EXPECT_EQ(car._rigidBody.Get(), object.GetComponent<RigidBody>());

  car.BlastVehicle(false);
  EXPECT_TRUE(car.Blasted);
  EXPECT_FALSE(car.NewCarMesh->Enabled());
  EXPECT_TRUE(car.OldCarMesh->Enabled());
  EXPECT_TRUE(car.FireParticle->ActiveSelf());
  EXPECT_TRUE(car.audioSource->IsPlaying());
  EXPECT_EQ(object.Tag(), "ObjectBlasted");
}

TEST_F(VehicleBlastTest, OnlyABlastByBulletsMakesTheCarJump) {
  GameObject& crushed = MakeCar({.at = {-10, 0, 0}});
  GameObject& shot = MakeCar({.at = {10, 0, 0}});
  Blast(crushed).BlastVehicle(false);
  Blast(shot).CheckVehicleHealth(5);
  Seconds(0.5);
  EXPECT_NEAR(crushed.Tf().Position().y, 0, 1e-3);
  // An impulse of 10 on a body of mass 1, straight up: about 10 m/s.
  EXPECT_NEAR(shot.Tf().Position().y, 5, 0.5);
  EXPECT_NEAR(shot.Tf().Position().x, 10, 1e-3);
}

struct Soak {
  float health;
  float damage;
  int blastingHit;
};

class VehicleHealth : public VehicleBlastTest, public ::testing::WithParamInterface<Soak> {};

// The blast comes with the first hit that finds no health left, not with the one that uses it up.
TEST_P(VehicleHealth, TheCarWrecksOnTheFirstHitThatFindsNoHealthLeft) {
  VehicleBlast& car = Blast(MakeCar({.health = GetParam().health}));
  int hits = 0;
  while (!car.Blasted && hits < 10) {
    car.CheckVehicleHealth(GetParam().damage);
    ++hits;
  }
  EXPECT_EQ(hits, GetParam().blastingHit);
}

INSTANTIATE_TEST_SUITE_P(Cars, VehicleHealth,
                         ::testing::Values(Soak{10, 5, 3}, Soak{0, 5, 1}, Soak{7, 5, 3},
                                           Soak{-3, 5, 1}, Soak{5, 5, 2}));

struct Parking {
  bool traffic;
  bool activeLater;
};

class WreckAfterFiveSeconds : public VehicleBlastTest,
                              public ::testing::WithParamInterface<Parking> {};

TEST_P(WreckAfterFiveSeconds, ATrafficWreckGoesBackToItsPoolAndAParkedOneStays) {
  GameObject& object = MakeCar({.traffic = GetParam().traffic});
  Blast(object).BlastVehicle(false);
  Seconds(4.9);
  EXPECT_TRUE(object.ActiveSelf());
  Seconds(0.2);
  EXPECT_EQ(object.ActiveSelf(), GetParam().activeLater);
  EXPECT_EQ(object.Tag(), "ObjectBlasted");
}

INSTANTIATE_TEST_SUITE_P(Cars, WreckAfterFiveSeconds,
                         ::testing::Values(Parking{true, false}, Parking{false, true}));

TEST_F(VehicleBlastTest, AReusedCarIsIntactAgainButKeepsTheHealthItLost) {
  GameObject& object = MakeCar({.traffic = true, .health = 10});
  VehicleBlast& car = Blast(object);
  for (int i = 0; i < 3; ++i)
    car.CheckVehicleHealth(5);
  ASSERT_TRUE(car.Blasted);
  Seconds(5.1);
  ASSERT_FALSE(object.ActiveSelf());

  car.ResetVehicle();
  EXPECT_FALSE(car.Blasted);
  EXPECT_TRUE(LooksIntact(car));
  object.SetActive(true);
  EXPECT_EQ(object.Tag(), "CarObject");
  car.CheckVehicleHealth(5);
  EXPECT_TRUE(car.Blasted) << "health is not given back: the first hit wrecks it";
}

TEST_F(VehicleBlastTest, AWreckTakenBackEarlyIsNotSentAwayByItsOldTimerOnItsNextDrive) {
  GameObject& object = MakeCar({.traffic = true});
  VehicleBlast& car = Blast(object);
  car.BlastVehicle(false);
  Seconds(1);
  object.SetActive(false);
  car.ResetVehicle();
  Seconds(1);
  object.SetActive(true);
  Seconds(4);  // past the first wreck's five seconds
  EXPECT_TRUE(object.ActiveSelf());
  EXPECT_FALSE(car.Blasted);
}

TEST_F(VehicleBlastTest, ABuildingStandsStillUntilItIsSmashed) {
  GameObject& building = Instantiate({"Tower", [](GameObject& root) {
                                        root.AddComponent<Buliding>();
                                        CreateObject("Model", &root.Tf()).AddComponent<Animator>();
                                      }});
  Animator& animator = *building.GetComponentInChildren<Animator>(true);
  EXPECT_FALSE(animator.Enabled()) << "even when the model came with its animator on";
  building.GetComponent<Buliding>()->PlayAnim();
  EXPECT_TRUE(animator.Enabled());
}

// The same cars in a running level with a mission for vehicles, where every wreck is reported.
class WrecksInALevel : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Play(4);  // a city level with a car mission
    StartRun();
    ASSERT_NE(TargetManager::Instance, nullptr);
    ASSERT_NE(TargetManager::Instance->FindTarget(LevelManagerHandler::Vehicles), nullptr);
    scoreBefore = Profile().Score();
  }
  static int Wrecked() {
    return TargetManager::Instance->FindTarget(LevelManagerHandler::Vehicles)->collectedCount;
  }
  static constexpr Vector3 kAside{0, 50, 0};  // up in the air, away from the dinosaur
  int scoreBefore = 0;
};

TEST_F(WrecksInALevel, ACrushedCarShotAfterwardsCountsOnce) {
  VehicleBlast& car = Blast(MakeCar({.at = kAside}));
  car.BlastVehicle(false);
  for (int i = 0; i < 4; ++i)
    car.CheckVehicleHealth(5);
  car.BlastVehicle(false);
  Frames(2);
  EXPECT_EQ(Wrecked(), 1);
  EXPECT_EQ(Profile().Score() - scoreBefore,
            TargetManager::PointsFor(LevelManagerHandler::Vehicles));
}

struct Looks {
  bool meshes;
  bool fire;
};

class WreckLooks : public WrecksInALevel, public ::testing::WithParamInterface<Looks> {};

TEST_P(WreckLooks, ACarWithoutFireOrBodiesStillWrecksCountsAndSounds) {
  GameObject& object =
      MakeCar({.meshes = GetParam().meshes, .fire = GetParam().fire, .at = kAside});
  VehicleBlast& car = Blast(object);
  car.BlastVehicle(false);
  EXPECT_TRUE(car.Blasted);
  EXPECT_EQ(object.Tag(), "ObjectBlasted");
  EXPECT_TRUE(car.audioSource->IsPlaying());
  EXPECT_EQ(Wrecked(), 1);
  // The flames belong to a car that has its own body.
  if (car.FireParticle) {
    EXPECT_EQ(car.FireParticle->ActiveSelf(), GetParam().meshes);
  }
}

INSTANTIATE_TEST_SUITE_P(Cars, WreckLooks,
                         ::testing::Values(Looks{true, false}, Looks{false, true},
                                           Looks{false, false}));

}  // namespace
}  // namespace Stompvale
