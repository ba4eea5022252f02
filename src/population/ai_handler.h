#pragma once
// One crowd area: while the dinosaur is within its radius it has pedestrians from the crowd pool
// out on its waypoints, each on its own waypoint and of its own template; it sends them back after.

#include <vector>

#include "platform/engine.h"

namespace Stompvale::AI {

class AIController;
class AIWayPoint;

class AIHandler : public Component {
 public:
  int maxAICount = 0;
  bool IsPolicePath = false;    // police officers instead of civilians
  float minCloseDistance = 50;  // units from the area's position to the dinosaur
  std::vector<Ref<AIWayPoint>> _wayPoints;
  int wayPointIndex = 0;
  int prefabIndex = 0;
  Vector3 direction;  // from the area to the dinosaur, last frame
  float sqrDistance = 0;
  bool isInitializing = false;
  bool isInitialized = false;
  std::vector<int> prefabsInstantiated;
  std::vector<Ref<GameObject>> instantiatedAIObjects;

  // Spawns the area's pedestrians, unless they are out or coming out already.
  void InitAI();
  // Forgets a pedestrian that another area has just taken from the pool: it is no longer ours to
  // send back.
  void Disown(const GameObject& pedestrian);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  int TemplateCount() const;
  void SpawnOne();
  AIWayPoint* DrawWayPoint();
  int DrawTemplate();
  void SetOnItsWay(GameObject& pedestrian, const AIWayPoint& start);
  // Makes the pedestrian this area's alone, whatever other area listed it in an earlier life.
  void Claim(GameObject& pedestrian);
};

}  // namespace Stompvale::AI
