/*
 * Builds a fresh snapshot of the frame from the JSON reports of the level, dinosaur, streets,
 * enemies and menus, and from a few live scene objects. Each reader fills its own part of one
 * Sight and leaves the defaults in place when its source has nothing to give, so a menu scene and
 * a level go through the same path. The readers share nothing but that Sight, yet their order
 * counts: what the dinosaur can harm decides which mission kinds are wanted.
 */
#include "bot/sight.h"

#include <nlohmann/json.hpp>

#include "content/population_report.h"
#include "dinosaur/dinosaur_report.h"
#include "dinosaur/player_controller.h"
#include "hostiles/hostiles_report.h"
#include "level/game_manager_handler.h"
#include "level/harm_rules.h"
#include "level/level_report.h"
#include "menus/menu_page_handler.h"
#include "menus/menu_report.h"
#include "platform/joystick.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "profile/global_varibales.h"

namespace Stompvale::Bot {
namespace {

using Json = nlohmann::ordered_json;

Spot SpotOf(const Json& thing) {
  return {thing["x"].get<double>(), thing["z"].get<double>()};
}

// The HUD's canvas and the menus' are always there: a page is anything else that is open.
bool IsPage(const std::string& name) {
  return name != "Canvas" && name != "MenuCanvas" && name != "SelectionCanvas";
}

// Buttons are gathered from the HUD and menu canvases too, since the bot taps those as well; the
// page name skips them. With several pages open, the last one reported gives the name.
void ReadPages(Sight& sight) {
  for (const auto& entry : PagesReport()) {
    for (const auto& button : entry["buttons"])
      sight.buttons.insert(button.get<std::string>());
    const std::string name = entry["page"].get<std::string>();
    if (IsPage(name)) sight.page = name;
  }
}

// What the mission page tells a player this dinosaur can harm, kind by kind.
void ReadHarm(Sight& sight) {
  const PlayerController* dino = PlayerController::Instance;
  // With no dinosaur in the scene harmable stays empty, and so does wanted, which is filtered by
  // it.
  if (!dino) return;
  const HarmAbilities abilities = AbilitiesOf(*dino);
  for (int k = 0; k < LevelManagerHandler::kTargetTypeCount; ++k) {
    const auto kind = LevelManagerHandler::TargetTypes(k);
    if (CanHarm(abilities, kind)) sight.harmable.insert(LevelManagerHandler::TargetTypeName(kind));
  }
}

void ReadMission(Sight& sight) {
  const Json level = LevelReport();
  if (!level.is_object()) return;
  sight.won = level.value("isLevelFinished", false);
  sight.survival = level.value("IsSurviveTask", false);
  sight.inLevel = level.value("isGameStarted", false);
  for (const auto& target : level["targets"]) {
    const std::string kind = target["kind"].get<std::string>();
    // A kind at 3 of 5 is still wanted, at 5 of 5 no longer; one this dinosaur can't harm is left
    // out however many are missing.
    if (target["collectedCount"] < target["targetCount"] && sight.harmable.contains(kind))
      sight.wanted.insert(kind);
  }
}

void ReadDinosaur(Sight& sight) {
  const Json dino = DinosaurReport();
  if (!dino.is_object()) return;
  DinosaurView view;
  // The position is x, height, z: index 1 is passed over because a Spot lies on the ground plane.
  view.at = {dino["position"][0].get<double>(), dino["position"][2].get<double>()};
  view.heading = dino["heading"].get<double>();
  view.health = dino["Health"].get<double>();
  // The floor of 1 keeps the pilot's low-health test meaningful: 0 of 0 would compare 0 < 0 and
  // pass for healthy, while 0 of 1 gives 0 < 0.35.
  view.fullHealth = std::max(1.0, dino["defaultHealth"].get<double>());
  // Comparing with true, here and below, makes a null read as false, where get<bool>() would
  // throw.
  view.dead = dino["isDead"] == true;
  view.acting =
      dino["DinoEating"] == true || dino["DinoCrashing"] == true || dino["DinoThrowing"] == true;
  view.withGun = dino["WithGun"] == true;
  if (dino["inReach"].is_string()) view.inReach = dino["inReach"].get<std::string>();
  // Without sights the crosshair stays empty, which the pilot's aim treats as pointing past the
  // enemy.
  if (const Json& sights = dino["sights"]; sights.is_object()) {
    view.crosshair = Spot{sights["point"][0].get<double>(), sights["point"][2].get<double>()};
    view.crosshairHeight = sights["point"][1].get<double>();
    if (sights["on"].is_string()) view.crosshairOn = sights["on"].get<std::string>();
  }
  sight.dino = view;
}

void ReadStreets(Sight& sight) {
  const Json around = PopulationReport();
  if (!around.is_object()) return;
  for (const auto& person : around["pedestrians"]) {
    if (person["isDead"] != true)
      sight.people.push_back({SpotOf(person), person["police"] == true});
  }
  for (const auto& car : around["cars"])
    sight.cars.push_back(SpotOf(car));
}

void ReadEnemies(Sight& sight) {
  const Json hostiles = HostilesReport();
  if (!hostiles.is_object()) return;
  for (const auto& enemy : hostiles["enemies"]) {
    // The dead and the blasted are dropped here, so the pilot neither hunts them nor flees from
    // them.
    if (!enemy["kind"].is_string() || enemy.value("dead", false) || enemy.value("blasted", false))
      continue;
    sight.enemies.push_back({enemy["kind"].get<std::string>(), SpotOf(enemy),
                             enemy.value("firing", false), enemy.value("y", 0.0)});
  }
  // The ape is reported apart from the other enemies. Its rush stands in for firing, so the pilot
  // keeps away from it when low on health; its height stays 0, so it never counts as a flyer.
  if (const Json& ape = hostiles["Kong"]; ape.is_object() && ape["dead"] != true)
    sight.enemies.push_back({"Kong", SpotOf(ape), ape.value("rushing", false)});
}

// The strip's button k stands for level k + 2 and shows a padlock while that level is shut.
int FurthestOpenLevel() {
  const MenuPageHandler* menu = MenuPageHandler::Instance;
  if (!menu) return 0;
  int furthest = 0;
  for (std::size_t k = 0; k < menu->Levels.size(); ++k) {
    const Image* look = menu->Levels[k].Get();
    if (look && look->sprite == menu->Unlocked) furthest = int(k) + 3;
  }
  return furthest;
}

void ReadMenu(Sight& sight) {
  const Json menu = MenuReport();
  if (!menu.is_object()) return;
  MenuView view;
  view.page = menu["page"].get<std::string>();
  // A missing or null level reads as null here and leaves 0.
  if (menu.value("firstShownLevel", Json()).is_number())
    view.firstShownLevel = menu["firstShownLevel"].get<int>();
  view.furthestOpenLevel = FurthestOpenLevel();
  view.number = menu.value("number", 0);
  view.price = menu.value("price", 0);
  view.standing = menu.value("standing", std::string());
  sight.menu = view;
}

// A stick the HUD hides can't be pushed: a thumb on it walks nowhere.
bool StickShown() {
  const GameManagerHandler* run = GameManagerHandler::Instance;
  const GameObject* stick = run ? run->JoyStick.Get() : nullptr;
  const Joystick* joystick = stick ? stick->GetComponent<Joystick>() : nullptr;
  // Any missing link, from the game manager to the joystick component, counts as hidden; the pilot
  // then pushes 0 and lets go of the run key.
  return joystick && Ui::IsShown(*joystick);
}

}  // namespace

Sight Look(Engine& engine) {
  Sight sight;
  sight.scene = engine.ActiveScene().Name();
  ReadPages(sight);
  // Must come before ReadMission, which looks each target up in harmable: the other way round
  // nothing would be wanted.
  ReadHarm(sight);
  ReadMission(sight);
  ReadDinosaur(sight);
  ReadStreets(sight);
  ReadEnemies(sight);
  ReadMenu(sight);
  sight.stickShown = StickShown();
  if (GlobalVaribales::Instance) sight.cash = GlobalVaribales::Instance->GetCoins();
  sight.tutorial = GlobalVaribales::TutorialRunning();
  return sight;
}

}  // namespace Stompvale::Bot
