// The maps in the real theme scenes, with the dinosaur on them: each theme stands on its own map
// under its own light, and the seaside's water stops the dinosaur but not what it throws.

#include <gtest/gtest.h>

#include <string>

#include "content/vehicles.h"
#include "dinosaur/player_controller.h"
#include "level/level_fixture.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace Stompvale {
namespace {

constexpr float kShore = 82;  // the seaside's water's edge: its grid's north edge, in metres

class ThemeMapScene : public LevelFixture {
 protected:
  PlayerController& Dino() { return *PlayerController::Instance; }
  // A seaside level with the streets cleared, the dinosaur put down at `at` facing `heading`.
  void StandOnTheSeaside(Vector3 at, float heading) {
    Play(6);
    if (GameObject* cars = engine->Find("ParkedCars")) cars->SetActive(false);
    StartRun();
    Dino().Tf().SetPosition(at);
    Face(heading);
    Seconds(0.5);  // settle on the ground
  }
  void Face(float heading) {
    Dino()._rotation = {0, heading, 0};
    Dino().Tf().SetRotation(Quaternion::Euler(Dino()._rotation));
  }
  void Run(double seconds) {
    VirtualInput::SetAxis("Vertical", 1);
    Input::SetKey(Key::LeftShift, true);
    Seconds(seconds);
    Input::SetKey(Key::LeftShift, false);
    VirtualInput::SetAxis("Vertical", 0);
  }
};

TEST_F(ThemeMapScene, EachThemeStandsOnItsOwnMapUnderItsOwnLight) {
  std::vector<Color> skies;
  for (const int level : {4, 5, 6}) {
    Play(level);
    GameObject* map = engine->Find("Map");
    ASSERT_NE(map, nullptr) << "level " << level;
    EXPECT_NE(map->Tf().Find("Ground"), nullptr) << "level " << level;
    EXPECT_EQ(Environment::Current(), map->GetComponent<Environment>()) << "level " << level;
    for (const Color& sky : skies)
      EXPECT_NE(sky, Environment::Current()->sky) << "level " << level;
    skies.push_back(Environment::Current()->sky);
  }
  EXPECT_NE(engine->Find("Map/Sea/Lighthouse"), nullptr);
}

TEST_F(ThemeMapScene, TheDinosaurWadesIntoTheShallowsAndStopsAtTheWater) {
  StandOnTheSeaside({0, 0, 0}, 0);
  Run(12);
  const Vector3 at = Dino().Tf().Position();
  EXPECT_GT(at.z, kShore - 8) << "it reached the water";
  EXPECT_LT(at.z, kShore) << "it walked into the sea";
  EXPECT_NEAR(at.y, 0, 0.1);
}

TEST_F(ThemeMapScene, ThePierLeadsOutToTheLighthouseAndItsRailsHold) {
  StandOnTheSeaside({25, 0, kShore - 16}, 0);  // on the sand, just short of the pier
  Run(10);
  const Vector3 atTheLighthouse = Dino().Tf().Position();
  EXPECT_GT(atTheLighthouse.z, kShore + 60);
  EXPECT_NEAR(atTheLighthouse.y, 0.3, 0.1) << "on the deck";
  Face(90);
  Run(3);
  const Vector3 atTheRail = Dino().Tf().Position();
  EXPECT_GT(atTheRail.x, 25 + 5) << "it turned to the rail";
  EXPECT_LT(atTheRail.x, 25 + 9) << "over the rail";
  EXPECT_NEAR(atTheRail.y, 0.3, 0.1) << "off the deck";
}

TEST_F(ThemeMapScene, ACarThrownOutToSeaFliesOverTheKerbAndSinks) {
  StandOnTheSeaside({0, 0, kShore - 8}, 90);  // facing along the shore: a throw goes to its left
  const Template car = CarTemplate(Color::Hex(0xff6f61));
  GameObject& thrown = Instantiate(car, Dino()._ObjectCrash->Tf().Position(), Quaternion::identity);
  thrown.GetComponent<RigidBody>()->SetUseGravity(false);
  Frames(6);
  ASSERT_EQ(Dino().ObjectInReach(), &thrown);
  Dino().ThrowObject();
  thrown.GetComponent<RigidBody>()->SetUseGravity(true);
  Seconds(5);
  const Vector3 at = thrown.Tf().Position();
  EXPECT_GT(at.z, kShore + 10);
  EXPECT_LT(at.y, -1) << "under the water";
}

}  // namespace
}  // namespace Stompvale
