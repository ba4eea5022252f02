#include "bot/level_watch.h"

#include <fmt/format.h>

#include "dinosaur/player_controller.h"
#include "level/level_manager_handler.h"
#include "level/level_time_manager.h"
#include "level/target_manager.h"
#include "level/ui_handler.h"
#include "platform/runtime.h"
#include "profile/global_varibales.h"

namespace Stompvale::Bot {

bool LevelWatch::Frame(Engine& engine) {
  const std::string& scene = engine.ActiveScene().Name();
  if (scene != scene_) {
    // The level's reward is in the cash by the time the player has left it.
    if (decided_ && !outcomes_.back().cashAfter && GlobalVaribales::Instance)
      outcomes_.back().cashAfter = GlobalVaribales::Instance->GetCoins();
    scene_ = scene;
    started_.reset();
    decided_ = dead_ = false;
    revives_ = 0;
    level_.reset();
  }
  const TargetManager* targets = TargetManager::Instance;
  const PlayerController* dino = PlayerController::Instance;
  const LevelTimeManager* clock = LevelTimeManager::Instance;
  const GlobalVaribales* profile = GlobalVaribales::Instance;
  if (!targets || !dino || !clock || !profile || decided_) return false;
  // The tutorial moves the chosen level on as its first level is won: the level is the one begun.
  if (!level_) level_ = profile->SelectedLevel;
  // Only the time the mission clock runs counts: pages that stop it stop this too.
  const double step = double(engine.GetClock().frameGameMicros) * 1e-6;
  if (clock->StartTimer) started_ = started_.value_or(0) + step;
  if (dino->isDead != dead_) {
    if (dead_) ++revives_;
    dead_ = dino->isDead;
  }
  // A level to survive is won by the clock: its complete page says so.
  const UIHandler* pages = UIHandler::Instance;
  const bool failed = pages && pages->LevelFailCanvas && pages->LevelFailCanvas->IsActive;
  const bool won = targets->isLevelFinished ||
                   (pages && pages->LevelCompleteCanvas && pages->LevelCompleteCanvas->IsActive);
  if (!won && !failed) return false;
  decided_ = true;
  double limit = 0;
  if (const LevelManagerHandler* catalogue = LevelManagerHandler::instance) {
    const auto index = std::size_t(profile->LevelPrefabIndex);
    if (index < catalogue->LevelDetail.size()) limit = catalogue->LevelDetail[index].LevelTime;
  }
  outcomes_.push_back({*level_, scene, profile->SelectedDino, dino->Owner().Name(), won,
                       started_.value_or(0), clock->TargetTime, limit, dino->Health,
                       dino->defaultHealth, revives_, std::nullopt});
  return true;
}

std::string LevelWatch::Describe() const {
  std::string text;
  for (const LevelOutcome& l : outcomes_) {
    text +=
        fmt::format("level {} ({}) {} with {} after {:.1f} of {:.0f} s, health {:.0f} of {:.0f}",
                    l.level, l.scene, l.won ? "won" : "lost", l.dinosaur, l.secondsPlayed,
                    l.timeLimit, l.health, l.fullHealth);
    if (l.revives) text += fmt::format(", revived {} times", l.revives);
    text += "\n";
  }
  return text;
}

}  // namespace Stompvale::Bot
