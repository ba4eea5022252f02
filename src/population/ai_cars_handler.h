#pragma once
// One traffic area: while the dinosaur is within its radius it has cars from the traffic pool out
// on its waypoints, each on its own waypoint and of its own template; it sends them back after.

#include <vector>

#include "platform/engine.h"

namespace Stompvale::AI {

class AICarController;
class CarAIWayPoint;

class AICarsHandler : public Component {
 public:
  int maxCarsCount = 0;
  float minDistance = 50;  // units from the area's position to the dinosaur
  std::vector<Ref<CarAIWayPoint>> _carAIWayPoints;
  int wayPointIndex = 0;
  int prefabIndex = 0;
  Vector3 direction;  // from the area to the dinosaur, last frame
  float sqrDistance = 0;
  bool isInitializing = false;
  bool isInitialized = false;
  std::vector<int> prefabsInstantiated;
  std::vector<Ref<GameObject>> instantiatedAIObjects;

  // Spawns the area's cars, unless they are out or coming out already.
  void InitAI();
  // Forgets a car that went back to the pool: it is no longer ours to send back.
  void Disown(const GameObject& car);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  static int TemplateCount();
  void SpawnOne();
  CarAIWayPoint* DrawWayPoint();
  int DrawTemplate();
  void SetOnItsWay(GameObject& car, const CarAIWayPoint& start);
};

}  // namespace Stompvale::AI
