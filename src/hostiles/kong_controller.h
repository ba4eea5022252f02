#pragma once
// The giant ape as the dinosaur sees it: its health, which a throw takes 30 from, and the flag
// that it is flying. Its fight comes with the hostile forces.

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

class Kong_COntroller : public Component {
 public:
  static inline Kong_COntroller* insto = nullptr;

  int health = 100;
  int defaultHealth = 100;  // full health: `health` when the ape is created
  bool isKongThrow = false;
  bool isDead = false;
  Ref<Image> KongHealthBar;  // on-screen bar; its fill shows health / defaultHealth
  Ref<Animator> KongAnim;

  // Takes `amount` from its health; at zero it is defeated and counted once.
  void UpdateKongHealth(int amount);

  void OnCreate() override;
  void OnDestroy() override {
    if (insto == this) insto = nullptr;
  }
};

}  // namespace Stompvale
