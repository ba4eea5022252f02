#pragma once
// A soldier as the dinosaur and the bullets see it: health, death once counted, the scream when
// grabbed, the return to its pool. Its march and its rifle come with the hostile forces.

#include <memory>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace Stompvale {

class Army : public Component {
 public:
  float health = 100;
  bool isDead = false;
  Ref<Component> navMeshAgent;  // its path-following agent; the dinosaur switches it off
  Ref<Stompvale::Animator> animator;
  Ref<GameObject> healthBar;  // optional: its x-scale shows health / 100
  Ref<AudioSource> screamSource;
  std::vector<std::shared_ptr<const AudioClip>> ArmySounds;

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(Army, ResetArmy))

  // At zero health it dies: counted at once, back to its pool 5 s later.
  void DecreaseHealth(float damage);
  // Counts the kill as a soldier's and untags it; a soldier already untagged isn't counted again.
  void DestroyThis();
  void PlayScreamingSound();
  void ResetArmy();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Stompvale
