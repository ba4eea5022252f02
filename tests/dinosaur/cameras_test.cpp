// The cameras of a level run and the gun: drag fingers turning the dinosaur the same at every
// frame rate and never while it is dead or paused, the control finger that never does, the aim's
// sense and clamps, the sights that meet what is on the street, the close-up camera's random side,
// and shots alternating between the muzzles.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/vehicles.h"
#include "dinosaur/camera_rig.h"
#include "dinosaur/gun_controller.h"
#include "dinosaur/player_controller.h"
#include "dinosaur/vehicle_blast.h"
#include "hostiles/object_pools.h"
#include "level/game_manager_handler.h"
#include "level/level_fixture.h"
#include "platform/input.h"
#include "platform/time.h"
#include "population/ai_controller.h"

namespace Stompvale {
namespace {

class Cameras : public LevelFixture {
 protected:
  CameraControlHandler& Rig() { return *CameraControlHandler::Instance; }
  PlayerController& Dino() { return *PlayerController::Instance; }
  // Screen pixels of the reference 1280 by 720 screen: the middle, and the joystick's place.
  static constexpr Vector2 kMiddle{640, 360};
  static constexpr Vector2 kStick{160, 560};

  // The street straight ahead of the dinosaur, `metres` from it.
  Vector3 Ahead(float metres) {
    const Vector3 at = Dino().Tf().Position() + Dino().Tf().Forward() * metres;
    RaycastHit ground;
    if (!Physics::Raycast(at + Vector3{0, 40, 0}, {0, -1, 0}, ground)) return at;
    return ground.point;
  }
  GameObject* UnderTheSights() {
    RaycastHit hit;
    const Ray sights = Rig().Cam->ViewportPointToRay(Rig().RayVector);
    return Physics::Raycast(sights, hit) ? hit.Object() : nullptr;
  }
  // Takes the aim to its lowest, then raises it a pixel a frame, as a player's finger would,
  // until the sights rest on `target`, and shoots there with the HUD's button.
  bool ShootAt(const GameObject& target) {
    Input::SetTouch(1, kMiddle);
    Frames(1);
    Input::SetTouch(1, kMiddle + Vector2{0, 300});
    Frames(3);
    Input::ReleaseTouch(1);
    Seconds(1.5);  // the rig settles at the low aim
    Vector2 finger = kMiddle + Vector2{0, 300};
    Input::SetTouch(1, finger);
    Frames(1);
    bool shot = false;
    for (int i = 0; i < 300 && !shot; ++i) {
      finger.y -= 1;
      Input::SetTouch(1, finger);
      Frames(1);
      if (UnderTheSights() == &target) {
        Run().ShootButtonClick();
        shot = true;
      }
    }
    Input::ReleaseTouch(1);
    Frames(1);
    return shot;
  }
};

TEST_F(Cameras, ADragTurnsTheDinosaurByATenthOfItsPixelsAndNoMore) {
  Play(4);
  StartRun();
  const float heading = Dino()._rotation.y;
  Input::SetTouch(1, kMiddle);
  Frames(1);
  Input::SetTouch(1, kMiddle + Vector2{100, 0});  // 100 pixels to the right: a right turn
  Frames(1);
  EXPECT_EQ(Rig().touchValue.x, -100);
  Frames(2);  // at 60 frames a second, two frames in a row always hold a physics step
  EXPECT_NEAR(Dino()._rotation.y, heading + 10, 1e-4);
  Input::ReleaseTouch(1);
  Frames(1);
  EXPECT_EQ(Rig().touchValue, Vector2::zero);
  EXPECT_EQ(Rig().dragFingureId, -1);
  Frames(10);
  EXPECT_NEAR(Dino()._rotation.y, heading + 10, 1e-4);
}

TEST_F(Cameras, TheSameDragTurnsTheSameAtEveryFrameRate) {
  struct Case {
    double fps;
    bool flick;  // lifted in the frame after the last move, before a step could see it
  };
  for (const Case c : {Case{30, false}, Case{60, false}, Case{120, false}, Case{144, false},
                       Case{30, true}, Case{120, true}, Case{144, true}}) {
    Play(4);
    StartRun();
    const float heading = Dino()._rotation.y;
    const double frame = 1 / c.fps;
    Input::SetTouch(1, kMiddle);
    engine->Frame(frame);
    for (int i = 1; i <= 8; ++i) {  // 200 pixels to the right, 25 a frame
      Input::SetTouch(1, kMiddle + Vector2{25.0f * float(i), 0});
      engine->Frame(frame);
    }
    if (!c.flick) {
      for (int i = 0; i < 5; ++i)
        engine->Frame(frame);
    }
    Input::ReleaseTouch(1);
    for (int i = 0; i < 10; ++i)
      engine->Frame(frame);
    EXPECT_NEAR(Dino()._rotation.y, heading + 20, 1e-3) << c.fps << " fps, flick " << c.flick;
  }
}

// A finger held through a death and the revive turns the dinosaur only by what it moved while
// the dinosaur was alive.
TEST_F(Cameras, ADragWhileDeadOrPausedNeverTurnsTheDinosaur) {
  const struct {
    const char* name;
    std::function<void(PlayerController&)> stop, go;
  } cases[] = {
      {"dead", [](PlayerController& d) { d.DecreasePlayerHealth(d.Health); },
       [](PlayerController& d) { d.ResumePlayerDino(); }},
      {"paused", [](PlayerController&) { Time::SetScale(0); },
       [](PlayerController&) { Time::SetScale(1); }},
  };
  for (const auto& c : cases) {
    Play(4);
    StartRun();
    const float heading = Dino()._rotation.y;
    Input::SetTouch(1, kMiddle);
    Frames(1);
    c.stop(Dino());
    for (int i = 1; i <= 10; ++i) {  // 300 pixels to the right meanwhile
      Input::SetTouch(1, kMiddle + Vector2{30.0f * float(i), 0});
      Frames(1);
    }
    Seconds(1);
    EXPECT_EQ(Dino()._rotation.y, heading) << c.name;
    c.go(Dino());
    Frames(3);
    EXPECT_EQ(Dino()._rotation.y, heading) << c.name;
    Input::SetTouch(1, kMiddle + Vector2{350, 0});
    Frames(3);
    EXPECT_NEAR(Dino()._rotation.y, heading + 5, 1e-4) << c.name;
    Input::ReleaseTouch(1);
    Frames(1);
  }
}

TEST_F(Cameras, DraggingUpRaisesTheAimAndDraggingDownLowersIt) {
  Play(4, true, false, 8);
  StartRun();
  Frames(2);
  const float start = Rig().targetLookAtOffset.y;
  ASSERT_GT(start - 2.5f, Rig().MinRot);
  ASSERT_LT(start + 5, Rig().MaxRot);
  Input::SetTouch(1, kMiddle);
  Frames(1);
  Input::SetTouch(1, kMiddle - Vector2{0, 40});  // up the screen: screen y runs down
  Frames(3);
  EXPECT_NEAR(Rig().targetLookAtOffset.y, start + 5, 1e-4);  // 1.25 a tenth of 40 pixels
  Input::SetTouch(1, kMiddle + Vector2{0, 20});              // 60 pixels down from there
  Frames(3);
  EXPECT_NEAR(Rig().targetLookAtOffset.y, start - 2.5f, 1e-4);
  Input::SetTouch(1, kMiddle + Vector2{0, 400});  // and far on: it stops at the lowest aim
  Frames(3);
  EXPECT_EQ(Rig().targetLookAtOffset.y, Rig().MinRot);
  Input::ReleaseTouch(1);
}

TEST_F(Cameras, AFingerThatLandsOnTheJoystickNeverTurnsTheDinosaur) {
  Play(4);
  StartRun();
  const float heading = Dino()._rotation.y;
  Input::SetTouch(0, kStick);
  Frames(1);
  EXPECT_EQ(Rig().joyStickTouchFingureId, 0);
  for (int i = 1; i <= 10; ++i) {
    Input::SetTouch(0, kStick + Vector2{60.0f * float(i), -20.0f * float(i)});  // slides off it
    Frames(1);
  }
  EXPECT_EQ(Dino()._rotation.y, heading);
  Input::ReleaseTouch(0);
  Frames(2);
  EXPECT_EQ(Rig().joyStickTouchFingureId, -1);
}

TEST_F(Cameras, DragsDontTurnTheDinosaurOnTheFirstTutorialLevel) {
  Play(1, false);
  StartRun();
  const float heading = Dino()._rotation.y;
  Input::SetTouch(1, kMiddle);
  Frames(1);
  Input::SetTouch(1, kMiddle + Vector2{100, 0});
  Frames(3);
  EXPECT_EQ(Dino()._rotation.y, heading);
}

TEST_F(Cameras, TheAimHeightStaysInsideTheModesBoundsAndOnlyAGunMovesIt) {
  Play(4, true, false, 8);  // a dinosaur with a gun
  StartRun();
  Rig().ChangeCameraMode();  // to the shoot mode
  ASSERT_EQ(Rig().cameraType, CameraControlHandler::ShootMode);
  EXPECT_EQ(Rig().distance, 2);
  EXPECT_EQ(Rig().Cam->fieldOfView, 28);
  for (const float drag : {-3000.0f, 3000.0f}) {
    Input::SetTouch(1, kMiddle);
    Frames(1);
    Input::SetTouch(1, kMiddle + Vector2{0, drag});
    Frames(3);
    Input::ReleaseTouch(1);
    Frames(1);
    EXPECT_GE(Rig().targetLookAtOffset.y, 10);
    EXPECT_LE(Rig().targetLookAtOffset.y, 14);
  }
  Rig().ChangeCameraMode();
  EXPECT_EQ(Rig().distance, 20);
  EXPECT_EQ(Rig().MaxRot, 18);

  Play(4, true, false, 1);  // no gun: the aim never moves
  StartRun();
  const float aim = Rig().targetLookAtOffset.y;
  Input::SetTouch(1, kMiddle);
  Frames(1);
  Input::SetTouch(1, kMiddle + Vector2{0, 400});
  Frames(3);
  Input::ReleaseTouch(1);
  EXPECT_EQ(Rig().targetLookAtOffset.y, aim);
}

TEST_F(Cameras, TheSightsMeetAParkedCarAndAStandingPersonFromEitherMode) {
  struct Case {
    int dino;
    bool shootMode;
  };
  for (const Case c : {Case{8, false}, Case{8, true}, Case{9, false}, Case{9, true}}) {
    Play(4, true, false, c.dino);
    if (GameObject* cars = engine->Find("ParkedCars")) cars->SetActive(false);
    StartRun();
    if (c.shootMode) Rig().ChangeCameraMode();
    Seconds(2);
    GameObject& car =
        Instantiate(CarTemplate(Color::Hex(0xaa3333)), Ahead(32), Dino().Tf().Rotation());
    GameObject& person = CreateObject("Standing");
    person.SetTag("CityAI");
    person.AddComponent<BoxCollider>().SetSize({0.6f, 1.8f, 0.6f});
    AI::AIController& health = person.AddComponent<AI::AIController>();
    person.Tf().SetPosition(Ahead(48) + Vector3{0, 0.9f, 0});
    Frames(2);

    const std::string what = std::to_string(c.dino) + (c.shootMode ? " shoot mode" : " normal");
    ASSERT_TRUE(ShootAt(car)) << what;
    Seconds(5);  // the bullet's flight
    EXPECT_LT(car.GetComponent<VehicleBlast>()->health, 10) << what;
    ASSERT_TRUE(ShootAt(person)) << what;
    Seconds(6);
    EXPECT_LT(health.health, 100) << what;
  }
}

TEST_F(Cameras, TheCloseUpTakesARandomSideThatIsNeverFive) {
  Play(4);
  std::set<float> seen;
  for (int i = 0; i < 400; ++i) {
    AlternateCamera::Instance->SetRandomAngels();
    seen.insert(AlternateCamera::Instance->CurrentPosition.x);
    seen.insert(AlternateCamera::Instance->CurrentPosition.z);
  }
  EXPECT_EQ(seen, (std::set<float>{-5, -4, -3, -2, -1, 0, 1, 2, 3, 4}));
  AlternateCamera::Instance->ResetRandomAngels();
  EXPECT_EQ(AlternateCamera::Instance->CurrentPosition.x, 0);
  EXPECT_EQ(AlternateCamera::Instance->CurrentPosition.z, 0);
}

TEST_F(Cameras, ShotsAlternateBetweenTheMuzzlesStartingWithTheSecond) {
  Play(4, true, false, 8);
  StartRun();
  GunController& gun = *GunController::Instance;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 50, 30}, {0, -1, 0}, hit));  // the street ahead
  gun.Fire(hit);
  EXPECT_TRUE(gun.MuzzelFlashs[1]->ActiveSelf());
  EXPECT_FALSE(gun.MuzzelFlashs[0]->ActiveSelf());
  EXPECT_EQ(gun.count, 1);
  gun.Fire(hit);
  EXPECT_TRUE(gun.MuzzelFlashs[0]->ActiveSelf());
  EXPECT_EQ(gun.count, 0);
}

