/*
 * Counts TargetTime down each frame while StartTimer is set and ends the run at zero.
 * StartGameTimer must follow the adding of the level's targets, because it takes the survival mode
 * from the tracker at that moment. Clearing StartTimer stops the clock, as the tracker does on a
 * win.
 */
#include "level/level_time_manager.h"

#include <fmt/format.h>
#include <cmath>

#include "level/game_manager_handler.h"
#include "level/target_manager.h"
#include "level/widgets.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "profile/global_varibales.h"
#include "services/plugin_manager.h"

namespace Stompvale {

void LevelTimeManager::OnCreate() {
  Instance = this;
  SetShown(TimerObject, false);
}

void LevelTimeManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void LevelTimeManager::StartGameTimer() {
  if (TargetManager::Instance && TargetManager::Instance->IsSurviveTask) {
    surviveTask = true;
  } else if (TimerObject) {
    TimerObject->SetActive(true);
    Tweens::MoveLocalXFrom(*TimerObject, -200, 0.5f).SetEase(Ease::BackOut);
  }
  StartTimer = true;
  if (GameManagerHandler::Instance) GameManagerHandler::Instance->isGameStarted = true;
}

void LevelTimeManager::OnFrame() {
  if (!StartTimer) return;
  TargetTime -= Time::Delta();
  if (TargetTime <= 0) {
    // Cleared before the outcome is shown, so running out is handled once until the clock is
    // started again.
    StartTimer = false;
    GameManagerHandler* manager = GameManagerHandler::Instance;
    GlobalVaribales* profile = GlobalVaribales::Instance;
    const bool online = PluginManager::Online();
    // A survival run is won by lasting. Otherwise the revive page is offered when online, and
    // ResumeShowdOnce makes the next expiry a failure.
    if (surviveTask) {
      if (manager) manager->ShowLevelComplete();
    } else if (!online || (profile && profile->ResumeShowdOnce)) {
      if (manager) manager->ShowLevelFail();
    } else {
      if (profile) profile->ResumeShowdOnce = true;
      if (manager) manager->ShowResumePage();
    }
    return;
  }
  // "2:05" with 125.x seconds left: whole seconds only, so the display never runs ahead.
  minutes = int(std::floor(TargetTime / 60));
  seconds = int(std::floor(TargetTime - float(minutes) * 60));
  SetText(surviveTask ? SurviveTimer : TimerText, fmt::format("{}:{:02}", minutes, seconds));
}

}  // namespace Stompvale
