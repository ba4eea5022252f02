#pragma once
// The crowd manager of a city scene: which crowd areas are near the dinosaur, who is out, one loop
// that moves them all each frame, and the detour probe directions the obstacle sensors try.

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "population/ai_controller.h"
#include "population/ai_handler.h"

namespace Stompvale::AI {

class GameAIHandler : public Component {
 public:
  static inline GameAIHandler* Instance = nullptr;

  std::vector<Ref<AIHandler>> playerNearestAreaAI;  // areas within their radius of the dinosaur
  std::vector<Vector3> _directions;  // detour probes in the sensor's frame, tried in this order
  std::vector<Ref<AIController>> allAIHumans;  // out on the streets, in spawn order
  int16_t maxDistanceWhileShooting = 35;       // units: beyond it a runner calms down to a walk

  const std::vector<Vector3>& Directions() const { return _directions; }

  // Spawns every area near the dinosaur that hasn't spawned yet.
  void GenerateAI();
  // One frame's walk for every pedestrian out.
  void HumansMovement();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  static bool Moves(const AIController& pedestrian);
  void MoveOne(AIController& pedestrian, const GameObject* dinosaur, float dt) const;
};

}  // namespace Stompvale::AI
