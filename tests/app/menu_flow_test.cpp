// A new player's way through the whole game as it is clicked: start-up to the main menu, Play to
// the dinosaur selection and the tutorial's two levels, back to the menu's strip, the third level
// won, the second dinosaur bought with the cash it all paid, and the fourth level played with it.
// A later start finds the same cash and dinosaurs.

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/playthrough.h"
#include "content/scenes.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

TEST(MenuFlow, ANewPlayerClicksFromTheMenuThroughTheTutorialToASecondDinosaur) {
  const TempDir dir;  // a new save
  Player player(StompvaleHooks({}));
  player.PlayOn();
  const nlohmann::json r = Play(player, dir.Path(), 100, "MenuScene");
  ASSERT_TRUE(r.is_object());
  const std::string seen = Seen(player);

  const auto selection = player.FirstSeen("DinoSelection_Scene");
  const auto first = player.FirstSeen("City_Theme with Raptor");
  const auto second = player.FirstSeen("Egypt_Theme with Raptor");
  const auto third = player.FirstSeen("Sea_Theme won");
  const auto bought = player.FirstSeen("Bought Dilopho");
  const auto fourth = player.FirstSeen("City_Theme with Dilopho");
  ASSERT_TRUE(selection && first && *first > *selection) << seen;
  ASSERT_TRUE(second && *second > *first) << seen;
  ASSERT_TRUE(third && *third > *second) << seen;
  ASSERT_TRUE(bought && *bought > *third) << seen;
  ASSERT_TRUE(fourth && *fourth > *bought) << seen;
  EXPECT_TRUE(player.FirstSeen("Tapped WelcomeBonusPage/Claim")) << seen;
  EXPECT_TRUE(player.FirstSeen("Tapped DailyBonusPage/BG/Cards/Day1/Claim")) << seen;
  EXPECT_EQ(r["profile"]["SelectedLevel"], 4) << seen;
  EXPECT_EQ(r["profile"]["SelectedDino"], 2) << seen;
  EXPECT_EQ(r["save"]["DinoUnlockSystem"][1], 1) << seen;

  // Started again, the game has kept what it had.
  Player again(StompvaleHooks({}));
  const nlohmann::json later = Play(again, dir.Path(), 3, "MenuScene");
  EXPECT_EQ(later["profile"]["GetCoins"], r["profile"]["GetCoins"]);
  EXPECT_EQ(later["save"]["DinoUnlockSystem"], r["save"]["DinoUnlockSystem"]);
}

}  // namespace
}  // namespace Stompvale
