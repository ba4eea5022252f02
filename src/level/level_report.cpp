/*
 * Lets a script report kills and reads the running level out as JSON. A kill step is checked first
 * and then sent to TargetManager::DeathObject, so score, missions and completion follow as they do
 * in play. The reports read live objects and change nothing; what is absent or hidden comes out as
 * null, as an empty list or as a left-out key. The ordered JSON type keeps keys in the order they
 * are set.
 */
#include "level/level_report.h"

#include <optional>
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

// The inverse of TargetTypeName. Names are compared exactly, so "tanks" matches nothing and gives
// nullopt.
std::optional<Kind> KindFromName(const std::string& name) {
  for (int k = 0; k < LevelManagerHandler::kTargetTypeCount; ++k) {
    if (name == LevelManagerHandler::TargetTypeName(Kind(k))) return Kind(k);
  }
  return std::nullopt;
}

// Null stands for a missing or hidden label, which keeps it apart from a visible label whose text
// is empty.
Json TextOf(const Text* label) {
  return label && Ui::IsShown(*label) ? Json(label->text) : Json(nullptr);
}
}  // namespace

ScriptActions LevelScriptActions() {
  ScriptActions actions;
  actions["kill"] = {
      [](const nlohmann::json& s) {
        const auto& v = s["kill"];
        // The string test must come first, since get<std::string>() throws on other JSON types.
        // SurvivalTask is a known name but is refused, being won by the clock and not by kills.
        if (!v.is_string() || !KindFromName(v.get<std::string>()) ||
            v.get<std::string>() == "SurvivalTask") {
          return std::string(
              "\"kill\" must name a kind: Humans, Vehicles, Armys, Tanks, Jeeps, Drone, "
              "Helicopter or Kong");
        }
        const auto count = s.find("count");
        // A missing count is accepted and later read as 1. The integer test also turns away 2.0,
        // which the JSON library holds as a float.
        if (count != s.end() &&
            (!count->is_number_integer() || *count < 1 || *count > kMostKillsPerStep)) {
          return std::string("\"count\" must be a whole number from 1 to 1000");
        }
        return std::string();
      },
      [](Engine&, const nlohmann::json& s) {
        // Dereferencing without a test relies on the check above having passed for this step.
        const Kind kind = *KindFromName(s["kill"].get<std::string>());
        const int count = s.value("count", 1);
        if (!TargetManager::Instance) {
          Log::Warn("Script: no level is running to report a kill to");
          return;
        }
        // Kills past the one that finishes the level change nothing, as DeathObject returns once
        // isLevelFinished is set.
        for (int i = 0; i < count; ++i)
          TargetManager::Instance->DeathObject(kind);
      }};
  return actions;
}

Json PagesReport() {
  Json pages = Json::array();
  Engine* engine = Engine::Current();
  if (!engine) return pages;
  std::vector<PageAnimation*> found;
  for (const auto& root : engine->ActiveScene().Roots())
    root->GetComponentsInChildren(found, true);
  for (PageAnimation* page : found) {
    if (!page->IsActive) continue;
    Json buttons = Json::array();
    for (const Ref<GameObject>& object : page->Buttons) {
      // Empty slots and objects without a button are skipped just like buttons that can't be
      // clicked.
      Button* button = object ? object->GetComponent<Button>() : nullptr;
      if (button && button->IsClickable()) buttons.push_back(object->Path());
    }
    pages.push_back({{"page", page->Owner().Path()}, {"buttons", buttons}});
  }
  return pages;
}

Json HudReport() {
  UIHandler* switcher = UIHandler::Instance;
  if (!switcher) return nullptr;
  Json hud;
  hud["shown"] = switcher->GameplayCanvas && Ui::IsShown(*switcher->GameplayCanvas);
  const LevelTimeManager* clock = LevelTimeManager::Instance;
  hud["clock"] = TextOf(clock ? clock->TimerText.Get() : nullptr);
  hud["surviveClock"] = TextOf(clock ? clock->SurviveTimer.Get() : nullptr);
  Json missions = Json::object();
  if (const MissionPanal* panel = MissionPanal::Instance) {
    for (std::size_t k = 0; k < panel->MissionTexts.size(); ++k) {
      const Text* text = panel->MissionTexts[k].Get();
      // The index is the target kind, so a shown entry at 3 is filed under "Tanks"; hidden entries
      // are left out and not set to null.
      if (text && Ui::IsShown(*text))
        missions[LevelManagerHandler::TargetTypeName(Kind(k))] = text->text;
    }
    hud["survive"] = TextOf(panel->SurviveText.Get());
  }
  hud["missions"] = missions;
  const TargetManager* tracker = TargetManager::Instance;
  hud["scorePopup"] = TextOf(tracker ? tracker->ScoreTextIngame.Get() : nullptr);
  return hud;
}

Json LevelReport() {
  const TargetManager* tracker = TargetManager::Instance;
  const GameManagerHandler* run = GameManagerHandler::Instance;
  // Either one is enough for a report. Values that come from the missing one are left out, except
  // that "targets" is then an empty array.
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
  level["timeScale"] = Time::Scale();
  return level;
}

}  // namespace Stompvale
