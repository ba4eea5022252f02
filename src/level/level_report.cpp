/*
 * Lets a script drive a level and read its state as JSON. LevelScriptActions supplies the "kill"
 * step, a check and a run function that share KindFromName, and the run function feeds
 * TargetManager. The three reports only read: they go through the scenes and the level's
 * singletons, and stand in null, an empty list or a missing key for whatever is absent. Ordered
 * JSON keeps the keys in the order they are added here.
 */
#include "level/level_report.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dinosaur/player_controller.h"
#include "level/game_manager_handler.h"
#include "level/level_manager_handler.h"
#include "level/level_time_manager.h"
#include "level/mission_panal.h"
#include "level/target_manager.h"
#include "level/ui_handler.h"
#include "menus/page_animation.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace Stompvale {

namespace {
using Json = nlohmann::ordered_json;
using Kind = LevelManagerHandler::TargetTypes;

constexpr int kMostKillsPerStep = 1000;

// Compares against TargetTypeName for each value from 0 to 8, so scripts and reports share one
// spelling. The match is exact, including case, and an unknown name gives an empty optional.
std::optional<Kind> KindFromName(const std::string& name) {
  for (int k = 0; k < LevelManagerHandler::kTargetTypeCount; ++k) {
    if (name == LevelManagerHandler::TargetTypeName(Kind(k))) return Kind(k);
  }
  return std::nullopt;
}

// Null covers both a missing label and a hidden one; a shown label with no text gives an empty
// string instead.
Json TextOf(const Text* label) {
  return label && Ui::IsShown(*label) ? Json(label->text) : Json(nullptr);
}
}  // namespace

ScriptActions LevelScriptActions() {
  ScriptActions actions;
  actions["kill"] = {
      [](const nlohmann::json& s) {
        const auto& v = s["kill"];
        // The type test must come first, since get<std::string>() throws on a non-string.
        // SurvivalTask is refused by name because KindFromName does recognise it.
        if (!v.is_string() || !KindFromName(v.get<std::string>()) ||
            v.get<std::string>() == "SurvivalTask") {
          return std::string(
              "\"kill\" must name a kind: Humans, Vehicles, Armys, Tanks, Jeeps, Drone, "
              "Helicopter or Kong");
        }
        const auto count = s.find("count");
        // The integer test comes before the range, so 2.5 and "3" are refused outright; 1 and 1000
        // both pass.
        if (count != s.end() &&
            (!count->is_number_integer() || *count < 1 || *count > kMostKillsPerStep)) {
          return std::string("\"count\" must be a whole number from 1 to 1000");
        }
        // An empty string means the step is valid; other returns are the message to show.
        return std::string();
      },
      [](Engine&, const nlohmann::json& s) {
        // Dereferenced without a test, so this relies on the check above having accepted the step
        // first.
        const Kind kind = *KindFromName(s["kill"].get<std::string>());
        const int count = s.value("count", 1);
        if (!TargetManager::Instance) {
          Log::Warn("Script: no level is running to report a kill to");
          return;
        }
        // One report per kill, so a count of 3 goes through DeathObject three times, just as three
        // separate victims would.
        for (int i = 0; i < count; ++i)
          TargetManager::Instance->DeathObject(kind);
      },
      {"count"}};
  return actions;
}

namespace {
// The clickable buttons under `root` that no earlier entry has listed, by object path.
Json ClickableButtons(const GameObject& root, std::set<const GameObject*>& listed) {
  std::vector<Button*> buttons;
  root.GetComponentsInChildren(buttons);
  Json paths = Json::array();
  for (const Button* button : buttons) {
    // The set is shared between calls and insert tells whether the button is new. A button that
    // isn't clickable is not recorded, and one already listed under a page is dropped from its
    // canvas.
    if (button->IsClickable() && listed.insert(&button->Owner()).second)
      paths.push_back(button->Owner().Path());
  }
  return paths;
}

// A canvas inside another is a part of the outer one.
bool IsOutermost(const Canvas& canvas) {
  const GameObject* above = canvas.Owner().Parent();
  // The search starts at the parent, so a canvas can't find itself; one on a root object has no
  // parent and counts as outermost.
  return !above || !above->GetComponentInParent<Canvas>();
}
}  // namespace

