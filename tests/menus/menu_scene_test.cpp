// The menu scene as a player meets it: the main menu flying in after the intro, Play leading to
// the dinosaur selection (straight away during the tutorial), the level strip's locked and opened
// levels and its scrolling, the settings page, and the buttons that need a network offline.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "level/level_fixture.h"
#include "menus/menu_page_handler.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/native.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace Stompvale {
namespace {

using Kind = LevelManagerHandler::TargetTypes;

class MenuScene : public LevelFixture {
 protected:
  // The menu with the save as `unlocked` leaves it, its buttons flown in.
  void OpenMenu(int unlocked, bool tutorialDone = true) {
    Start();
    Record().UnlockedLevel = unlocked;
    Record().HelpValue = tutorialDone ? 1 : 0;
    ASSERT_TRUE(engine->LoadScene(SceneNames::Menu));
    Seconds(3);
  }
  // Through the loading scene, which takes its time.
  void Reach(const std::string& scene) {
    for (int frame = 0; frame < 600 && Scenes::ActiveName() != scene; ++frame)
      Frames(1);
    ASSERT_EQ(Scenes::ActiveName(), scene);
    Frames(2);
  }
  static MenuPageHandler& Menu() { return *MenuPageHandler::Instance; }
  static int UnlockedLooks() {
    int n = 0;
    for (const Ref<Image>& level : Menu().Levels)
      n += level->sprite == Menu().Unlocked ? 1 : 0;
    return n;
  }
};

TEST_F(MenuScene, PlayDuringTheTutorialGoesStraightToTheSelectionWithLevelOne) {
  OpenMenu(1, false);
  Profile().SelectedLevel = 7;
  Click("MenuCanvas/MainMenu/Play");
  Reach(SceneNames::DinoSelection);
  EXPECT_EQ(Profile().SelectedLevel, 1);
}

TEST_F(MenuScene, TheStripShowsTheOpenedLevelsAndScrollsToTheFurthest) {
  struct Case {
    int unlocked;
    int looksUnlocked;
    float scrolled;
  };
  for (const Case c : {Case{3, 1, 0}, Case{4, 2, -320}, Case{22, 20, -19 * 320}}) {
    SCOPED_TRACE(c.unlocked);
    OpenMenu(c.unlocked);
    Click("MenuCanvas/MainMenu/Play");
    Seconds(1);
    ASSERT_TRUE(IsOpen(Menu().LevelSelection));
    EXPECT_EQ(UnlockedLooks(), c.looksUnlocked);
    EXPECT_EQ(Menu().PanalMoveValue, c.scrolled);
    Seconds(2);
    // The furthest opened level is in view, three buttons across.
    const int first = Menu().LevelStrip->FirstShownChild();
    EXPECT_LE(first, c.looksUnlocked - 1);
    EXPECT_GE(first + 2, c.looksUnlocked - 1);
  }
}

TEST_F(MenuScene, TheStripStepsAButtonAtATimeAndNeverPastEitherEnd) {
  OpenMenu(3);
  Click("MenuCanvas/MainMenu/Play");
  Seconds(1);
  Click("LevelSelectionPage/Prev");
  EXPECT_EQ(Menu().PanalMoveValue, 0);
  for (int i = 0; i < 30; ++i)
    Menu().NextButton();
  EXPECT_EQ(Menu().PanalMoveValue, -19 * 320) << "the last button is still shown";
  Click("LevelSelectionPage/Prev");
  EXPECT_EQ(Menu().PanalMoveValue, -18 * 320);
}

TEST_F(MenuScene, AnOpenedLevelLeadsToTheSelectionAndALockedOneOnlyRecordsItsNumber) {
  OpenMenu(5);
  Click("MenuCanvas/MainMenu/Play");
  Seconds(1);
  Menu().SelectLevel(4);  // level 6: not open yet
  Frames(2);
  EXPECT_EQ(Settings::GetInt("SelectedLevel"), 4);
  EXPECT_EQ(Scenes::ActiveName(), SceneNames::Menu);
  Menu().SelectLevel(3);  // level 5
  EXPECT_EQ(Settings::GetInt("SelectedLevel"), 3);
  Reach(SceneNames::DinoSelection);
  EXPECT_EQ(Profile().SelectedLevel, 5);
}

TEST_F(MenuScene, AWonLevelsNextButtonLeadsBackToTheStripWithTheNewlyOpenedLevel) {
  Play(4);
  Record().UnlockedLevel = 4;
  StartRun();
  Kill(Kind::Humans, 5);
  Kill(Kind::Vehicles, 2);
  Seconds(2.1);
  ASSERT_TRUE(IsOpen(Pages().LevelCompleteCanvas));
  Seconds(1);
  Click("LevelCompletePage/Next");
  Reach(SceneNames::Menu);
  Seconds(1.5);
  EXPECT_TRUE(IsOpen(Menu().LevelSelection));
  EXPECT_EQ(UnlockedLooks(), 3);  // levels 3 to 5
  EXPECT_FALSE(Profile().OpenLevelSelection) << "the request is used once";
  GameObject* cash = engine->Find("MenuCanvas/CashPanal/Cash");
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ(cash->GetComponent<Text>()->text, std::to_string(Profile().GetCoins()));
}

// Back from a level on the strip, the bonus due opens only once the strip is closed: never one
// page over another.
TEST_F(MenuScene, ABonusDueWaitsUntilNoOtherPageIsOpen) {
  Start();
  Record().UnlockedLevel = 4;
  Record().HelpValue = 1;
  Profile().OpenLevelSelection = true;
  ASSERT_TRUE(engine->LoadScene(SceneNames::Menu));
  Seconds(3);
  ASSERT_TRUE(IsOpen(Menu().LevelSelection));
  GameObject* welcome = engine->Find("WelcomeBonusPage");
  ASSERT_NE(welcome, nullptr);
  EXPECT_FALSE(welcome->GetComponent<PageAnimation>()->IsActive);
  Click("LevelSelectionPage/Close");
  Seconds(1.5);
  EXPECT_TRUE(welcome->GetComponent<PageAnimation>()->IsActive);
}

// The shop's video offer needs a video loaded: the menu asks for one as it starts.
TEST_F(MenuScene, TheMenuAsksForARewardedVideoWhenItStarts) {
  Start();
  Log::ClearRecent();
  ASSERT_TRUE(engine->LoadScene(SceneNames::Menu));
  Frames(2);
  const auto lines = Log::Recent();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("rewarded video requested") != std::string::npos;
  }));
}

