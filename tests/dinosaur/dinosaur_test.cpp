// The dinosaur in a real city level: walking and running, what comes in reach, eating, crushing,
// throwing, each action finishing on what it started with, damage and death, and the tutorial
// steps it drives.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/people.h"
#include "dinosaur/player_controller.h"
#include "dinosaur/vehicle_blast.h"
#include "hostiles/army.h"
#include "level/help_manager.h"
#include "level/level_fixture.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/physics.h"
#include "population/ai_controller.h"

namespace Stompvale {
namespace {

using Kind = LevelManagerHandler::TargetTypes;

// Each test plays a level through the fixture, places a tagged thing in the dinosaur's grab zone,
// lets a few frames pass so that it is noticed, then acts through the HUD calls, the keys or the
// player itself. The outcome is read back from the action flags, the animator, the thing's own
// components and the mission counters. Play has to come before the helpers, since they reach the
// dinosaur through its global instance. Durations are checked by stepping to just before the
// expected end and then just past it.
class Dinosaur : public LevelFixture {
 protected:
  // Read from Instance on every call, so in tests that call Play in a loop the helper follows
  // whatever dinosaur is current.
  PlayerController& Dino() { return *PlayerController::Instance; }
  ObjectCrashCollider& Zone() { return *Dino()._ObjectCrash; }
  // A thing with a body and a box right in the dinosaur's grab zone.
  GameObject& InReach(const std::string& tag, float mass = 1) {
    GameObject& thing = CreateObject("Thing");
    thing.SetTag(tag);
    thing.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    RigidBody& body = thing.AddComponent<RigidBody>();
    body.SetMass(mass);
    // Without gravity the thing stays where it is put, instead of dropping out of the zone before
    // the test acts on it.
    body.SetUseGravity(false);
    // The place is taken once. The thing does not follow the zone if the dinosaur moves later.
    thing.Tf().SetPosition(Zone().Tf().Position());
    return thing;
  }
  // Takes the parked cars away so that nothing but the test's things comes in reach.
  void ClearStreets() {
    // A level without parked cars is accepted and left as it is.
    if (GameObject* cars = engine->Find("ParkedCars")) cars->SetActive(false);
  }
  // A car of the streets, as the map parks them, in the grab zone.
  GameObject& CarInReach() {
    GameObject& car = InReach("CarObject", 1200);
    car.AddComponent<VehicleBlast>();
    return car;
  }
  int CarsWrecked() { return TargetManager::Instance->FindTarget(Kind::Vehicles)->collectedCount; }
  float Speed(int frames) {
    // Distance covered over the ground divided by the time at 60 frames a second: 6 metres in 60
    // frames gives 6. Height is left out, so settling or stepping up does not count as speed.
    const Vector3 from = Dino().Tf().Position();
    Frames(frames);
    const Vector3 d = Dino().Tf().Position() - from;
    return std::sqrt(d.x * d.x + d.z * d.z) / (float(frames) / 60);
  }
};

TEST_F(Dinosaur, WalksAtItsSpeedAndRunsAtTwiceIt) {
  Play(4);
  ClearStreets();
  StartRun();
  Seconds(0.5);  // settle on the ground
  VirtualInput::SetAxis("Vertical", 1);
  // Half a second to get up to speed, so that the measured second holds only steady walking.
  Frames(30);
  EXPECT_NEAR(Speed(60), 6, 0.3);
  // The animator gets its own scale, not metres a second: 0.6 for the walk at 6 and 2 for the run
  // at 12.
  EXPECT_NEAR(Dino().GetComponent<Animator>()->GetFloat("Vertical"), 0.6f, 1e-5);
  Input::SetKey(Key::LeftShift, true);
  Frames(30);
  EXPECT_NEAR(Speed(60), 12, 0.5);
  EXPECT_NEAR(Dino().GetComponent<Animator>()->GetFloat("Vertical"), 2, 1e-5);
  Input::SetKey(Key::LeftShift, false);
  VirtualInput::SetAxis("Vertical", 0);
}

TEST_F(Dinosaur, TakesDamageDiesOnceAndRevivesWithHalfItsHealth) {
  Play(4, true, true);
  StartRun();
  Dino().Health = 3;
  // More damage than health is left: 3 less 5 stops at 0, not at -2.
  Dino().DecreasePlayerHealth(5);
  EXPECT_EQ(Dino().Health, 0);
  EXPECT_EQ(Run().HealthBar->fillAmount, 0);
  EXPECT_TRUE(Dino().isDead);
  EXPECT_TRUE(Run().IsInvoking("ShowResumePage"));
  // A second hit on the dead dinosaur must neither keep the resume page from opening nor change
  // what the revive gives.
  Dino().DecreasePlayerHealth(5);
  Seconds(2.1);
  EXPECT_TRUE(IsOpen(Pages().ResumePageCanvas));
  Dino().ResumePlayerDino();
  EXPECT_EQ(Dino().Health, 50);
  EXPECT_FALSE(Dino().isDead);
  // The revive only lifts a low health: 0 became 50 above, while 80 stays 80 and is not cut to
  // half.
  Dino().Health = 80;
  Dino().ResumePlayerDino();
  EXPECT_EQ(Dino().Health, 80);
}

TEST_F(Dinosaur, ADeadDinosaurNeitherWalksNorJumpsNorActs) {
  Play(4);
  ClearStreets();
  StartRun();
  Seconds(0.5);  // on the ground
  GameObject& car = CarInReach();
  Frames(6);
  // Something that can be grabbed must really be in reach, or the checks at the end would pass
  // merely because there was nothing to act on.
  ASSERT_EQ(Dino().ObjectInReach(), &car);
  Dino().DecreasePlayerHealth(Dino().Health);
  Seconds(1.6);  // the fall
  Animator& animator = *Dino().GetComponent<Animator>();
  ASSERT_TRUE(animator.IsInState("Dead"));
  // Taken after the fall, so that the movement of dying itself is not mistaken for walking.
  const Vector3 lying = Dino().Tf().Position();

  VirtualInput::SetAxis("Vertical", 1);
  VirtualInput::SetButton("Jump", true);
  Input::SetKey(Key::LeftShift, true);
  Frames(60);
  VirtualInput::SetButton("Jump", false);
  for (const Key key : {Key::B, Key::C, Key::T, Key::E}) {
    Input::SetKey(key, true);
    Frames(2);
    Input::SetKey(key, false);
    Frames(2);
  }
  // The HUD's calls are tried as well as the keys, because an action can be asked for either way.
  Run().Crash();
  Run().Throw();
  Run().Eat();
  Frames(30);
  VirtualInput::SetAxis("Vertical", 0);
  Input::SetKey(Key::LeftShift, false);

  EXPECT_LT(Vector3::Distance(Dino().Tf().Position(), lying), 0.05f);
  EXPECT_TRUE(animator.IsInState("Dead")) << animator.CurrentStateName();
  EXPECT_FALSE(Dino().DinoCrashing || Dino().DinoThrowing || Dino().DinoEating);
  EXPECT_FALSE(car.GetComponent<VehicleBlast>()->Blasted);
}

TEST_F(Dinosaur, ASoldierOrAJeepTooStrongForItShowsTheUpgradeNotice) {
  for (const char* tag : {"AIArmy", "Jeep"}) {
    Play(4, true, false, 1);  // the first dinosaur can grab neither
    ClearStreets();
    StartRun();
    InReach(tag);
    Frames(6);
    // The thing lies in the zone, yet it is not offered as a target; the notice takes its place.
    EXPECT_EQ(Dino().ObjectInReach(), nullptr) << tag;
    EXPECT_TRUE(Run().DinoUpgradeText->ActiveSelf()) << tag;
  }
  Play(4, true, false, 3);  // the third can grab both
  ClearStreets();
  StartRun();
  GameObject& jeep = InReach("Jeep");
  Frames(6);
  EXPECT_EQ(Dino().ObjectInReach(), &jeep);
  EXPECT_FALSE(Run().DinoUpgradeText->ActiveSelf());
  EXPECT_TRUE(Run().CrashButton->ActiveSelf());
  EXPECT_TRUE(Run().ThrowButton->ActiveSelf());
}

TEST_F(Dinosaur, AThrownObjectLeavesAtFiftyWhateverItsMass) {
  // An impulse that ignored mass would send the heavier car off at a tenth of the speed, so two
  // masses tell a set speed from a set push.
  for (const float mass : {1.0f, 10.0f}) {
    Play(4);
    ClearStreets();
    StartRun();
    GameObject& car = InReach("CarObject", mass);
    Frames(6);
    ASSERT_EQ(Dino().ObjectInReach(), &car);
    Dino().ThrowObject();
    EXPECT_TRUE(Dino().DinoThrowing);
    EXPECT_FALSE(HudShown());
    // The throw ends between 2.2 and 2.3 seconds after it is asked for; only then is the car let
    // go and the HUD back.
    Seconds(2.2);
    EXPECT_TRUE(Dino().DinoThrowing);
    Seconds(0.1);
    EXPECT_FALSE(Dino().DinoThrowing);
    EXPECT_TRUE(HudShown());
    EXPECT_EQ(car.Tf().Parent(), nullptr);
    const Vector3 v = car.GetComponent<RigidBody>()->Velocity();
    // Only the speed along the ground is compared, so any upward part of the throw does not
    // matter.
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 50, 0.5) << "mass " << mass;
  }
}

TEST_F(Dinosaur, CrushingACarWrecksItAndCountsItOnce) {
  Play(4);
  StartRun();
  GameObject& car = InReach("CarObject", 1200);
  car.AddComponent<VehicleBlast>();
  Frames(6);
  Run().Crash();
  EXPECT_TRUE(Dino().DinoCrashing);
  Run().Crash();  // skipped while crushing
  Seconds(0.7);
  EXPECT_FALSE(Dino().DinoCrashing);
  EXPECT_TRUE(car.GetComponent<VehicleBlast>()->Blasted);
  EXPECT_EQ(TargetManager::Instance->FindTarget(Kind::Vehicles)->collectedCount, 1);
  // Wrecking the same car again must leave the count at 1.
  car.GetComponent<VehicleBlast>()->BlastVehicle(false);
  EXPECT_EQ(TargetManager::Instance->FindTarget(Kind::Vehicles)->collectedCount, 1);
}

TEST_F(Dinosaur, EatingAPersonTakesThreeAndAHalfSecondsAndASoldierFourFifteen) {
  struct Case {
    const char* tag;
    int dino;
    double seconds;
  };
  for (const Case c : {Case{"CityAI", 1, 3.5}, Case{"AIArmy", 2, 4.15}}) {
    Play(4, true, false, c.dino);
    ClearStreets();
    StartRun();
    GameObject& prey = InReach(c.tag);
    // Each prey gets the component that goes with its tag, a person or a soldier. The soldier's
    // case uses dinosaur 2, as the first cannot grab one.
    if (std::string(c.tag) == "CityAI") {
      prey.AddComponent<AI::AIController>();
    } else {
      prey.AddComponent<Army>();
    }
    Frames(6);  // in reach, then eaten: a person is eaten by walking up to it
    ASSERT_TRUE(Dino().DinoEating) << c.tag;
    EXPECT_FALSE(HudShown());
    EXPECT_EQ(prey.Tf().Parent(), &Zone().Tf());
    // For a person: 6 frames and 3.4 seconds make 3.5 since it was placed, and eating began a
    // little after that, so it is still going on. Another 0.15 makes 3.65, past the end.
    Seconds(c.seconds - 0.1);
    EXPECT_TRUE(Dino().DinoEating) << c.tag;
    Seconds(0.15);
    EXPECT_FALSE(Dino().DinoEating) << c.tag;
    EXPECT_TRUE(HudShown());
    EXPECT_EQ(Dino().ObjectInReach(), nullptr);
  }
}

// Coming down from a jump, the dinosaur stamps out the people round its feet, each counted once
// its body goes; those further off live on.
TEST_F(Dinosaur, AJumpsLandingStompsThePeopleRoundItsFeet) {
  Play(4);
  ClearStreets();
  StartRun();
  Seconds(0.5);  // on the ground
  const Vector3 feet = Dino().Tf().Position();
  std::vector<const AI::AIController*> near, far;
  const Vector3 places[] = {{3, 0, 0}, {-3, 0, 0}, {0, 0, -3}, {9, 0, 0}, {0, 0, -10}};
  // The offsets are turned with the dinosaur's heading. Those 3 metres off count as near, those 9
  // and 10 off as far, with 5 as the dividing line.
  for (const Vector3& offset : places) {
    GameObject& person =
        Instantiate(CivilianTemplates().front(), feet + Dino().Tf().TransformDirection(offset),
                    Quaternion::identity);
    (offset.Magnitude() < 5 ? near : far).push_back(person.GetComponent<AI::AIController>());
  }
  // The count is compared with this starting value, so only the stomped people make the
  // difference, 3 here.
  const int before = TargetManager::Instance->FindTarget(Kind::Humans)->collectedCount;
  Frames(2);
  for (const auto* person : near)
    EXPECT_FALSE(person->isDead) << "standing on the ground stomps no one";
  VirtualInput::SetButton("Jump", true);
  Frames(2);
  VirtualInput::SetButton("Jump", false);
  Seconds(1.2);  // up and down again
  // Without a finished landing the checks below would say nothing about the stomp.
  ASSERT_TRUE(Dino().GetComponent<CharacterMover>()->IsGrounded());
  for (const auto* person : near)
    EXPECT_TRUE(person->isDead);
  for (const auto* person : far)
    EXPECT_FALSE(person->isDead);
  EXPECT_FALSE(Dino().DinoEating);
  // The people are dead at once but reach the mission count only later, so the count is read after
  // this wait.
  Seconds(3.2);
  EXPECT_EQ(TargetManager::Instance->FindTarget(Kind::Humans)->collectedCount - before,
            int(near.size()));
}

// What comes into reach, or is pressed, while an action plays changes nothing about its end.
TEST_F(Dinosaur, AnActionFinishesOnWhatItStartedWith) {
  enum class Action { Eat, Crush, Throw };
  enum class Meanwhile { CarComes, CPressed, TPressed };
  struct Case {
    Action action;
    Meanwhile meanwhile;
    double seconds;  // until the action is over
  };
  for (const Case c :
       {Case{Action::Eat, Meanwhile::CarComes, 3.6}, Case{Action::Crush, Meanwhile::CarComes, 0.75},
        Case{Action::Throw, Meanwhile::CarComes, 2.35},
        Case{Action::Throw, Meanwhile::CPressed, 2.35},
        Case{Action::Crush, Meanwhile::TPressed, 0.75}}) {
    // Labels a failure by the enum numbers: "2/1" is a throw during which C was pressed.
    const std::string what = std::to_string(int(c.action)) + "/" + std::to_string(int(c.meanwhile));
    Play(4);
    ClearStreets();
    StartRun();
    GameObject& first = InReach(c.action == Action::Eat ? "CityAI" : "CarObject", 1200);
    if (c.action == Action::Eat) {
      first.AddComponent<AI::AIController>();
    } else {
      first.AddComponent<VehicleBlast>();
    }
    Frames(6);
    ASSERT_EQ(Dino().ObjectInReach(), &first) << what;
    // Eating has no call here, because it starts by itself once the person is in reach.
    if (c.action == Action::Crush) Run().Crash();
    if (c.action == Action::Throw) Run().Throw();
    ASSERT_TRUE(Dino().DinoEating || Dino().DinoCrashing || Dino().DinoThrowing) << what;
    Frames(10);

    GameObject* second = nullptr;
    if (c.meanwhile == Meanwhile::CarComes) {
      second = &CarInReach();
      Frames(6);
      // The zone now reports the second car while the first action still plays, so an action that
      // looked up its target again at the end would hit the wrong one.
      ASSERT_EQ(Dino().ObjectInReach(), second) << what;
    } else {
      const Key key = c.meanwhile == Meanwhile::CPressed ? Key::C : Key::T;
      Input::SetKey(key, true);
      Frames(2);
      Input::SetKey(key, false);
      // The pressed key belongs to the other action, which must not start: C during a throw, T
      // during a crush.
      EXPECT_FALSE(c.action == Action::Throw ? Dino().DinoCrashing : Dino().DinoThrowing) << what;
    }
    Seconds(c.seconds);

    EXPECT_FALSE(Dino().DinoEating || Dino().DinoCrashing || Dino().DinoThrowing) << what;
    EXPECT_TRUE(HudShown()) << what;
    if (c.action == Action::Eat) {
      EXPECT_EQ(TargetManager::Instance->FindTarget(Kind::Humans)->collectedCount, 1) << what;
    } else {
      // Both a crush and a throw end with the first car wrecked and released from the jaws.
      EXPECT_TRUE(first.GetComponent<VehicleBlast>()->Blasted) << what;
      EXPECT_EQ(first.Tf().Parent(), nullptr) << what;
    }
    if (second) {
      EXPECT_FALSE(second->GetComponent<VehicleBlast>()->Blasted) << what;
      EXPECT_NE(second->Tf().Parent(), &Zone().Tf()) << what;
    }
    // Exactly one wreck for a crush or a throw, none for a meal: the second car must not have been
    // counted either.
    EXPECT_EQ(CarsWrecked(), c.action == Action::Eat ? 0 : 1) << what;
  }
}

TEST_F(Dinosaur, AThingWithoutABodyCanBeNeitherCrushedNorThrown) {
  Play(4);
  ClearStreets();
  StartRun();
  GameObject& thing = CreateObject("Bodiless");
  thing.SetTag("CarObject");
  thing.AddComponent<BoxCollider>().SetSize({1, 1, 1});
  thing.Tf().SetPosition(Zone().Tf().Position());
  Frames(6);
  // A thing without a body is still reported as in reach, so the refusal has to come from the
  // actions themselves.
  ASSERT_EQ(Dino().ObjectInReach(), &thing);
  // Measured in the dinosaur's own space, so that only a shift of the zone against the dinosaur
  // shows, not the dinosaur's own movement.
  const Vector3 zoneInDino = Dino().Tf().InverseTransformPoint(Zone().Tf().Position());
  Run().Crash();
  Run().Throw();
  EXPECT_FALSE(Dino().DinoCrashing);
  EXPECT_FALSE(Dino().DinoThrowing);
  // Longer than a whole throw, so an action wrongly begun would have left its traces by now.
  Seconds(2.5);
  EXPECT_EQ(thing.Tf().Parent(), nullptr);
  EXPECT_TRUE(Vector3::Distance(Dino().Tf().InverseTransformPoint(Zone().Tf().Position()),
                                zoneInDino) < 1e-3f);
  // The jaws are still free for a car that has one.
  GameObject& car = CarInReach();
  // With the bodiless thing gone, the car is the one left in the zone for the throw.
  thing.SetActive(false);
  Frames(6);
  Run().Throw();
  EXPECT_TRUE(Dino().DinoThrowing);
  Seconds(2.35);
  EXPECT_FALSE(Dino().DinoThrowing);
  EXPECT_TRUE(car.GetComponent<VehicleBlast>()->Blasted);
}

TEST_F(Dinosaur, TheTutorialTeachesTheThrowThenTheCrush) {
  Play(1, false);
  ClearStreets();
  StartRun();
  // The steps below are checked as absolute numbers, so the tutorial must start from 0.
  ASSERT_EQ(GlobalVaribales::HelpCount, 0);
  GameObject& first = InReach("CarObject");
  Frames(6);
  EXPECT_EQ(GlobalVaribales::HelpCount, 1);
  EXPECT_TRUE(Run().ThrowButton->ActiveSelf());
  EXPECT_FALSE(Run().CrashButton->ActiveSelf());
  EXPECT_FALSE(Run().JoyStick->ActiveSelf());
  EXPECT_EQ(HelpManager::Instance->HelpText->text,
            HelpManager::Instance->helpProperties[1].HelpText);
  Run().Throw();
  // The step moves on between 2.3 and 2.45 seconds, a little after the throw itself is over, and
  // the joystick returns with it.
  Seconds(2.3);
  EXPECT_EQ(GlobalVaribales::HelpCount, 1);
  Seconds(0.15);
  EXPECT_EQ(GlobalVaribales::HelpCount, 2);
  EXPECT_TRUE(Run().JoyStick->ActiveSelf());
  // Empties the zone, so that the next car is the one that starts the crush lesson.
  first.SetActive(false);

  InReach("CarObject");
  Frames(6);
  EXPECT_EQ(GlobalVaribales::HelpCount, 3);
  EXPECT_TRUE(Run().CrashButton->ActiveSelf());
  EXPECT_FALSE(Run().ThrowButton->ActiveSelf());
  // The text's index does not keep pace with the step count: step 1 shows entry 1, but step 3
  // shows entry 2.
  EXPECT_EQ(HelpManager::Instance->HelpText->text,
            HelpManager::Instance->helpProperties[2].HelpText);
  Run().Crash();
  // The hint goes as soon as the crush is asked for, with no wait for its end.
  EXPECT_EQ(HelpManager::Instance->HelpText->text, "");
}

}  // namespace
}  // namespace Stompvale
