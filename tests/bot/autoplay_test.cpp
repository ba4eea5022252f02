// The bot plays levels through the runner with nothing but a player's inputs: the tutorial's two
// levels from a new save, and the fourth, the first level to survive and the last with the
// dinosaur a player who won the levels before them owns by then; one seed gives one run.

#include <gtest/gtest.h>

#include <algorithm>

#include "bot/bot_fixture.h"

namespace Stompvale {
namespace {

// Every step the bot gave was one the runner takes, and none was a designer's shortcut.
void ExpectPlayersSteps(const BotRun& run) {
  EXPECT_TRUE(run.refused.empty()) << run.refused.front();
  EXPECT_FALSE(run.steps.empty());
}

TEST(Autoplay, ANewSaveWinsBothTutorialLevelsWithTheFirstDinosaur) {
  const BotRun run = PlayNewSave({-1, -1}, 1, 240, 2);
  ExpectPlayersSteps(run);
  ASSERT_EQ(run.levels.size(), 2u) << run.Describe();
  EXPECT_EQ(run.levels[0].scene, "City_Theme");
  EXPECT_EQ(run.levels[1].scene, "Egypt_Theme");
  for (const LevelOutcome& level : run.levels) {
    EXPECT_TRUE(level.won) << run.Describe();
    EXPECT_GT(level.secondsLeft, 0) << run.Describe();
  }
}

// The dinosaurs are those the tour of every level (tools/levels.sh) owns when it comes to them,
// buying the next one whenever its cash allows.
TEST(Autoplay, TheFourthTheFirstToSurviveAndTheLastLevelAreWonWithTheDinosaurOwnedByThen) {
  struct Case {
    int level, dino;
    const char* dinosaur;
  };
  for (const Case c : {Case{4, 2, "Dilopho"}, Case{12, 5, "Allo"}, Case{22, 8, "GunRex"}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const BotRun run = PlayNewSave({c.level, c.dino}, 1, 400);
    ExpectPlayersSteps(run);
    ASSERT_EQ(run.levels.size(), 1u) << run.Describe();
    const LevelOutcome& level = run.levels[0];
    EXPECT_TRUE(level.won) << run.Describe();
    EXPECT_EQ(level.dinosaur, c.dinosaur);
    EXPECT_EQ(level.revives, 0) << run.Describe();
    EXPECT_LT(level.secondsPlayed, level.timeLimit + 0.1) << run.Describe();
  }
}

// Level 6's soldiers hold where they fire: the gun dinosaur turns to them, lifts its sights onto
// them and taps Fire.
TEST(Autoplay, TheGunDinosaurShootsTheSoldiersItCanHarm) {
  const BotRun run = PlayNewSave({6, 8}, 1, 180);
  ExpectPlayersSteps(run);
  ASSERT_EQ(run.levels.size(), 1u) << run.Describe();
  EXPECT_TRUE(run.levels[0].won) << run.Describe();
  const auto shots = std::count_if(run.steps.begin(), run.steps.end(), [](const std::string& s) {
    return s.ends_with("{\"click\":\"Canvas/ShootButton\"}");
  });
  EXPECT_GE(shots, 3) << run.Describe();
}

TEST(Autoplay, OneSeedGivesTheSameStepsAndAnotherSeedOthers) {
  const BotRun first = PlayNewSave({4, 1}, 7, 20);
  const BotRun second = PlayNewSave({4, 1}, 7, 20);
  const BotRun other = PlayNewSave({4, 1}, 8, 20);
  ASSERT_FALSE(first.steps.empty());
  EXPECT_EQ(first.steps, second.steps);
  EXPECT_NE(first.steps, other.steps);
}

}  // namespace
}  // namespace Stompvale
