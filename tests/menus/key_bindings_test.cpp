// The player's keys: the keys page binds a pressed key to an action and stores it, a key taken
// by another action swaps with it, the keys that keep one meaning are refused, and a level obeys
// the stored choice from its first frame.

#include <gtest/gtest.h>

#include <string>

#include "dinosaur/player_controller.h"
#include "level/level_fixture.h"
#include "menus/menu_page_handler.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/key_bindings.h"
#include "platform/settings.h"

namespace Stompvale {
namespace {

class KeyBindingsTest : public LevelFixture {
 protected:
  void OpenKeysPage() {
    Start();
    Record().UnlockedLevel = 3;
    Record().HelpValue = 1;
    ASSERT_TRUE(engine->LoadScene(SceneNames::Menu));
    Seconds(3);
    Click("WelcomeBonusPage/Claim");  // a new player's first page
    Seconds(1);
    Click("MenuCanvas/MainMenu/Settings");
    Seconds(2);
    Click("SettingsPage/Keys");
    Seconds(2);
    ASSERT_TRUE(IsOpen(MenuPageHandler::Instance->KeysPage));
    ASSERT_FALSE(IsOpen(MenuPageHandler::Instance->SettingsPage));
  }
  void Tap(Key key) {
    Input::SetKey(key, true);
    Frames(1);
    Input::SetKey(key, false);
    Frames(1);
  }
  std::string Shown(const std::string& action) {
    return engine->Find("KeysPage/Key" + action)->GetComponentInChildren<Text>()->text;
  }
};

TEST_F(KeyBindingsTest, ThePageBindsSwapsRefusesAndResets) {
  OpenKeysPage();
  EXPECT_EQ(Shown("Jump"), "Space");
  Click("KeysPage/KeyJump");
  Frames(1);
  EXPECT_EQ(Shown("Jump"), "Press a key");
  Tap(Key::J);
  EXPECT_EQ(Shown("Jump"), "J");
  EXPECT_EQ(Settings::GetString("Key.Jump"), "J");

  // J is taken by Jump: Crush gets it and Jump takes Crush's C.
  Click("KeysPage/KeyCrush");
  Frames(1);
  Tap(Key::J);
  EXPECT_EQ(KeyBindings::KeyOf(KeyAction::Crush), Key::J);
  EXPECT_EQ(KeyBindings::KeyOf(KeyAction::Jump), Key::C);
  EXPECT_EQ(Shown("Jump"), "C");

  // The window's keys keep their meaning; Escape gives up and leaves the page open.
  Click("KeysPage/KeyEat");
  Frames(1);
  Tap(Key::F3);
  Tap(Key::F11);
  EXPECT_EQ(Shown("Eat"), "Press a key");
  Tap(Key::Escape);
  EXPECT_EQ(Shown("Eat"), "E");
  EXPECT_TRUE(IsOpen(MenuPageHandler::Instance->KeysPage));
  EXPECT_FALSE(Settings::HasKey("Key.Eat"));

  Click("KeysPage/Reset");
  EXPECT_EQ(Shown("Jump"), "Space");
  EXPECT_EQ(Shown("Crush"), "C");
  EXPECT_FALSE(Settings::HasKey("Key.Jump"));

  // Back leaves for the settings page it came from.
  Tap(Key::Escape);
  Seconds(1);
  EXPECT_FALSE(IsOpen(MenuPageHandler::Instance->KeysPage));
  EXPECT_TRUE(IsOpen(MenuPageHandler::Instance->SettingsPage));
}

// Hand-edited settings: a key that isn't one, a reserved key and a key already taken are passed
// over for the action's default, logged; the others hold.
TEST_F(KeyBindingsTest, StoredChoicesAreReadOnceAndBadOnesFallBackToTheDefault) {
  struct Case {
    const char* action;
    const char* stored;
    Key expected;
  };
  const Case cases[] = {{"Forward", "I", Key::I},
                        {"Back", "Banana", Key::S},
                        {"TurnLeft", "Escape", Key::A},
                        {"TurnRight", "I", Key::D},
                        {"Camera", "Num5", Key::Num5}};
  Start();
  for (const Case& c : cases)
    Settings::SetString(std::string("Key.") + c.action, c.stored);
  Start();  // a new run reads the stored choices
  for (int i = 0; i < int(KeyAction::Count); ++i) {
    const auto action = KeyAction(i);
    const std::string name(KeyBindings::ActionName(action));
    Key expected = KeyBindings::DefaultKey(action);
    for (const Case& c : cases)
      if (name == c.action) expected = c.expected;
    EXPECT_EQ(KeyBindings::KeyOf(action), expected) << name;
  }
}

TEST_F(KeyBindingsTest, ALevelObeysTheStoredKeys) {
  Start();
  Settings::SetString("Key.Forward", "I");
  Settings::SetString("Key.Run", "R");
  Play(4);
  StartRun();
  Seconds(0.5);
  Input::SetKey(Key::W, true);  // no longer the forward key
  Frames(2);
  EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0);
  Input::SetKey(Key::W, false);
  Input::SetKey(Key::I, true);
  Input::SetKey(Key::R, true);
  Frames(2);
  EXPECT_GT(VirtualInput::GetAxis("Vertical"), 0);
  EXPECT_TRUE(PlayerController::Instance->IsRunning);
  Input::SetKey(Key::I, false);
  Input::SetKey(Key::R, false);
}

}  // namespace
}  // namespace Stompvale
