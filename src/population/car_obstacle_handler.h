#pragma once
// A traffic car's front sensor: the car halts while anything solid is in front of it and drives
// on once the last of them has left, been switched off or destroyed.

#include <vector>

#include "platform/engine.h"

namespace Stompvale::AI {

class AICarController;

class CarObstacleHandler : public Component {
 public:
  static constexpr std::size_t kExpectedObstacles = 8;  // room made up front, not a limit

  Ref<AICarController> m_aicarcontroller;
  std::vector<Ref<Collider>> obstacles;  // in front of the car now

  // Forgets every obstacle and releases the car, as on a fresh spawn.
  void Clear();

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  bool Ignores(const Collider& other) const;
  // The brake holds exactly while some obstacle is still there.
  void UpdateBrake();
};

}  // namespace Stompvale::AI
