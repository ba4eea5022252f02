#pragma once
// A pedestrian or police officer of the city: what the dinosaur, the bullets and the crowd see of
// it. It dies once, reports its death, and goes back to the crowd pool.

#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace Stompvale::AI {

class AIController : public Component {
 public:
  bool isPolice = false;    // a police officer's death counts as a soldier's
  bool isWalking = true;    // calm, walking pace; cleared when it runs (fleeing or hurt)
  bool DinoEating = false;  // being eaten: the dinosaur holds it
  bool startMoving = true;  // walks its path
  bool isDead = false;
  float health = 100;
  Ref<GameObject> healthbar;         // optional: its x-scale shows health / 100
  Ref<GameObject> ChangePathObject;  // its obstacle sensor
  Ref<AudioSource> screamSource;
  std::vector<std::shared_ptr<const AudioClip>> screamSounds;

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(AIController, DestroyThis))

  Stompvale::Animator* Animator() const { return GetComponent<Stompvale::Animator>(); }
  // Screams, unless it is screaming already.
  void PlayScreamingSound();
  // Counts the death once and returns to the crowd pool.
  void DestroyThis();
  // A bullet hit it; `tag` is the tag of the collider hit ("AI_Head" for a head shot).
  void DecreaseHealth(const std::string& tag);
  // Takes `damage` from its health; at zero it dies and returns to the pool 3.15 s later.
  void DecreaseHealth(float damage);
};

// A traffic car's driver: the dinosaur stops it when it picks the car up.
class AICarController : public Component {
 public:
  bool startMoving = true;
};

}  // namespace Stompvale::AI
