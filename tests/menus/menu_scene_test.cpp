// The menu that the level pages lead back to: what it offers from the save, and that its play
// button opens the chosen level with the chosen dinosaur.

#include <gtest/gtest.h>

#include "level/level_complete.h"
#include "level/level_fixture.h"

namespace Stompvale {
namespace {

using Kind = LevelManagerHandler::TargetTypes;

// Opens the menu either directly or by way of a won level, then reads its rows as a player would
// see them. A test that sets up the save does so before OpenMenu, since the menu's first values
// come from it.
class MenuScene : public LevelFixture {
 protected:
  void OpenMenu() {
    ASSERT_TRUE(engine->LoadScene(SceneNames::Menu));
    Frames(2);
  }
  // Through the loading scene, which takes its time.
  void Reach(const std::string& scene) {
    // The cap of 600 frames turns a scene that never arrives into a failed assertion instead of an
    // endless loop.
    for (int frame = 0; frame < 600 && Scenes::ActiveName() != scene; ++frame)
      Frames(1);
    ASSERT_EQ(Scenes::ActiveName(), scene);
    Frames(2);
  }
  std::string Shown(const char* row) {
    GameObject* value = engine->Find(std::string("MenuCanvas/") + row + "/Value");
    // A missing row yields a text that no test expects, so the comparison fails readably instead
    // of following a null pointer.
    return value ? value->GetComponent<Text>()->text : "(missing)";
  }
};

TEST_F(MenuScene, AWonLevelsNextButtonLeadsToTheMenuWithTheNewlyOpenedLevel) {
  Play(4);
  // With level 4 as the last one open, winning it is what opens level 5.
  Record().UnlockedLevel = 4;
  StartRun();
  Kill(Kind::Humans, 5);
  Kill(Kind::Vehicles, 2);
  Seconds(2.1);
  ASSERT_TRUE(IsOpen(Pages().LevelCompleteCanvas));
  Seconds(1);
  Click("LevelCompletePage/Next");
  Reach(SceneNames::Menu);
  EXPECT_EQ(Shown("Level"), "Level 5");
  EXPECT_EQ(Shown("Dinosaur"), "Raptor");
  GameObject* cash = engine->Find("MenuCanvas/CashPanal/Cash");
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ(cash->GetComponent<Text>()->text, std::to_string(Profile().GetCoins()));
}

TEST_F(MenuScene, ItOffersOnlyOpenedLevelsAndOwnedDinosaurs) {
  Start();
  Record().UnlockedLevel = 3;
  // Slot 0 stands for dinosaur 1, so this save owns 1, 3 and 9.
  Record().DinoUnlockSystem = {1, 0, 1, 0, 0, 0, 0, 0, 1};
  Profile().SetLastSelectedDino(3);
  OpenMenu();
  EXPECT_EQ(Shown("Level"), "Level 3");
  EXPECT_EQ(Shown("Dinosaur"), "Stego");
  Click("MenuCanvas/Level/Forward");
  EXPECT_EQ(Shown("Level"), "Level 3") << "level 4 isn't open yet";
  // Two presses reach level 1 from level 3; the other three must have no effect.
  for (int i = 0; i < 5; ++i)
    Click("MenuCanvas/Level/Back");
  EXPECT_EQ(Shown("Level"), "Level 1");
  // From 3 the choice skips the unowned 4 to 8 and lands on 9.
  Click("MenuCanvas/Dinosaur/Forward");
  EXPECT_EQ(Shown("Dinosaur"), "MechaRex");
  Click("MenuCanvas/Dinosaur/Forward");
  EXPECT_EQ(Shown("Dinosaur"), "Raptor") << "round the shop";
  Click("MenuCanvas/Dinosaur/Back");
  EXPECT_EQ(Shown("Dinosaur"), "MechaRex");

  Click("MenuCanvas/Level/Forward");  // level 2, in the desert
  Click("MenuCanvas/Play");
  Reach(SceneNames::EgyptLevels);
  EXPECT_EQ(Profile().SelectedLevel, 2);
  EXPECT_EQ(Profile().SelectedDino, 9);
  EXPECT_EQ(Profile().LastSelectedDino(), 9);
}

TEST_F(MenuScene, ALastDinosaurTheSaveNoLongerOwnsFallsBackToTheFirst) {
  Start();
  Profile().SetLastSelectedDino(7);  // never bought
  OpenMenu();
  EXPECT_EQ(Shown("Dinosaur"), "Raptor");
}

}  // namespace
}  // namespace Stompvale
