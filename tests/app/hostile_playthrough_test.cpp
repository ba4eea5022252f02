// Levels with enemies played as a player plays them, through the real runner from the played
// save: soldiers eaten, a jeep crushed, the ape thrown until it falls, while they fire back.
// The player looks only at the run's report and answers only with keys, a finger and taps.

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <set>

#include "app/app.h"
#include "app/playthrough.h"
#include "content/scenes.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

// What each enemy's shot or blow takes from the dinosaur: a soldier's bullet, the ape's attack,
// a jeep's, a tank's, an officer's, a helicopter's.
constexpr double kSoldier = 4, kApe = 5, kJeep = 6, kTank = 8, kPolice = 10, kHelicopter = 14;

struct Run {
  nlohmann::json report;
  std::string seen;
};

// Plays `seconds` of `level` with `dino` from a copy of the played save.
Run PlayLevel(Player& player, double seconds) {
  const TempDir dir;
  std::filesystem::copy_file(std::filesystem::path(STOMPVALE_FIXTURES) / "GameData-played.dat",
                             dir / "GameData.dat");
  const nlohmann::json r = Play(player, dir.Path(), seconds);
  return {r, Seen(player) + r["level"].dump() + "\n" + r["hostiles"].dump()};
}

// Whether `hurt` is what some shots and blows of the `given` amounts add up to, in one frame.
bool MadeOf(double hurt, const std::set<double>& given) {
  if (hurt < 0.01) return true;
  for (double amount : given) {
    if (amount <= hurt + 0.01 && MadeOf(hurt - amount, given)) return true;
  }
  return false;
}

// The dinosaur was hurt while it fought, only by what the enemies about it give, and lived.
void ExpectHurtOnlyBy(const Player& player, const nlohmann::json& dino,
                      const std::set<double>& given, const std::string& seen) {
  const std::vector<double>& hurts = player.Hurts();
  ASSERT_FALSE(hurts.empty()) << seen;
  for (double hurt : hurts)
    EXPECT_TRUE(MadeOf(hurt, given)) << hurt << "\n" << seen;
  const double lost = dino["defaultHealth"].get<double>() - dino["Health"].get<double>();
  EXPECT_NEAR(std::accumulate(hurts.begin(), hurts.end(), 0.0), lost, 0.01);
  EXPECT_EQ(dino["isDead"], false) << seen;
}

// Level 6 asks for seven people and three soldiers: the gun dinosaur shoots them down from where
// they stop to fire, the third dinosaur, without a gun, walks up to them and eats them.
TEST(HostilePlaythrough, ASoldierLevelIsWonByShootingOrEatingTheSoldiers) {
  struct Case {
    int dino;
    bool gun;
  };
  for (const Case c : {Case{8, true}, Case{3, false}}) {
    SCOPED_TRACE("dinosaur " + std::to_string(c.dino));
    Player player(StompvaleHooks({6, c.dino}));
    const auto [r, seen] = PlayLevel(player, 60);
    const auto won = player.FirstSeen("Sea_Theme won");
    ASSERT_TRUE(won) << seen;
    EXPECT_EQ(Collected(player.MissionsAtTheEnd().at("Sea_Theme"), "Armys"), 3) << seen;
    EXPECT_EQ(Collected(player.MissionsAtTheEnd().at("Sea_Theme"), "Humans"), 7) << seen;
    const int shotDown = player.Count("Armys fell", 0, *won);
    const int eaten = player.Count("DinoEating Army", 0, *won);
    if (c.gun) {
      EXPECT_GE(shotDown, 1) << seen;
    } else {
      EXPECT_EQ(player.Count("Shot", 0, *won), 0) << seen;
      EXPECT_GE(eaten, 1) << seen;
    }
    EXPECT_TRUE(player.FirstSeen("LevelCompletePage")) << seen;
    ExpectHurtOnlyBy(player, r["dinosaur"], {kSoldier, kPolice}, seen);
  }
}

TEST(HostilePlaythrough, AJeepCrushedInTheJawsBlastsAndCountsForTheJeepMission) {
  // Level 9 asks for five cars, five soldiers and a jeep; the player goes for the jeep alone, with
  // the third dinosaur, the first to crush jeeps and one with no gun to shoot it instead.
  Player player(StompvaleHooks({9, 3}), {"Jeeps"});
  const auto [r, seen] = PlayLevel(player, 30);
  const auto blasted = player.FirstSeen("Jeeps blasted");
  ASSERT_TRUE(blasted) << seen;
  EXPECT_EQ(player.Count("DinoCrashing Jeep", *blasted - 2, *blasted), 1) << seen;
  EXPECT_EQ(Collected(r["level"]["targets"], "Jeeps"), 1) << seen;
  ExpectHurtOnlyBy(player, r["dinosaur"], {kSoldier, kJeep, kPolice}, seen);
}

TEST(HostilePlaythrough, TheApeFallsOnItsFourthThrowAndCountsOnce) {
  // Level 22, the last, is opened from the played save as the runner opens any level; the
  // player goes for the ape alone among soldiers, tanks and helicopters, with the strongest
  // dinosaur, the one a player has by then.
  Player player(StompvaleHooks({22, 9}), {"Kong"});
  const auto [r, seen] = PlayLevel(player, 16);
  const nlohmann::json& ape = r["hostiles"]["Kong"];
  ASSERT_TRUE(ape.is_object()) << seen;
  EXPECT_EQ(player.Count("Kong hurt", 0, 16), 4) << seen;
  EXPECT_EQ(player.Count("DinoThrowing Kong", 0, 16), 4) << seen;
  for (const char* after : {"Kong at 70", "Kong at 40", "Kong at 10", "Kong at 0"})
    EXPECT_EQ(player.Count(after, 0, 16), 1) << after << "\n" << seen;
  EXPECT_EQ(ape["Health"], 0) << seen;
  EXPECT_EQ(ape["dead"], true) << seen;
  EXPECT_EQ(Collected(r["level"]["targets"], "Kong"), 1) << seen;
  ExpectHurtOnlyBy(player, r["dinosaur"], {kSoldier, kApe, kTank, kPolice, kHelicopter}, seen);
}

}  // namespace
}  // namespace Stompvale
