#pragma once
// A pedestrian's obstacle sensor: when something solid comes into it, the pedestrian stops and
// detours through a temporary waypoint along the first free probe direction of the crowd manager.

#include <cstdint>

#include "platform/engine.h"

namespace Stompvale::AI {

class AIController;

class ChangePath : public Component {
 public:
  static constexpr float kProbeLength = 4;     // units: how far a detour point lies
  static constexpr float kProbeHeight = 0.2f;  // above the feet, so the ground isn't hit

  Ref<AIController> m_AIController;
  uint32_t layerMask = 0;  // everything but pedestrians and waypoint volumes

  void OnCreate() override;
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  // Other pedestrians and waypoint volumes are walked through, never around.
  static bool IsCrowdLayer(int layer);
  void Detour(AIController& pedestrian) const;
};

}  // namespace Stompvale::AI
