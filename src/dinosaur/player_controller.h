#pragma once
// The dinosaur the player drives, and its grab zone at the jaws: walking from the joystick,
// turning toward the heading the camera drag sets, eating, crushing, throwing and smashing what
// is in reach, pushing what it walks into, health, death with the revive offer, and the revive.

#include <memory>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace Stompvale {

class Army;
class GameManagerHandler;
class JeepVehicle;
class PlayerController;
namespace AI {
class AIController;
}

// The trigger volume at the jaws: what is in reach.
class ObjectCrashCollider : public Component {
 public:
  Ref<GameObject> Object;  // in reach now; empty when nothing is
  // A building in reach: buildings carry none of the tags above, so the smash needs its own.
  Ref<GameObject> buildingInReach;
  Ref<RigidBody> _rigidbody;  // of what is being handled; at first the zone's own
  Ref<PlayerController> playerController;

  void OnCreate() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

class PlayerController : public Component {
 public:
  static inline PlayerController* Instance = nullptr;
  using Clip = std::shared_ptr<const AudioClip>;

  Ref<ObjectCrashCollider> _ObjectCrash;
  Ref<GameManagerHandler> gameManager;
  float Health = 100;
  float defaultHealth = 100;
  float speed = 6;
  float rotateSpeed = 50;
  float jumpSpeed = 8;
  float gravity = 20;
  Vector3 moveDirection = Vector3::zero;
  bool WithGun = false;
  bool DinoEating = false;
  bool DinoCrashing = false;
  bool DinoThrowing = false;
  bool isDead = false;
  Vector3 _rotation = Vector3::zero;  // wanted heading; the camera drag changes its y
  bool IsRunning = false;
  Ref<AudioSource> DinoAudioSource;
  Clip FootStep;
  std::vector<Clip> IntialDinosRoars;
  Clip DinoIdleSound;
  Clip VehicleThrowing1;
  Clip VehicleThrowing2;
  std::vector<Clip> DinoCarCrashingSounds;
  Clip DinoEatingSound;
  bool CanEatArmy = false;
  bool CanThrowOrCrashJeep = false;
  bool CanShootJeep = false;
  bool CanShootTank = false;
  bool CanShootDrone = false;
  bool CanShootHelicopter = false;

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(PlayerController, ResetEat),
                        STOMPVALE_CALL(PlayerController, ResetCarCrashObject),
                        STOMPVALE_CALL(PlayerController, ThrowObjectWithForce),
                        STOMPVALE_CALL(PlayerController, SetHelp),
                        STOMPVALE_CALL(PlayerController, PlayDinoIdleLoop),
                        STOMPVALE_CALL(PlayerController, UpdateTimeScale),
                        STOMPVALE_CALL(PlayerController, DinoStep))

  void Eat();
  void Crush();
  void ThrowObject();
  void CrashBuilding();
  // Takes damage; at zero health the dinosaur dies once and the run offers a revive or fails.
  void DecreasePlayerHealth(float damage);
  // After a paid revive: alive again with at least half its full health.
  void ResumePlayerDino();
  // Animation events.
  void UpdateTimeScale(float Value);
  void DinoStep(int index);
  // The timed second halves.
  void ResetEat();
  void ResetCarCrashObject();
  void ThrowObjectWithForce();
  void SetHelp();
  void PlayDinoIdleLoop();
  void PlayDinoIntialSound();
  void PlayDinoDyingSound();

  // What is in reach now, or null.
  GameObject* ObjectInReach() const;

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnMoverHit(const MoverHit& hit) override;
  void OnDestroy() override;

 private:
  void UpdateHealthBar();
  void UpdateButtons(GameObject* inReach);
  void ReadKeys();
  // The walk of one physics step: the stick, the ground, gravity and the turn.
  void Move();
  void ReadStick();
  void Walk();
  void Stomp();
  void Fall(float dt);
  void TurnTowardHeading(float dt);
  // Eating, crushing and throwing each hold the jaws until their second half has run.
  bool ActionInProgress() const { return DinoEating || DinoCrashing || DinoThrowing; }
  // The action's second half is done with what it started on.
  void LetGoOfHeld();
  // Plays a voice clip once and goes back to breathing when it ends.
  void PlayVoice(const Clip& clip, bool thenIdle);
  void SetCloseUp(bool closeUp);
  void SetHud(bool shown);
  ObjectCrashCollider* Zone() const { return _ObjectCrash.Get(); }

  Ref<CharacterMover> controller;
  Ref<Animator> _animator;
  Ref<AudioSource> audioSource;
  std::vector<Collider*> stomped_;  // under the foot at the last landing, kept for its room
  float inputY = 0;
  Ref<JeepVehicle> jeepVehicle;
  Ref<AI::AIController> AIscriptRef;
  Ref<Army> _Army;
  Ref<RigidBody> body;
  int IdleDelay = 0;
  // What the action in progress started on: its second half finishes on this, whatever comes
  // into reach or leaves it meanwhile.
  Ref<GameObject> heldObject;
};

}  // namespace Stompvale