// The keys alone, or a gamepad alone, take a new player through the welcome bonus, from the main
// menu to the strip, back, to a level's dinosaur selection and into the level: the first press
// shows the focus, the next ones press and go back.
TEST_F(MenuScene, TheKeysAloneOrAGamepadAloneLeadIntoALevel) {
  struct Hand {
    const char* name;
    std::function<void(bool)> press;  // true: the confirm, false: back
  };
  const auto tap = [this](auto down) {
    down(true);
    Frames(1);
    down(false);
    Frames(1);
  };
  const Hand hands[] = {
      {"keyboard",
       [&](bool confirm) {
         tap([&](bool d) { Input::SetKey(confirm ? Key::Return : Key::Escape, d); });
       }},
      {"gamepad", [&](bool confirm) {
         tap([&](bool d) {
           Input::SetPadButton(confirm ? GamepadButton::A : GamepadButton::B, d);
         });
       }}};
  for (const Hand& hand : hands) {
    SCOPED_TRACE(hand.name);
    ForgetSave();  // each hand plays a new player
    OpenMenu(3);
    hand.press(true);  // the focus appears on the welcome bonus, which is open over the menu
    EXPECT_EQ(Ui::FocusedButton()->Owner().Name(), "Claim");
    hand.press(true);
    Seconds(1);
    EXPECT_EQ(Profile().GetCoins(), 1000);
    hand.press(true);  // and on Play once it has closed
    ASSERT_NE(Ui::FocusedButton(), nullptr);
    EXPECT_EQ(Ui::FocusedButton()->Owner().Name(), "Play");
    hand.press(true);
    Seconds(1.5);
    ASSERT_TRUE(IsOpen(Menu().LevelSelection));
    hand.press(false);  // back: the strip closes
    Seconds(1);
    EXPECT_FALSE(IsOpen(Menu().LevelSelection));
    hand.press(true);
    hand.press(true);  // Play again
    Seconds(1.5);
    hand.press(true);
    EXPECT_EQ(Ui::FocusedButton()->Owner().Name(), "Level1");
    hand.press(true);
    Reach(SceneNames::DinoSelection);
    Seconds(0.5);
    hand.press(true);
    ASSERT_NE(Ui::FocusedButton(), nullptr);
    EXPECT_EQ(Ui::FocusedButton()->Owner().Name(), "Select");
    hand.press(true);
    Reach(SceneNames::SeaLevels);
  }
}

