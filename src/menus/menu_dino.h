#pragma once
// The dinosaur of the menu's intro: it comes out of its door with the door's sound and its steps,
// stands, and roars a few seconds later. The intro then reveals the main menu, or the level
// selection when a level's page asked to come back to it.

#include <memory>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace Stompvale {

class MenuDinoIntro : public Component {
 public:
  Ref<Stompvale::Animator> Anim;
  Ref<AudioSource> DoorSource;
  Ref<GameObject> Door;  // sinks as the dinosaur comes out
  Ref<GameObject> Dino;  // walks from where it is made to `walkTo`
  Vector3 walkTo = Vector3::zero;

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(MenuDinoIntro, PlayDoorSound),
                        STOMPVALE_CALL(MenuDinoIntro, DisableWalk))

  // Animation events of the walk out.
  void PlayDoorSound();
  void DisableWalk();

  void OnStart() override;

 private:
  Routine Intro();
  Routine WalkOut();
};

class MenuDino : public Component {
 public:
  Ref<AudioSource> FootSteps;
  std::vector<std::shared_ptr<const AudioClip>> stepSounds;
  std::shared_ptr<const AudioClip> DinoRoar;
  Ref<AudioSource> DinoAudioSource;

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(MenuDino, DinoStep), STOMPVALE_CALL(MenuDino, PlayDinoRoar))

  // An animation event of the walk: step sound `index`.
  void DinoStep(int index);
  void PlayDinoRoar();

  void OnCreate() override;
};

}  // namespace Stompvale
