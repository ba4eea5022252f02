#pragma once
// The level's missions: the targets, the kill reports every victim makes, the score they add, the
// enemies spawned for the missions, the mission texts and the moment the missions are fulfilled.

#include <memory>
#include <vector>

#include "level/level_manager_handler.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

class MissionPanal;

struct TargetDetails {
  int collectedCount = 0;
  int activeCount = 0;  // spawned here and still fighting; 0 for the kinds never spawned here
  LevelManagerHandler::TargetTypes targetType = LevelManagerHandler::Humans;
  int maxActiveCount = 1;
  int targetCount = 0;

  TargetDetails() = default;
  TargetDetails(int collected, int active, int maxActive, int target,
                LevelManagerHandler::TargetTypes type)
      : collectedCount(collected),
        activeCount(active),
        targetType(type),
        maxActiveCount(maxActive),
        targetCount(target) {}
};

class TargetManager : public Component {
 public:
  static inline TargetManager* Instance = nullptr;

  // Enemy templates by kind value; the ones for soldiers and the armed vehicles are spawned here.
  std::vector<Template> AIVehicles;
  std::shared_ptr<std::vector<Ref<GameObject>>> SpawnPoints;
  Ref<MissionPanal> missionPanal;
  std::vector<TargetDetails> allTargets;
  bool isLevelFinished = false;
  bool IsSurviveTask = false;
  Ref<Text> ScoreTextIngame;
  Ref<GameObject> ScoreTextObject;
  std::vector<int> Easy{LevelManagerHandler::Armys, LevelManagerHandler::Jeeps};
  std::vector<int> Medium{LevelManagerHandler::Armys, LevelManagerHandler::Tanks,
                          LevelManagerHandler::Jeeps};
  std::vector<int> Hard{LevelManagerHandler::Armys, LevelManagerHandler::Tanks,
                        LevelManagerHandler::Jeeps, LevelManagerHandler::Drone};
  std::vector<std::vector<Ref<GameObject>>> AllAIPrefabs;
  int addedScore = 0;
  int ActiveCount = 0;
  int spwanIndex = 0;

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(TargetManager, LoadHelpLevel),
                        STOMPVALE_CALL(TargetManager, DisableScoreObject))

  static int PointsFor(LevelManagerHandler::TargetTypes kind);

  void AddTargetDetails(TargetDetails target);
  // The kill report: every victim calls it exactly once when it dies.
  void DeathObject(LevelManagerHandler::TargetTypes kind);
  bool IsTargetFinished() const;
  TargetDetails* FindTarget(LevelManagerHandler::TargetTypes kind);

  // The spawned enemies still fighting; the dead and the wrecks not yet gone are left out.
  int ActiveAICount();
  // A free enemy of the kind from its pool, or a new inactive one; null without a template.
  GameObject* InstantiateAIPrefabs(int kind);

  void LoadHelpLevel();
  void DisableScoreObject();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  Routine SpawnAI(int kind, float delay);
  void TargetCalculations(TargetDetails& target);
  // Spawns started and still waiting their delay, of one kind and of all.
  int PendingSpawns(LevelManagerHandler::TargetTypes kind) const;
  int PendingSpawns() const;
  // The spawned enemies of one kind still fighting.
  int LiveAICount(int kind) const;
  void UpdateTargetOnMissionPanal(const TargetDetails& target);
  // Names on the mission page the targets so far that the dinosaur playing cannot harm.
  void UpdateCannotHarmLine();
  MissionPanal* Panel();

  std::vector<int> pendingSpawns_;  // by kind value
};

}  // namespace Stompvale