Json PagesReport() {
  Json pages = Json::array();
  Engine* engine = Engine::Current();
  if (!engine) return pages;
  std::vector<PageAnimation*> found;
  std::vector<Canvas*> canvases;
  // Both scenes are searched, so pages and canvases that live in the persistent scene are reported
  // beside those of the active one.
  for (const Scene* scene : {&engine->PersistentScene(), &engine->ActiveScene()}) {
    for (const auto& root : scene->Roots()) {
      root->GetComponentsInChildren(found, true);
      root->GetComponentsInChildren(canvases);
    }
  }
  // The open pages first, so a page's buttons are listed under it rather than its canvas.
  std::set<const GameObject*> listed;
  for (const PageAnimation* page : found) {
    if (page->IsActive) {
      // An open page is listed even with no clickable buttons, which shows that it is open; a
      // canvas below is left out when it has none to add.
      pages.push_back(
          {{"page", page->Owner().Path()}, {"buttons", ClickableButtons(page->Owner(), listed)}});
    }
  }
  // Then whatever else can be tapped (the HUD's buttons, the menu's), by its canvas.
  for (const Canvas* canvas : canvases) {
    if (!Ui::IsShown(*canvas) || !IsOutermost(*canvas)) continue;
    Json buttons = ClickableButtons(canvas->Owner(), listed);
    if (!buttons.empty()) pages.push_back({{"page", canvas->Owner().Path()}, {"buttons", buttons}});
  }
  return pages;
}

Json HudReport() {
  UIHandler* switcher = UIHandler::Instance;
  // No page switcher means no HUD to describe, so the whole section becomes null.
  if (!switcher) return nullptr;
  Json hud;
  hud["shown"] = switcher->GameplayCanvas && Ui::IsShown(*switcher->GameplayCanvas);
  const LevelTimeManager* clock = LevelTimeManager::Instance;
  hud["clock"] = TextOf(clock ? clock->TimerText.Get() : nullptr);
  hud["surviveClock"] = TextOf(clock ? clock->SurviveTimer.Get() : nullptr);
  Json missions = Json::object();
  if (const MissionPanal* panel = MissionPanal::Instance) {
    // The index into MissionTexts doubles as the TargetTypes value: entry 3 is reported as Tanks,
    // so the panel's texts must keep the enum's order. Hidden entries are omitted, not given as
    // null.
    for (std::size_t k = 0; k < panel->MissionTexts.size(); ++k) {
      const Text* text = panel->MissionTexts[k].Get();
      if (text && Ui::IsShown(*text))
        missions[LevelManagerHandler::TargetTypeName(Kind(k))] = text->text;
    }
    hud["survive"] = TextOf(panel->SurviveText.Get());
  }
  // Added outside the panel's block, so the key exists even without a panel, as an empty object;
  // "survive" is then missing.
  hud["missions"] = missions;
  const TargetManager* tracker = TargetManager::Instance;
  hud["scorePopup"] = TextOf(tracker ? tracker->ScoreTextIngame.Get() : nullptr);
  return hud;
}

Json LevelReport() {
  const TargetManager* tracker = TargetManager::Instance;
  const GameManagerHandler* run = GameManagerHandler::Instance;
  // Either one is enough for a report. Without the tracker "targets" is an empty array and its two
  // flags are missing; without the run, its flags and the dinosaur's health are.
  if (!tracker && !run) return nullptr;
  Json level;
  Json targets = Json::array();
  if (tracker) {
    for (const TargetDetails& t : tracker->allTargets) {
      targets.push_back({{"kind", LevelManagerHandler::TargetTypeName(t.targetType)},
                         {"collectedCount", t.collectedCount},
                         {"targetCount", t.targetCount},
                         {"activeCount", t.activeCount},
                         {"maxActiveCount", t.maxActiveCount}});
    }
    level["isLevelFinished"] = tracker->isLevelFinished;
    level["IsSurviveTask"] = tracker->IsSurviveTask;
  }
  level["targets"] = targets;
  if (const LevelTimeManager* clock = LevelTimeManager::Instance) {
    level["TargetTime"] = clock->TargetTime;
    level["StartTimer"] = clock->StartTimer;
  }
  if (run) {
    level["isGameStarted"] = run->isGameStarted;
    level["pauseGame"] = run->pauseGame;
    if (const PlayerController* player = run->CurrentPlayer.Get()) {
      level["Health"] = player->Health;
      level["isDead"] = player->isDead;
    }
  }
  // Read from the engine's clock and not from the level, so it is present in every report that
  // isn't null.
  level["timeScale"] = Time::Scale();
  return level;
}

}  // namespace Stompvale
