// Whole runs played as a player plays them, through the real runner from start-up: a new save
// through the tutorial's two levels, and a city level's people eaten and stomped until its
// mission is met.
// The player looks only at the run's report and answers only with keys, a finger and taps.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app.h"
#include "app/playthrough.h"
#include "content/scenes.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

TEST(Playthrough, ANewPlayerWinsBothTutorialLevelsByWalkingThrowingCrushingAndEating) {
  const TempDir dir;                        // a new save: nothing in the data dir
  Player player(StompvaleHooks({-1, -1}));  // started where the save leaves off: a new one, level 1
  const nlohmann::json r = Play(player, dir.Path(), 120);
  ASSERT_TRUE(r.is_object());
  const std::string seen = Seen(player);

  // Start-up opens the first level; its two cars are the first lessons, one thrown and one
  // crushed, and winning it opens the second, whose three people are eaten.
  const auto city = player.FirstSeen("City_Theme");
  const auto cityWon = player.FirstSeen("City_Theme won");
  const auto desert = player.FirstSeen("Egypt_Theme");
  const auto desertWon = player.FirstSeen("Egypt_Theme won");
  const auto done = player.FirstSeen("TutorialCompletePage");
  ASSERT_TRUE(city && cityWon && *cityWon > *city) << seen;
  ASSERT_TRUE(desert && *desert > *cityWon) << seen;
  ASSERT_TRUE(desertWon && *desertWon > *desert) << seen;
  ASSERT_TRUE(done && *done > *desertWon) << seen;
  EXPECT_EQ(player.Count("DinoThrowing", *city, *cityWon), 1) << seen;
  EXPECT_EQ(player.Count("DinoCrashing", *city, *cityWon), 1) << seen;
  EXPECT_GE(player.Count("DinoEating", *desert, *desertWon), 3) << seen;
  EXPECT_EQ(Collected(player.MissionsAtTheEnd().at("City_Theme"), "Vehicles"), 2);
  EXPECT_EQ(Collected(player.MissionsAtTheEnd().at("Egypt_Theme"), "Humans"), 3);

  // Continue leads to the menu, and the save says the tutorial is over and level 3 is open.
  EXPECT_EQ(r["scene"], "MenuScene") << seen;
  EXPECT_EQ(r["save"]["HelpValue"], 1);
  EXPECT_EQ(r["save"]["UnlockedLevel"], 3);

  // The next start opens the third level, no longer a tutorial level.
  Player again(StompvaleHooks({-1, -1}));
  const nlohmann::json next = Play(again, dir.Path(), 3);
  ASSERT_TRUE(next.is_object());
  EXPECT_EQ(next["scene"], "Sea_Theme");
  EXPECT_EQ(next["profile"]["SelectedLevel"], 3);
  EXPECT_EQ(next["profile"]["IsHelpAvailable"], false);
}

TEST(Playthrough, ACityLevelsHumanMissionIsMetByEatingAndStompingPeople) {
  const TempDir dir;
  std::filesystem::copy_file(std::filesystem::path(STOMPVALE_FIXTURES) / "GameData-played.dat",
                             dir / "GameData.dat");
  // Level 4 asks for five people and two cars in a minute.
  Player player(StompvaleHooks({4, 1}));
  const nlohmann::json r = Play(player, dir.Path(), 100);
  ASSERT_TRUE(r.is_object());
  const std::string seen = Seen(player);
  const auto won = player.FirstSeen("City_Theme won");
  ASSERT_TRUE(won) << seen << r["level"];
  EXPECT_EQ(Collected(player.MissionsAtTheEnd().at("City_Theme"), "Humans"), 5);
  // Police eaten on the way count for another mission: civilians bitten or stomped met this one.
  const int stomped = player.Count("Died", 0, *won);
  EXPECT_GE(player.Count("Stomp", 0, *won), 1) << seen;
  EXPECT_GE(stomped, 1) << seen;
  EXPECT_GE(player.Count("DinoEating", 0, *won), 1) << seen;
  EXPECT_GE(player.Count("DinoEating", 0, *won) + stomped, 5) << seen;
  EXPECT_GE(player.Count("DinoCrashing", 0, *won) + player.Count("DinoThrowing", 0, *won), 2);
  EXPECT_TRUE(player.FirstSeen("LevelCompletePage")) << seen;
  EXPECT_EQ(r["scene"], "City_Theme");
  EXPECT_EQ(r["level"]["isLevelFinished"], true);
}

}  // namespace
}  // namespace Stompvale