TEST_F(MenuScene, TheSoundSwitchPausesEverySoundAndShowsItsState) {
  OpenMenu(3);
  ASSERT_TRUE(Profile().SoundState());
  Click("MenuCanvas/MainMenu/Settings");
  Seconds(1);
  Click("SettingsPage/Sound");
  EXPECT_FALSE(Profile().SoundState());
  EXPECT_TRUE(AudioListener::Paused());
  EXPECT_EQ(Menu().SoundButtonImage->sprite.name, "sound_off");
  Click("SettingsPage/Sound");
  EXPECT_FALSE(AudioListener::Paused());
  EXPECT_EQ(Menu().SoundButtonImage->sprite.name, "sound_on");
}

// The volumes move ten percent a tap within 0 to 100, reach the sound at once and are stored;
// a stored value out of range is brought into it. The full-screen switch is a stored setting
// that the window follows.
TEST_F(MenuScene, TheSettingsPageStoresTheVolumesAndTheFullScreen) {
  OpenMenu(3);
  Click("MenuCanvas/MainMenu/Settings");
  Seconds(2);  // its ten buttons revealed one by one
  EXPECT_EQ(engine->Find("SettingsPage/BG/EffectsValue")->GetComponent<Text>()->text, "100%");
  for (int i = 0; i < 12; ++i)
    Click("SettingsPage/MusicDown");
  Click("SettingsPage/MusicUp");
  Settings::SetInt("EffectsVolume", 250);  // written by hand into the file
  Click("SettingsPage/EffectsUp");
  EXPECT_EQ(Settings::GetInt("EffectsVolume"), 100);
  Click("SettingsPage/EffectsDown");
  EXPECT_EQ(Settings::GetInt("MusicVolume"), 10);
  EXPECT_EQ(Settings::GetInt("EffectsVolume"), 90);
  EXPECT_FLOAT_EQ(AudioListener::Volume(AudioChannel::Music), 0.1f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(AudioChannel::Effects), 0.9f);
  EXPECT_EQ(engine->Find("SettingsPage/BG/MusicValue")->GetComponent<Text>()->text, "10%");
  EXPECT_EQ(Settings::GetInt("FullScreen"), 0);
  Click("SettingsPage/FullScreen");
  EXPECT_EQ(Settings::GetInt("FullScreen"), 1);
  EXPECT_EQ(engine->Find("SettingsPage/FullScreen")->GetComponentInChildren<Text>()->text, "On");
}

TEST_F(MenuScene, OfflineTheScreensOfTheGamesServiceAndThePrivacyPageSaySo) {
  struct Case {
    const char* button;
    bool toast;
  };
  OpenMenu(3);
  for (const Case c : {Case{"Leaderboard", true}, Case{"Achievements", true}, Case{"SignIn", false},
                       Case{"Privacy", true}}) {
    NativeLibrary::ClearToasts();
    Click(std::string("MenuCanvas/MainMenu/") + c.button);
    const auto& toasts = NativeLibrary::Toasts();
    EXPECT_EQ(!toasts.empty() && toasts.back() == "Internet Not Available", c.toast) << c.button;
  }
}

}  // namespace
}  // namespace Stompvale
