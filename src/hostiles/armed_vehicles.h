#pragma once
// The armed vehicles as the dinosaur and the bullets see them: health worn down by the gun, the
// blast that counts them once. Their driving and shooting come with the hostile forces.

#include <memory>
#include <vector>

#include "level/level_manager_handler.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace Stompvale {

// What every armed vehicle shares: health, the blast, the count of its kind.
class ArmedVehicle : public Component {
 public:
  float health = 100;
  bool isBlasted = false;
  Ref<Component> navMeshAgent;
  Ref<GameObject> BlastParticle;
  Ref<RigidBody> _rigidbody;  // kinematic while driving; the blast hands it to gravity
  Ref<Animator> Anim;
  std::vector<std::shared_ptr<const AudioClip>> BlastSounds;

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(ArmedVehicle, ResetVehicle))

  // A player bullet hit it. Without the dinosaur's upgrade for this kind it takes no damage and
  // the upgrade notice shows instead; the first hit that finds it at 0 health blasts it.
  void CheckVehicleHealth(float damage);
  // Blown up: counted once, untagged, its effect shown. Without `requireForce` (crushed or
  // thrown by the dinosaur) it doesn't jump.
  void BlastVehicle(bool requireForce);
  // Whole again and back to its pool; the hover drone's wreck never comes back.
  void ResetVehicle();

  void OnCreate() override;
  void OnEnable() override;

 protected:
  explicit ArmedVehicle(LevelManagerHandler::TargetTypes kind, const char* tag)
      : kind_(kind), tag_(tag) {}

  // Where each kind plays its blast.
  virtual AudioSource* BlastSource() const = 0;
  // What a kind changes on itself beyond the shared blast and reset.
  virtual void OnBlasted() {}
  virtual void OnReset() {}

 private:
  LevelManagerHandler::TargetTypes kind_;
  const char* tag_;
};

class JeepVehicle : public ArmedVehicle {
 public:
  Ref<AudioSource> JeepAudioSource;

  JeepVehicle() : ArmedVehicle(LevelManagerHandler::Jeeps, "Jeep") {}

 protected:
  AudioSource* BlastSource() const override { return JeepAudioSource.Get(); }
};

class TankVehicle : public ArmedVehicle {
 public:
  Ref<GameObject> TankMesh;  // the intact hull, hidden while it is a wreck
  Ref<AudioSource> TankAudioSource;

  TankVehicle() : ArmedVehicle(LevelManagerHandler::Tanks, "Tank") {}

 protected:
  AudioSource* BlastSource() const override { return TankAudioSource.Get(); }
  void OnBlasted() override;
  void OnReset() override;
};

class Choper : public ArmedVehicle {
 public:
  Ref<AudioSource> _AuidoSource;

  Choper() : ArmedVehicle(LevelManagerHandler::Helicopter, "Choper") {}

 protected:
  AudioSource* BlastSource() const override { return _AuidoSource.Get(); }
  void OnBlasted() override;
};

class HoverHelicopter : public ArmedVehicle {
 public:
  Ref<AudioSource> audioSource;

  HoverHelicopter() : ArmedVehicle(LevelManagerHandler::Drone, "Hover") {}

 protected:
  AudioSource* BlastSource() const override { return audioSource.Get(); }
  void OnBlasted() override;
};

}  // namespace Stompvale