TEST_F(Cameras, AnEmptyBulletPoolFiresNothing) {
  Play(4, true, false, 8);
  StartRun();
  Pooling::ObjectPooler& pool = *Pooling::ObjectPooler::Instance;
  for (auto& item : pool.itemsToPool)
    item.shouldExpand = false;
  while (GameObject* bullet = pool.GetPooledObject("Bullet"))
    bullet->SetActive(true);
  GunController& gun = *GunController::Instance;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 50, 30}, {0, -1, 0}, hit));
  const int before = gun.count;
  gun.Fire(hit);
  EXPECT_EQ(gun.count, before);
}

TEST_F(Cameras, TheGunHoldsItsFireUntilTheRunStarts) {
  Play(4, true, false, 8);
  Run().shootType = GameManagerHandler::AutoShoot;
  Seconds(3);
  GameObject& tank = CreateObject("Tank");
  tank.SetTag("Tank");
  tank.AddComponent<BoxCollider>().SetSize({30, 30, 1});
  const auto underTheSights = [&] {
    const Ray sights = Rig().Cam->ViewportPointToRay(Rig().RayVector);
    tank.Tf().SetPosition(sights.GetPoint(40));
    tank.Tf().SetForward(sights.direction);
  };
  underTheSights();
  const int muzzle = GunController::Instance->count;
  Seconds(8);  // the mission page is up: aim time must not even count
  EXPECT_EQ(GunController::Instance->count, muzzle);
  StartRun();
  underTheSights();
  Seconds(5.5);
  EXPECT_NE(GunController::Instance->count, muzzle);
}

