/*
 * Builds two pages and wires them to the menu's page handler. The handler is given the pages and
 * the texts and images that show current values, while the buttons call back into it. On the keys
 * page, capturing and resetting go to a KeyBindingPage on the page's own object, and closing goes
 * to the menu. The callbacks keep references to both, so these must live as long as the buttons.
 */
#include "content/settings_pages.h"

#include <string>

#include "content/ui_kit.h"
#include "menus/key_binding_page.h"
#include "menus/menu_page_handler.h"

namespace Stompvale {
namespace {
using namespace UiKit;

// A row of the settings page: its name, and a value between - and + buttons.
Text& StepRow(PageAnimation& page, MenuPageHandler& menu, const std::string& name,
              const std::string& captionKey, float y, void (MenuPageHandler::*step)(int)) {
  Label(page.BG->Tf(), name + "Label", TextKey(captionKey), {-150, y}, {240, 56}, 32).alignment =
      TextAlign::Left;
  // The member function to call is copied into the callback, so one row builder serves music,
  // effects and language. The two buttons differ in the sign they pass.
  AddPageButton(page, name + "Down", "-", {40, y}, kPanelLight, menu,
                [&menu, step] { (menu.*step)(-1); }, {64, 64});
  AddPageButton(page, name + "Up", "+", {220, y}, kPanelLight, menu,
                [&menu, step] { (menu.*step)(1); }, {64, 64});
  // Starts empty and is returned so that the caller can store it in the handler.
  return Label(page.BG->Tf(), name + "Value", "", {130, y}, {110, 56}, 32, kAccent);
}

void BuildSettings(MenuPageHandler& menu) {
  PageAnimation& page = MakePage("SettingsPage", {680, 680}, TextKey("menu.settings"), 11);
  menu.SettingsPage = page;
  Label(page.BG->Tf(), "SoundLabel", TextKey("menu.settings.sound"), {-150, 190}, {240, 60}, 32)
      .alignment = TextAlign::Left;
  Button& sound = AddPageButton(page, "Sound", "", {130, 190}, kPanelLight, menu,
                                [&menu] { menu.SoundButton(); }, {90, 90});
  // The icon is a panel inside the button, and the handler gets its Image, not the button's own
  // background.
  menu.SoundButtonImage =
      Panel(sound.Owner().Tf(), "Icon", Vector2::zero, {80, 80}, kText, "sound_on")
          .GetComponent<Image>();
  // The order matters to code that indexes this: off is at 0 and on at 1.
  menu.SoundButtonImages = {Sprite{"sound_off"}, Sprite{"sound_on"}};
  menu.MusicText =
      StepRow(page, menu, "Music", "menu.settings.music", 105, &MenuPageHandler::MusicVolume);
  menu.EffectsText =
      StepRow(page, menu, "Effects", "menu.settings.effects", 35, &MenuPageHandler::EffectsVolume);
  menu.LanguageText = StepRow(page, menu, "Language", "menu.settings.language", -35,
                              &MenuPageHandler::LanguageButton);
  Label(page.BG->Tf(), "FullScreenLabel", TextKey("menu.settings.full_screen"), {-150, -105},
        {240, 56}, 32)
      .alignment = TextAlign::Left;
  Button& full = AddPageButton(page, "FullScreen", "", {130, -105}, kPanelLight, menu,
                               [&menu] { menu.FullScreenButton(); }, {180, 64});
  // The caption is created empty along with the button, so it is looked up among the button's
  // children.
  menu.FullScreenText = full.Owner().GetComponentInChildren<Text>();
  AddPageButton(page, "Keys", TextKey("menu.settings.keys"), {0, -185}, kPanelLight, menu,
                [&menu] { menu.OpenKeysPage(); }, {300, 64});
  Button& back = AddPageButton(page, "Close", TextKey("menu.back"), {0, -265}, kStop, menu,
                               [&menu] { menu.CloseSettingsPage(); });
  // Going back here needs no decision, so the page is simply given its Close button. The keys page
  // sets a callback instead.
  page.Owner().AddComponent<FocusPage>().back = back;
}

// The actions in two columns, each a caption and a button showing its key.
void BuildKeys(MenuPageHandler& menu) {
  PageAnimation& page = MakePage("KeysPage", {1000, 680}, TextKey("keys.title"), 11);
  menu.KeysPage = page;
  KeyBindingPage& keys = page.Owner().AddComponent<KeyBindingPage>();
  struct Caption {
    KeyAction action;
    const char* key;
  };
  // The order decides the place on the page: the first six fill the left column, the other five
  // the right.
  const Caption captions[] = {{KeyAction::Forward, "keys.forward"},
                              {KeyAction::Back, "keys.back"},
                              {KeyAction::TurnLeft, "keys.turn_left"},
                              {KeyAction::TurnRight, "keys.turn_right"},
                              {KeyAction::Run, "keys.run"},
                              {KeyAction::Jump, "keys.jump"},
                              {KeyAction::Crush, "keys.crush"},
                              {KeyAction::Throw, "keys.throw"},
                              {KeyAction::Eat, "keys.eat"},
                              {KeyAction::Smash, "keys.smash"},
                              {KeyAction::Camera, "keys.camera"}};
  constexpr int kPerColumn = 6;
  for (int i = 0; i < int(std::size(captions)); ++i) {
    const Caption& row = captions[i];
    // Index 7, Throw, goes to the right column's second row: x is 240 and y is 190 - 70 = 120. Its
    // label is then centred at 120 and its button at 350.
    const float x = i < kPerColumn ? -250 : 240;
    const float y = 190 - 70 * float(i % kPerColumn);
    const std::string name(KeyBindings::ActionName(row.action));
    Label(page.BG->Tf(), name + "Label", TextKey(row.key), {x - 120, y}, {220, 56}, 30).alignment =
        TextAlign::Left;
    KeyBindingPage* target = &keys;
    // The callback runs long after this function has returned and its captions array is gone, so
    // it holds a copy of the action and the page's address.
    const KeyAction action = row.action;
    Button& button = AddPageButton(page, "Key" + name, "", {x + 110, y}, kPanelLight, keys,
                                   [target, action] { target->Capture(action); }, {210, 56});
    // Pairs the action with its button's caption, which lets the page find the text that belongs
    // to a key.
    keys.rows.push_back({action, button.Owner().GetComponentInChildren<Text>()});
  }
  AddPageButton(page, "Reset", TextKey("keys.reset"), {-150, -265}, kPanelLight, keys,
                [target = &keys] { target->ResetKeys(); });
  AddPageButton(page, "Close", TextKey("menu.back"), {150, -265}, kStop, menu,
                [&menu] { menu.CloseKeysPage(); });
  FocusPage& focus = page.Owner().AddComponent<FocusPage>();
  // Going back while a key is awaited gives that up; otherwise it leaves the page.
  focus.onBack = [&menu, target = &keys] {
    // Cancel reports whether a key was being awaited, so one press gives up the capture and a
    // second closes the page.
    if (!target->Cancel()) menu.CloseKeysPage();
  };
}

}  // namespace

void BuildSettingsPages(MenuPageHandler& menu) {
  BuildSettings(menu);
  BuildKeys(menu);
}

}  // namespace Stompvale
