// Which targets a dinosaur can harm: the rule over what it carries, the warning it puts on a real
// level's mission page, and the mark in the menu beside the dinosaur chosen for a level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/harm_rules.h"
#include "level/level_fixture.h"
#include "level/mission_panal.h"

namespace Stompvale {
namespace {

using Kind = LevelManagerHandler::TargetTypes;

struct HarmCase {
  const char* dinosaur;
  HarmAbilities can;
  std::vector<Kind> targets;
  std::string line;  // empty: hidden
};

TEST(HarmRules, NamesTheTargetsTheDinosaurCannotHarmInMissionOrder) {
  const HarmAbilities bare;
  HarmAbilities biter;
  biter.eatArmy = biter.crushJeep = true;
  HarmAbilities upgradedNoGun = biter;  // every upgrade, but no gun to carry them
  upgradedNoGun.shootJeep = upgradedNoGun.shootTank = upgradedNoGun.shootDrone =
      upgradedNoGun.shootHelicopter = true;
  HarmAbilities gunOnly;
  gunOnly.gun = true;
  HarmAbilities gunJeep = gunOnly;
  gunJeep.shootJeep = true;
  HarmAbilities armed = upgradedNoGun;
  armed.gun = true;
  const std::vector<Kind> all{Kind::Humans, Kind::Vehicles, Kind::Armys,      Kind::Tanks,
                              Kind::Jeeps,  Kind::Drone,    Kind::Helicopter, Kind::Kong};
  const HarmCase cases[] = {
      {"any, people, traffic and the ape", bare, {Kind::Humans, Kind::Vehicles, Kind::Kong}, ""},
      {"no mission at all", bare, {}, ""},
      {"a survival level", bare, {Kind::SurvivalTask}, ""},
      {"bare, soldiers and jeeps",
       bare,
       {Kind::Armys, Kind::Jeeps},
       "This dinosaur can't harm: Soldiers, Jeeps"},
      {"biter, soldiers and jeeps", biter, {Kind::Humans, Kind::Armys, Kind::Jeeps}, ""},
      {"upgrades without a gun, a helicopter level",
       upgradedNoGun,
       {Kind::Armys, Kind::Tanks, Kind::Helicopter},
       "This dinosaur can't harm: Tanks, Helicopters"},
      {"upgrades without a gun, every kind", upgradedNoGun, all,
       "This dinosaur can't harm: Tanks, Drones, Helicopters"},
      {"gun without upgrades", gunOnly, all,
       "This dinosaur can't harm: Tanks, Jeeps, Drones, Helicopters"},
      {"gun with the jeep upgrade", gunJeep, {Kind::Armys, Kind::Jeeps}, ""},
      {"armed and upgraded", armed, all, ""},
  };
  for (const HarmCase& c : cases) {
    EXPECT_EQ(CannotHarmLine(c.can, c.targets), c.line) << c.dinosaur;
  }
}

// The sea's level 18 asks for soldiers, tanks and a helicopter.
class HarmOnTheMissionPage : public LevelFixture {
 protected:
  static constexpr int kHelicopterLevel = 18;
  static constexpr int kStego = 3;   // eats soldiers and crushes jeeps, with no gun
  static constexpr int kGunRex = 8;  // a gun with every upgrade

  static Text& Line() { return *MissionPanal::Instance->CannotHarmTextOnPage; }
  static std::string PageText(Kind kind) {
    return MissionPanal::Instance->MissionTextOnPage[std::size_t(kind)]->text;
  }
};

TEST_F(HarmOnTheMissionPage, AGunlessDinosaurIsWarnedOfTheTanksAndHelicopters) {
  Play(kHelicopterLevel, true, false, kStego);
  Seconds(1);
  ASSERT_TRUE(IsOpen(Pages().MissionTargetCanvas));
  ASSERT_TRUE(MissionPanal::Instance->CannotHarmTextOnPage);
  EXPECT_TRUE(Line().Owner().ActiveInHierarchy());
  EXPECT_EQ(Line().text, "This dinosaur can't harm: Tanks, Helicopters");
  // The missions read as ever beside it.
  EXPECT_EQ(PageText(Kind::Armys), "Kill 5 Soliders");
  EXPECT_EQ(PageText(Kind::Tanks), "Destroy 2 Tanks");
  EXPECT_EQ(PageText(Kind::Helicopter), "Destroy 1 Helicopter");

  Play(kHelicopterLevel, true, false, kGunRex);
  Seconds(1);
  ASSERT_TRUE(IsOpen(Pages().MissionTargetCanvas));
  EXPECT_FALSE(Line().Owner().ActiveSelf()) << Line().text;
}

}  // namespace
}  // namespace Stompvale