TEST_F(Cameras, AutomaticFireWaitsForFiveSecondsOfAimAndAWallOnlyPausesTheCount) {
  Play(4, true, false, 8);
  Run().shootType = GameManagerHandler::AutoShoot;
  StartRun();
  Seconds(3);  // the rig settles behind the dinosaur
  GameObject& tank = CreateObject("Tank");
  tank.SetTag("Tank");
  tank.AddComponent<BoxCollider>().SetSize({30, 30, 1});
  const Ray sights = Rig().Cam->ViewportPointToRay(Rig().RayVector);
  tank.Tf().SetPosition(sights.GetPoint(40));
  tank.Tf().SetForward(sights.direction);
  int shots = 0;
  int muzzle = GunController::Instance->count;
  const auto aim = [&](double seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
      Frames(1);
      if (GunController::Instance->count != muzzle) ++shots;
      muzzle = GunController::Instance->count;
    }
  };
  aim(4);
  EXPECT_EQ(shots, 0);
  tank.SetActive(false);  // the sights on the street: the count waits
  aim(2);
  EXPECT_EQ(shots, 0);
  tank.SetActive(true);
  aim(0.9);
  EXPECT_EQ(shots, 0);
  aim(0.2);
  EXPECT_EQ(shots, 1);
  EXPECT_LT(Rig().timer, 0.2f);
}

