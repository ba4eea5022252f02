// The menu the level pages lead back to: a level and a dinosaur from those the save has opened,
// and a play button. It stands in for the full menus (level map, shop, bonuses) that come later,
// so that every way out of a level goes somewhere a player can go on from.

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/data.h"
#include "content/level_launch.h"
#include "content/scenes.h"
#include "content/ui_kit.h"
#include "profile/global_varibales.h"

namespace Stompvale {
namespace {
using namespace UiKit;

std::vector<std::string> DinosaurNames() {
  const auto data = nlohmann::json::parse(ContentData("dinosaurs.json"));
  std::vector<std::string> names;
  for (const auto& dino : data.at("dinosaurs"))
    names.push_back(dino.at("name").get<std::string>());
  return names;
}

class QuickPlayMenu : public Component {
 public:
  Ref<Text> LevelText, DinoText, CashText;

  void OnStart() override {
    GlobalVaribales* profile = GlobalVaribales::Instance;
    level_ = FurthestLevel();
    dino_ = profile ? profile->LastSelectedDino() : 1;
    if (!Owned(dino_)) dino_ = 1;
    Show();
  }

  void StepLevel(int by) {
    level_ = std::clamp(level_ + by, 1, FurthestLevel());
    Show();
  }

  // The next dinosaur the player owns, round the shop.
  void StepDino(int by) {
    for (int tries = 0; tries < 9; ++tries) {
      dino_ = (dino_ - 1 + by + 9) % 9 + 1;
      if (Owned(dino_)) break;
    }
    Show();
  }

  void Play() {
    GlobalVaribales* profile = GlobalVaribales::Instance;
    if (!profile) return;
    profile->SetLastSelectedDino(dino_);
    profile->OpenLevelSelection = false;
    OpenLevel(level_, dino_);
  }

 private:
  static bool Owned(int dino) {
    return GlobalVaribales::Instance && GlobalVaribales::Instance->IsDinoOwned(dino);
  }

  void Show() {
    static const std::vector<std::string> names = DinosaurNames();
    if (LevelText) LevelText->text = "Level " + std::to_string(level_);
    if (DinoText)
      DinoText->text = std::size_t(dino_ - 1) < names.size() ? names[std::size_t(dino_ - 1)] : "";
    if (CashText && GlobalVaribales::Instance)
      CashText->text = std::to_string(GlobalVaribales::Instance->GetCoins());
  }

  int level_ = 1;
  int dino_ = 1;
};

// A row of the menu: its value between a back and a forward arrow.
Text& Chooser(Transform& parent, QuickPlayMenu& menu, const std::string& name, float y,
              void (QuickPlayMenu::*step)(int)) {
  GameObject& row = Panel(parent, name, {0, y}, {520, 80}, kPanelLight);
  MakeButton(row.Tf(), "Back", "<", {-220, 0}, {70, 70}, kAccent, menu,
             [&menu, step] { (menu.*step)(-1); });
  MakeButton(row.Tf(), "Forward", ">", {220, 0}, {70, 70}, kAccent, menu,
             [&menu, step] { (menu.*step)(1); });
  return Label(row.Tf(), "Value", "", Vector2::zero, {340, 70}, 36);
}

}  // namespace

void BuildMenuScene(Scene&) {
  GameObject& canvas = MakeCanvas("MenuCanvas", 0);
  Transform& root = canvas.Tf();
  Panel(root, "Background", Vector2::zero, {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
        Color::Hex(0x16202c));
  QuickPlayMenu& menu = canvas.AddComponent<QuickPlayMenu>();
  Label(root, "Title", "STOMPVALE", {0, 230}, {900, 120}, 96, kAccent);
  GameObject& cash = Panel(root, "CashPanal", {470, 310}, {260, 60}, kPanel);
  Panel(cash.Tf(), "Coin", {-95, 0}, {40, 40}, kAccent, "coin");
  menu.CashText = Label(cash.Tf(), "Cash", "", {30, 0}, {170, 50}, 32, kAccent);
  menu.LevelText = Chooser(root, menu, "Level", 60, &QuickPlayMenu::StepLevel);
  menu.DinoText = Chooser(root, menu, "Dinosaur", -50, &QuickPlayMenu::StepDino);
  MakeButton(root, "Play", "Play", {0, -190}, {300, 100}, kGo, menu, [&menu] { menu.Play(); });
}

}  // namespace Stompvale
