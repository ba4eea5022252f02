/*
 * Builds the JSON report of what the menus show. A live dinosaur selection is reported first;
 * otherwise the menu handler supplies the open page and the first level shown, and with neither
 * the result is null. It reads the handlers' state and changes nothing in them.
 */
#include "menus/menu_report.h"

#include <string>
#include <vector>

#include "content/dinosaurs.h"
#include "menus/dino_selection_handler.h"
#include "menus/language_handler.h"
#include "menus/menu_page_handler.h"
#include "profile/global_varibales.h"

namespace Stompvale {

namespace {
constexpr int kTutorialLevels = 2;

bool Open(const Ref<PageAnimation>& page) {
  return page && page->IsActive;
}

// The cards are built on the first call and kept, so later reports reuse them.
const std::vector<DinosaurCard>& Cards() {
  static const std::vector<DinosaurCard> cards = DinosaurCards();
  return cards;
}

const char* StandingName(DinoSelectionHandler::Standing standing) {
  switch (standing) {
    case DinoSelectionHandler::Standing::Locked:
      return "locked";
    case DinoSelectionHandler::Standing::Owned:
      return "owned";
    case DinoSelectionHandler::Standing::Bought:
      return "bought";
    case DinoSelectionHandler::Standing::Selected:
      return "selected";
  }
  return "";
}

// The page a player sees on top: a popup page over the main menu, or the main menu itself.
const char* OpenPage(const MenuPageHandler& menu) {
  // The strip is tested after the other pages, so one opened together with it is the one named.
  if (Open(menu.ShopPage)) return "ShopPage";
  if (Open(menu.SettingsPage)) return "SettingsPage";
  if (Open(menu.KeysPage)) return "KeysPage";
  if (Open(menu.LoginPage)) return "LoginPage";
  if (Open(menu.LevelSelection)) return "LevelSelectionPage";
  return "MainMenu";
}
}  // namespace

nlohmann::ordered_json MenuReport() {
  const std::string language =
      LanguageHandler::LanguageName(LanguageHandler::currentLanguageIndex());
  if (const DinoSelectionHandler* selection = DinoSelectionHandler::Instance) {
    const std::vector<DinosaurCard>& cards = Cards();
    // Dinosaur numbers start at 1. A number of 0 wraps to a huge index, fails both size tests
    // below and reports an empty name and price 0.
    const std::size_t shown = std::size_t(selection->SelectedDinoNumber - 1);
    return {
        {"page", "DinoSelection"},
        {"dinosaur", shown < cards.size() ? cards[shown].name : std::string()},
        {"number", selection->SelectedDinoNumber},
        {"price", GlobalVaribales::Instance && shown < GlobalVaribales::Instance->DinoPrices.size()
                      ? GlobalVaribales::Instance->DinoPrices[shown]
                      : 0},
        {"standing", StandingName(selection->ShownStanding())},
        {"language", language}};
  }
  const MenuPageHandler* menu = MenuPageHandler::Instance;
  if (!menu) return nullptr;
  // Button k, the k-th child of the strip, stands for level k + 2.
  const int first = menu->LevelStrip ? menu->LevelStrip->FirstShownChild() : -1;
  nlohmann::ordered_json level;
  // The child index starts at 0, so child 0 gives 0 + 1 + 2 = level 3. With no strip or no child
  // shown, the level stays null in the report.
  if (first >= 0) level = first + 1 + kTutorialLevels;
  return {{"page", OpenPage(*menu)}, {"firstShownLevel", level}, {"language", language}};
}

}  // namespace Stompvale
