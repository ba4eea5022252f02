#pragma once
// The dinosaur the player drives: its health, damage, death with the revive offer or the failed
// page, and the revive. The level run flow creates it and reads its action flags.

#include "platform/engine.h"

namespace Stompvale {

class GameManagerHandler;
class ObjectCrashCollider;

class PlayerController : public Component {
 public:
  static inline PlayerController* Instance = nullptr;

  Ref<ObjectCrashCollider> _ObjectCrash;
  Ref<GameManagerHandler> gameManager;
  float Health = 100;
  float defaultHealth = 100;
  bool WithGun = false;
  bool isDead = false;
  bool DinoEating = false;
  bool DinoCrashing = false;
  bool DinoThrowing = false;

  // The actions on what is in reach; nothing is in reach until the grab zone works.
  void Eat() {}
  void Crush() {}
  void ThrowObject() {}

  // Takes damage; at zero health the dinosaur dies once and the run offers a revive or fails.
  void DecreasePlayerHealth(float damage);
  // After a paid revive: alive again with at least half its full health.
  void ResumePlayerDino();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void UpdateHealthBar();
};

}  // namespace Stompvale
