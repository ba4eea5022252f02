#pragma once
// A traffic car's look-ahead sensor: on reaching the corner the car is heading for, it has the
// car take the corner on a curve instead of a sharp turn.

#include "platform/engine.h"

namespace Stompvale::AI {

class AICarController;

class ParabolicPathHandler : public Component {
 public:
  Ref<AICarController> aICarController;

  void OnCreate() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace Stompvale::AI
