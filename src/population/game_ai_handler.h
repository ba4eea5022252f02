#pragma once
// The crowd manager of a city scene: which crowd and traffic areas are near the dinosaur, who is
// out, one loop for the pedestrians and one for the cars each frame, and the detour probes.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "population/ai_cars_handler.h"
#include "population/ai_controller.h"
#include "population/ai_handler.h"
#include "population/car_controller.h"

namespace Stompvale::AI {

class GameAIHandler : public Component {
 public:
  static inline GameAIHandler* Instance = nullptr;

  std::vector<Ref<AIHandler>> playerNearestAreaAI;  // areas within their radius of the dinosaur
  std::vector<Vector3> _directions;  // detour probes in the sensor's frame, tried in this order
  std::vector<Ref<AIController>> allAIHumans;  // out on the streets, in spawn order
  int16_t maxDistanceWhileShooting = 35;       // units: beyond it a runner calms down to a walk
  std::vector<Ref<AICarsHandler>> playerNearestAreaAICars;  // traffic areas near the dinosaur
  std::vector<Ref<AICarController>> allAICars;              // on the road, in spawn order

  const std::vector<Vector3>& Directions() const { return _directions; }

  // Spawns every area near the dinosaur that hasn't spawned yet.
  void GenerateAI();
  // One frame's walk for every pedestrian out.
  void HumansMovement();
  // One frame's drive for every car out.
  void CarsMovement();
  // Five points of the quadratic curve from `dummyStart` round `dummyMiddle` to `dummyEnd`, at
  // a fifth of the way apart; the last is the end itself.
  static std::array<Vector3, AICarController::kCurvePoints> FindParabolaPath(Vector3 dummyStart,
                                                                             Vector3 dummyMiddle,
                                                                             Vector3 dummyEnd);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  static bool Moves(const AIController& pedestrian);
  void MoveOne(AIController& pedestrian, const GameObject* dinosaur, float dt) const;
  static void DriveOne(AICarController& car, float dt);
};

}  // namespace Stompvale::AI