// The gun fires by itself at people, soldiers and every armed vehicle; not at the ape, which no
// bullet hurts, nor at a wreck or a dead soldier, whose tags are gone.
TEST_F(Cameras, AutomaticFireTakesTheTargetsABulletCanHurt) {
  Play(4, true, false, 8);
  Run().shootType = GameManagerHandler::AutoShoot;
  StartRun();
  Seconds(3);
  GameObject& target = CreateObject("Target");
  target.AddComponent<BoxCollider>().SetSize({30, 30, 1});
  const Ray sights = Rig().Cam->ViewportPointToRay(Rig().RayVector);
  target.Tf().SetPosition(sights.GetPoint(40));
  target.Tf().SetForward(sights.direction);
  for (const auto& [tag, fires] : std::vector<std::pair<std::string, bool>>{{"CityAI", true},
                                                                            {"AIArmy", true},
                                                                            {"Tank", true},
                                                                            {"Jeep", true},
                                                                            {"Choper", true},
                                                                            {"Hover", true},
                                                                            {"Kong", false},
                                                                            {"Untagged", false}}) {
    target.SetTag(tag);
    Rig().timer = 0;
    const int muzzle = GunController::Instance->count;
    Seconds(5.2);
    EXPECT_EQ(GunController::Instance->count != muzzle, fires) << tag;
  }
}

}  // namespace
}  // namespace Stompvale
