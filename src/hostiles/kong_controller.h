#pragma once
// The giant ape: it faces the dinosaur, attacks within 16 units and rushes back after each throw;
// only throws hurt it, 30 each, and its attack volume costs the dinosaur 5 a touch.

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {
class PlayerController;
}

class Kong_COntroller : public Stompvale::Component {
 public:
  static inline Kong_COntroller* insto = nullptr;

  Stompvale::Ref<Stompvale::Animator> KongAnim;
  float range = 30;  // a rush after a throw ends this near the dinosaur
  Stompvale::Ref<Stompvale::GameObject> player;
  Stompvale::Ref<Stompvale::Image> KongHealthBar;  // its fill shows Health / defaultHealth
  float Health = 100;
  float defaultHealth = 100;  // full health: `Health` when the ape starts
  bool isKongThrow = false;   // thrown: rush at the dinosaur once landed

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(Kong_COntroller, kongthrow))

  // Takes `health` from its health; at zero it is defeated and counted once.
  void UpdateKongHealth(int health);
  void kongthrow() { isKongThrow = true; }
  bool IsDead() const { return dead_; }

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnContactEnter(const Stompvale::Contact& contact) override;
  void OnDestroy() override;

 private:
  // Come down from a throw: it has flown and slowed, or been up long enough.
  bool Landed();
  void Settle();
  void EndRush();
  bool dead_ = false;
  bool rushing_ = false;  // thrown and come down: closing on the dinosaur
  double thrownAt_ = -1;  // game time the throw was first seen, while still in flight
  bool flew_ = false;     // seen moving since the throw
};

// The ape's attack volume: each entry of the dinosaur's body collider costs it 5 health.
class Kong_attack : public Stompvale::Component {
 public:
  static inline Kong_attack* insto = nullptr;
  Stompvale::Ref<Kong_COntroller> kong;  // the ape it belongs to; its parent's when unset

  void OnCreate() override;
  void OnStart() override;
  void OnTriggerEnter(Stompvale::Collider& other) override;
  void OnDestroy() override;
};

namespace Stompvale {
using ::Kong_attack;
using ::Kong_COntroller;
}  // namespace Stompvale
