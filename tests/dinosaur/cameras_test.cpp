// The cameras of a level run and the gun: drag fingers turning the dinosaur, the control finger
// that never does, the drag's decay, the aim clamps, the close-up camera's random side, and
// shots alternating between the muzzles.

#include <gtest/gtest.h>

#include <set>

#include "dinosaur/camera_rig.h"
#include "dinosaur/gun_controller.h"
#include "dinosaur/player_controller.h"
#include "hostiles/object_pools.h"
#include "level/game_manager_handler.h"
#include "level/level_fixture.h"
#include "platform/input.h"

namespace Stompvale {
namespace {

class Cameras : public LevelFixture {
 protected:
  CameraControlHandler& Rig() { return *CameraControlHandler::Instance; }
  PlayerController& Dino() { return *PlayerController::Instance; }
  // Screen pixels of the reference 1280 by 720 screen: the middle, and the joystick's place.
  static constexpr Vector2 kMiddle{640, 360};
  static constexpr Vector2 kStick{160, 560};

  // Runs frames until the frame after the next takes a physics step: a drag's delta, seen in a
  // frame, is read by the next step, and a frame without one lets the next frame overwrite it.
  void UntilTheSecondFrameSteps() {
    constexpr int64_t kStep = 20000, kFrameMicros = 16667;
    const auto secondSteps = [this] {
      const Engine::Clock& c = engine->GetClock();
      int64_t physics = c.physicsMicros;
      const int64_t game = c.gameMicros + kFrameMicros;
      while (physics + kStep <= game)
        physics += kStep;
      return physics + kStep <= game + kFrameMicros;
    };
    while (!secondSteps())
      Frames(1);
  }
};

TEST_F(Cameras, ADragTurnsTheDinosaurByATenthOfItsPixelsThenFadesOut) {
  Play(4);
  StartRun();
  const float heading = Dino()._rotation.y;
  Input::SetTouch(1, kMiddle);
  Frames(1);
  UntilTheSecondFrameSteps();
  Input::SetTouch(1, kMiddle + Vector2{100, 0});  // 100 pixels to the right: a right turn
  Frames(1);
  EXPECT_EQ(Rig().touchValue.x, -100);
  Frames(1);
  // A tenth in the first step after the drag; the next frame sees the finger stand still.
  EXPECT_NEAR(Dino()._rotation.y, heading + 10, 1e-4);
  Input::ReleaseTouch(1);
  Frames(1);
  EXPECT_EQ(Rig().touchValue, Vector2::zero);
  EXPECT_EQ(Rig().dragFingureId, -1);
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

}  // namespace
}  // namespace Stompvale
