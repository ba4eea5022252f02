/*
 * Turns one level entry into a running setup. ActivateLevel checks the index, switches on the
 * objects, moves the player and calls GetMissions, which passes on the spawn points and the time
 * limit before adding targets. That order matters, because adding a target can schedule spawns and
 * put the time limit into a text at once.
 */
#include "level/level_manager_handler.h"

#include <string>

#include "dinosaur/player_controller.h"
#include "level/game_manager_handler.h"
#include "level/level_time_manager.h"
#include "level/target_manager.h"
#include "level/ui_handler.h"
#include "platform/log.h"

namespace Stompvale {

int LevelManagerHandler::MaxActiveCount(TargetTypes kind) {
  switch (kind) {
    case Armys:
      return 2;
    case SurvivalTask:
      return 5;
    default:
      return 1;
  }
}

const char* LevelManagerHandler::TargetTypeName(TargetTypes kind) {
  static constexpr const char* kNames[kTargetTypeCount] = {
      "Humans", "Vehicles",   "Armys", "Tanks",       "Jeeps",
      "Drone",  "Helicopter", "Kong",  "SurvivalTask"};
  // An arbitrary int can arrive here through a cast, as when the tracker logs a missing template,
  // so values outside the table give "?".
  return kind >= 0 && kind < kTargetTypeCount ? kNames[kind] : "?";
}

void LevelManagerHandler::OnCreate() {
  instance = this;
}

void LevelManagerHandler::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelManagerHandler::ActivateLevel(int levelNumber) {
  if (levelNumber < 0 || std::size_t(levelNumber) >= LevelDetail.size()) {
    Log::Error("Level entry {} is not among this scene's {} levels", levelNumber,
               LevelDetail.size());
    return;
  }
  const LevelDetails& entry = LevelDetail[std::size_t(levelNumber)];
  if (entry.LevelObjects) entry.LevelObjects->SetActive(true);
  GameManagerHandler* manager = GameManagerHandler::Instance;
  if (manager && manager->CurrentPlayer && entry.PlayerPosition) {
    manager->CurrentPlayer->Tf().SetPosition(entry.PlayerPosition->Tf().Position());
  }
  GetMissions(levelNumber);
}

void LevelManagerHandler::GetMissions(int levelNumber) {
  // at() throws on a bad index, whereas ActivateLevel logs one and returns before getting here.
  const LevelDetails& entry = LevelDetail.at(std::size_t(levelNumber));
  TargetManager* tracker = TargetManager::Instance;
  if (tracker) tracker->SpawnPoints = entry.EnemySpawnPoints;
  if (LevelTimeManager::Instance) LevelTimeManager::Instance->TargetTime = float(entry.LevelTime);

  auto add = [&](TargetTypes kind, int count) {
    if (tracker) tracker->AddTargetDetails(TargetDetails(0, 0, MaxActiveCount(kind), count, kind));
  };
  // Survival excludes kill missions: counts set in the same entry are ignored.
  if (entry.Survival) {
    add(SurvivalTask, 0);  // the tracker opens the mission page itself
    return;
  }
  // The order must follow the enum from Humans to Kong, since the loop uses the kind as the index:
  // Tanks is 3, so TanksCount stands fourth. A count of 0 adds no mission.
  const int counts[] = {entry.HumansCount,     entry.VehiclesCount, entry.ArmysCount,
                        entry.TanksCount,      entry.JeepsCount,    entry.DronesCount,
                        entry.HelicopterCount, entry.KongCount};
  for (int kind = Humans; kind <= Kong; ++kind) {
    if (counts[kind] > 0) add(TargetTypes(kind), counts[kind]);
  }
  if (UIHandler::Instance) UIHandler::Instance->MissionPage(true);
}

}  // namespace Stompvale
