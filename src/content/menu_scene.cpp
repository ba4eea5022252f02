// The menu the level pages lead back to: a level and a dinosaur from those the save has opened,
// a warning when that dinosaur cannot harm some of the level's targets, and a play button. It
// stands in for the full menus (level map, shop, bonuses) that come later, so that every way out
// of a level goes somewhere a player can go on from.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/data.h"
#include "content/level_launch.h"
#include "content/scenes.h"
#include "content/ui_kit.h"
#include "level/harm_rules.h"
#include "profile/global_varibales.h"

namespace Stompvale {
namespace {
using namespace UiKit;

using Kind = LevelManagerHandler::TargetTypes;

struct DinoChoice {
  std::string name;
  HarmAbilities abilities;
};

std::vector<DinoChoice> Dinosaurs() {
  const auto data = nlohmann::json::parse(ContentData("dinosaurs.json"));
  std::vector<DinoChoice> dinos;
  for (const auto& dino : data.at("dinosaurs")) {
    HarmAbilities can;
    can.gun = dino.value("gun", false);
    can.eatArmy = dino.value("eatArmy", false);
    can.crushJeep = dino.value("crushJeep", false);
    can.shootJeep = dino.value("shootJeep", false);
    can.shootTank = dino.value("shootTank", false);
    can.shootDrone = dino.value("shootDrone", false);
    can.shootHelicopter = dino.value("shootHelicopter", false);
    dinos.push_back({dino.at("name").get<std::string>(), can});
  }
  return dinos;
}

// The kinds of kill a level's missions ask for, read from its theme's catalogue: the level's place
// in the theme's list is its entry there, as in the level scene.
std::vector<Kind> LevelTargets(const GlobalVaribales& profile, int level) {
  const std::pair<const std::vector<int>*, const char*> themes[] = {
      {&profile.EgyptSceneLevels, "egypt_levels.json"},
      {&profile.CitySceneLevels, "city_levels.json"},
      {&profile.SeaSceneLevels, "sea_levels.json"}};
  static constexpr std::pair<const char*, Kind> kCounts[] = {
      {"humans", LevelManagerHandler::Humans},
      {"vehicles", LevelManagerHandler::Vehicles},
      {"armys", LevelManagerHandler::Armys},
      {"tanks", LevelManagerHandler::Tanks},
      {"jeeps", LevelManagerHandler::Jeeps},
      {"drones", LevelManagerHandler::Drone},
      {"helicopters", LevelManagerHandler::Helicopter},
      {"kongs", LevelManagerHandler::Kong}};
  std::vector<Kind> kinds;
  for (const auto& [levels, file] : themes) {
    const auto at = std::find(levels->begin(), levels->end(), level);
    if (at == levels->end()) continue;
    const auto entries = nlohmann::json::parse(ContentData(file)).at("levels");
    const auto index = std::size_t(at - levels->begin());
    if (index >= entries.size()) return kinds;
    for (const auto& [key, kind] : kCounts)
      if (entries[index].value(key, 0) > 0) kinds.push_back(kind);
    return kinds;
  }
  return kinds;
}

class QuickPlayMenu : public Component {
 public:
  Ref<Text> LevelText, DinoText, CashText;
  Ref<Text> CannotHarmText;  // the chosen level's targets the chosen dinosaur cannot harm

  void OnStart() override {
    GlobalVaribales* profile = GlobalVaribales::Instance;
    dinos_ = Dinosaurs();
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
    const DinoChoice* dino =
        std::size_t(dino_ - 1) < dinos_.size() ? &dinos_[std::size_t(dino_ - 1)] : nullptr;
    if (LevelText) LevelText->text = "Level " + std::to_string(level_);
    if (DinoText) DinoText->text = dino ? dino->name : "";
    if (CashText && GlobalVaribales::Instance)
      CashText->text = std::to_string(GlobalVaribales::Instance->GetCoins());
    ShowCannotHarm(dino);
  }

  void ShowCannotHarm(const DinoChoice* dino) {
    if (!CannotHarmText) return;
    const GlobalVaribales* profile = GlobalVaribales::Instance;
    const std::string line =
        dino && profile ? CannotHarmLine(dino->abilities, LevelTargets(*profile, level_)) : "";
    CannotHarmText->text = line;
    CannotHarmText->Owner().SetActive(!line.empty());
  }

  int level_ = 1;
  int dino_ = 1;
  std::vector<DinoChoice> dinos_;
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
  menu.CannotHarmText = Label(root, "CannotHarm", "", {0, -115}, {900, 36}, 26, kStop);
  MakeButton(root, "Play", "Play", {0, -190}, {300, 100}, kGo, menu, [&menu] { menu.Play(); });
}

}  // namespace Stompvale
