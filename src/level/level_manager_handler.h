#pragma once
// The catalogue of the levels played in one theme scene: activating an entry switches on its
// objects, places the dinosaur, gives the clock its limit and hands its missions to the tracker.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace Stompvale {

class LevelManagerHandler : public Component {
 public:
  // The kinds of kill that missions count; every kill report names one.
  enum TargetTypes : int {
    Humans = 0,
    Vehicles = 1,
    Armys = 2,
    Tanks = 3,
    Jeeps = 4,
    Drone = 5,
    Helicopter = 6,
    Kong = 7,
    SurvivalTask = 8,
  };
  static constexpr int kTargetTypeCount = 9;

  struct LevelDetails {
    std::string LevelNo;  // the designer's label
    Ref<GameObject> LevelObjects;
    Ref<GameObject> PlayerPosition;
    int LevelTime = 0;  // seconds
    // Shared with the target tracker, which spawns the missions' enemies at these markers.
    std::shared_ptr<std::vector<Ref<GameObject>>> EnemySpawnPoints =
        std::make_shared<std::vector<Ref<GameObject>>>();
    int HumansCount = 0;
    int VehiclesCount = 0;
    int ArmysCount = 0;
    int TanksCount = 0;
    int JeepsCount = 0;
    int DronesCount = 0;
    int HelicopterCount = 0;
    int KongCount = 0;
    bool Survival = false;
  };

  static inline LevelManagerHandler* instance = nullptr;

  std::vector<LevelDetails> LevelDetail;

  // How many enemies of a kind the tracker keeps alive at once when it spawns them itself.
  static int MaxActiveCount(TargetTypes kind);
  static const char* TargetTypeName(TargetTypes kind);

  // `levelNumber` is the entry's index in this scene, the profile's LevelPrefabIndex.
  void ActivateLevel(int levelNumber);
  void GetMissions(int levelNumber);

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Stompvale
