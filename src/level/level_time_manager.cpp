#include "level/level_time_manager.h"

#include <fmt/format.h>
#include <cmath>

#include "dinosaur/player_controller.h"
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
  // Once per run: a second tap on Start, during the mission page's slide or after the run has
  // ended, must not set the clock going again.
  if (started_) return;
  started_ = true;
  if (TargetManager::Instance && TargetManager::Instance->IsSurviveTask) {
    surviveTask = true;
  } else if (TimerObject) {
    TimerObject->SetActive(true);
    Tweens::MoveLocalXFrom(*TimerObject, -200, 0.5f).SetEase(Ease::BackOut);
  }
  StartTimer = true;
  if (GameManagerHandler::Instance) GameManagerHandler::Instance->RunStarted();
}

void LevelTimeManager::OnFrame() {
  if (!StartTimer) return;
  // The dinosaur's death decides the run: the time can't run out while its page is on the way.
  const GameManagerHandler* run = GameManagerHandler::Instance;
  if (run && run->CurrentPlayer && run->CurrentPlayer->isDead) return;
  TargetTime -= Time::Delta();
  if (TargetTime <= 0) {
    StartTimer = false;
    GameManagerHandler* manager = GameManagerHandler::Instance;
    GlobalVaribales* profile = GlobalVaribales::Instance;
    const bool online = PluginManager::Online();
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
