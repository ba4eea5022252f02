// The bot goes on from level to level as a player does, through the menus only: the tutorial's
// two levels lead it to the third, and a save with cash has it buy the next dinosaur up before
// it starts the furthest open level.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bot/bot_fixture.h"

namespace Stompvale {
namespace {

// The frame of the first step that clicks a button whose path starts with `start` and ends with
// `end`, or -1.
long FirstClick(const BotRun& run, const std::string& start, const std::string& end = "") {
  const std::string click = "{\"click\":\"" + start;
  const auto step = std::find_if(run.steps.begin(), run.steps.end(), [&](const std::string& s) {
    return s.find(click) != std::string::npos && s.ends_with(end + "\"}");
  });
  return step == run.steps.end() ? -1 : std::stol(*step);
}

void ExpectPlayersSteps(const BotRun& run) {
  EXPECT_TRUE(run.refused.empty()) << run.refused.front();
  for (const std::string& step : run.steps) {
    EXPECT_EQ(step.find("Video"), std::string::npos) << step;
    EXPECT_EQ(step.find("Reward"), std::string::npos) << step;
  }
}

// After the tutorial the menu leads to the strip, and each level won opens the next one there:
// the bot takes the furthest open level each time, not the one the strip started on.
TEST(MenuAutoplay, ANewSaveGoesOnFromTheTutorialToTheThirdAndFourthLevelsThroughTheMenus) {
  const BotRun run = PlayNewSave({-1, -1}, 1, 600, 4);
  ExpectPlayersSteps(run);
  ASSERT_EQ(run.levels.size(), 4u) << run.Describe();
  EXPECT_EQ(run.levels[0].scene, "City_Theme");
  EXPECT_EQ(run.levels[1].scene, "Egypt_Theme");
  EXPECT_TRUE(run.levels[0].won && run.levels[1].won) << run.Describe();
  EXPECT_EQ(run.levels[2].scene, "Sea_Theme") << run.Describe();
  EXPECT_GT(run.levels[2].secondsPlayed, 0) << run.Describe();
  EXPECT_EQ(run.levels[3].scene, "City_Theme") << run.Describe();
  EXPECT_EQ(run.report["profile"]["SelectedLevel"], 4) << run.Describe();
  const long third = FirstClick(run, "LevelSelectionPage/", "/Level1");
  const long fourth = FirstClick(run, "LevelSelectionPage/", "/Level2");
  EXPECT_GE(third, 0);
  EXPECT_GT(fourth, third);
  EXPECT_GT(fourth, FirstClick(run, "LevelCompletePage/Next"));
  // The tutorial's rewards don't reach the second dinosaur's price: the third level is played
  // with the first, and nothing is bought on the way to it.
  EXPECT_EQ(run.levels[2].dinosaur, "Raptor");
  const long bought = FirstClick(run, "SelectionCanvas/Board/Buy");
  EXPECT_TRUE(bought == -1 || bought > third) << run.Describe();
}

// The played save owns the first, second and fourth dinosaurs with the fourth chosen, and has
// the cash for the fifth: the bot buys it on its way to the ninth level and plays it.
TEST(MenuAutoplay, ASaveWithCashBuysTheNextDinosaurBeforeTheLevel) {
  const TempDir dir;
  std::filesystem::copy_file(std::filesystem::path(STOMPVALE_FIXTURES) / "GameData-played.dat",
                             dir / "GameData.dat");
  BotDriver driver({0, 0}, 1, 1);
  const BotRun run = driver.Play(dir.Path(), 30, "MenuScene");
  ExpectPlayersSteps(run);
  const long bought = FirstClick(run, "SelectionCanvas/Board/Buy");
  const long selected = FirstClick(run, "SelectionCanvas/Board/Select");
  ASSERT_GE(bought, 0) << run.Describe();
  const long claimed = FirstClick(run, "DailyBonusPage/", "/Claim");
  EXPECT_GE(claimed, 0);
  EXPECT_LT(claimed, bought);
  EXPECT_GT(selected, bought) << run.Describe();
  EXPECT_GT(FirstClick(run, "MissionPage/Start"), selected) << run.Describe();
  EXPECT_EQ(run.report["scene"], "Sea_Theme") << run.Describe();
  EXPECT_EQ(run.report["profile"]["SelectedLevel"], 9) << run.Describe();
  EXPECT_EQ(run.report["profile"]["SelectedDino"], 5) << run.Describe();
  EXPECT_EQ(run.report["save"]["DinoUnlockSystem"][4], 1) << run.report["save"];
  EXPECT_LT(run.report["profile"]["GetCoins"].get<int>(), 123456 - 50000 + 5000);
}

}  // namespace
}  // namespace Stompvale
