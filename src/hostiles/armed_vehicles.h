#pragma once
// The armed vehicles: jeep, tank, helicopter and hover drone chase the dinosaur over the mesh, aim
// a turret 5 units above it and fire in range; the gun wears them down only with the upgrade.

#include <memory>
#include <vector>

#include "level/level_manager_handler.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/physics.h"

namespace Stompvale {

class PlayerController;

// What every armed vehicle shares: health, the chase, the shot, the blast, the count of its kind.
class ArmedVehicle : public Component {
 public:
  float health = 100;
  Ref<GameObject> Turret;          // the gun; the aiming ray leaves along its forward axis
  Ref<GameObject> Player;          // the dinosaur, found a moment after the vehicle starts
  Ref<Animator> Anim;              // on while firing (jeep) or for the rotor (the flying ones)
  Ref<RigidBody> _rigidbody;       // kinematic while driving; the blast hands it to gravity
  Ref<NavMeshAgent> navMeshAgent;  // null when no mesh was near its spawn
  Ref<GameObject> BlastParticles;
  std::vector<std::shared_ptr<const AudioClip>> BlastSounds;
  float fireRate = 1;  // seconds between shots
  float lastShot = 0;  // game time of the last shot
  // Blown up and not yet reset; the hover drone keeps it for good, so its wreck pays once.
  bool Blasted = false;
  NavMeshHit closeHitPosition;
  Ref<PlayerController> _playerController;
  float NavmeshAgentStoppingDistance;  // also the firing range
  float NavmeshAgentRadius;
  float NavmeshAgentSpeed;
  // The middle of the dinosaur's body; its position + (0, 5, 0) when it has no hit box.
  Vector3 PlayerLookAtPosition;
  RaycastHit hit;  // the last aiming ray

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(ArmedVehicle, ResetVehicle),
                        STOMPVALE_CALL(ArmedVehicle, GetCurrentPlayerTransform))

  // A player bullet hit it. Without the dinosaur's upgrade for this kind it takes no damage and
  // the upgrade notice shows instead; the first hit that finds it at 0 health blasts it.
  void CheckVehicleHealth(float damage);
  // Blown up: counted once, untagged, its effect shown. Without `forceRequired` (crushed or
  // thrown by the dinosaur) it doesn't jump. A vehicle blasts once per life.
  void BlastVehicle(bool forceRequired = true);
  // Whole again and back to its pool; the hover drone's wreck never comes back.
  void ResetVehicle();
  void GetCurrentPlayerTransform();
  void SetNavmeshProperties();
  void NavmeshMovement();
  void ShootPlayer();
  void PlayBlastSound();
  // The agent, or null; the first time it is missing the log names the vehicle and its place.
  NavMeshAgent* Agent();
  LevelManagerHandler::TargetTypes Kind() const { return kind_; }
  // In range of the dinosaur in the last frame, turret on it.
  bool IsFiring() const { return firing_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnAfterFrame() override;

 protected:
  ArmedVehicle(LevelManagerHandler::TargetTypes kind, const char* tag, float stopping, float radius,
               float speed)
      : NavmeshAgentStoppingDistance(stopping),
        NavmeshAgentRadius(radius),
        NavmeshAgentSpeed(speed),
        kind_(kind),
        tag_(tag) {}

  // Where each kind plays its blast.
  virtual AudioSource* BlastSource() const = 0;
  // Where this shot's bullet starts, and the sound of the shot.
  virtual Vector3 MuzzlePosition() = 0;
  virtual AudioSource* GunSource() const = 0;
  // The kind's turn toward the aim point, and what it does in and out of range.
  virtual void Aim(bool inRange) = 0;
  virtual void InRange();
  virtual void OutOfRange() {}
  // The tank drives only while its agent is on the mesh.
  virtual bool MayDrive(const NavMeshAgent&) const { return true; }
  // What a kind changes on itself beyond the shared blast and reset.
  virtual void OnBlasted() {}
  virtual void OnReset() {}

  // Lights the next of two muzzle flashes (1 first, then 0, 1, ...) and returns its position.
  Vector3 AlternateMuzzle(const std::vector<Ref<GameObject>>& flashes, std::size_t barrels,
                          int& count, Vector3& pos);
  static void Spin(const std::vector<Ref<GameObject>>& barrels);
  static void Face(const Ref<GameObject>& part, Vector3 point);

 private:
  bool CanAct();
  void SetTagged(bool live);
  LevelManagerHandler::TargetTypes kind_;
  const char* tag_;
  std::vector<Ref<GameObject>> taggedParts_;  // below the root, carrying the live tag
  Ref<GameObject> playerBody_;                // the dinosaur's hit box, aimed at
  bool agentMissingLogged_ = false;
  bool firing_ = false;
};

class JeepVehicle : public ArmedVehicle {
 public:
  Ref<GameObject> TurretBase;
  std::vector<Ref<GameObject>> MuzzelFlashs;   // one per barrel, at least two
  std::vector<Ref<GameObject>> GunTransforms;  // barrels that spin while firing
  std::vector<Ref<GameObject>> WheelTransforms;
  Ref<AudioSource> gunAudioSource;
  Ref<AudioSource> JeepAudioSource;  // the blast
  Ref<PlayerController>& _playerContoller = _playerController;
  Vector3 pos;    // the muzzle flash lit for the last shot
  int count = 0;  // its index

  JeepVehicle() : ArmedVehicle(LevelManagerHandler::Jeeps, "Jeep", 40, 15, 15) {}

  Vector3 GetMusscleFlash();

 protected:
  AudioSource* BlastSource() const override { return JeepAudioSource.Get(); }
  AudioSource* GunSource() const override { return gunAudioSource.Get(); }
  Vector3 MuzzlePosition() override { return GetMusscleFlash(); }
  void Aim(bool inRange) override;
  void InRange() override;
  void OutOfRange() override;
};

class TankVehicle : public ArmedVehicle {
 public:
  Ref<GameObject> TurretBase;
  Ref<GameObject> TankMesh;    // the intact hull, hidden while it is a wreck
  Ref<GameObject> ShootPivot;  // the bullet's start; its audio source is the gunfire
  Ref<AudioSource> TankAudioSource;
  Quaternion turretRotation, turretRotationPrevious;

  TankVehicle() : ArmedVehicle(LevelManagerHandler::Tanks, "Tank", 40, 8, 15) {}

 protected:
  AudioSource* BlastSource() const override { return TankAudioSource.Get(); }
  AudioSource* GunSource() const override;
  Vector3 MuzzlePosition() override;
  void Aim(bool inRange) override;
  bool MayDrive(const NavMeshAgent& agent) const override;
  void OnBlasted() override;
  void OnReset() override;
};

class Choper : public ArmedVehicle {
 public:
  Ref<GameObject> TurretBase;
  std::vector<Ref<GameObject>> MuzzelFlashs;
  std::vector<Ref<GameObject>> GunTransforms;
  Ref<AudioSource> GunAudioSource;
  Ref<AudioSource> _AuidoSource;  // the blast
  Vector3 pos;
  int count = 0;

  Choper() : ArmedVehicle(LevelManagerHandler::Helicopter, "Choper", 300, 25, 20) {}

  Vector3 GetMusscleFlash();

 protected:
  AudioSource* BlastSource() const override { return _AuidoSource.Get(); }
  AudioSource* GunSource() const override { return GunAudioSource.Get(); }
  Vector3 MuzzlePosition() override { return GetMusscleFlash(); }
  void Aim(bool inRange) override;
  void InRange() override;
  void OnBlasted() override;
  void OnReset() override;
};

class HoverHelicopter : public ArmedVehicle {
 public:
  Ref<GameObject> GunTransform;  // the one spinning barrel, where the bullet starts
  Ref<GameObject> MuzzelFlash;
  Ref<AudioSource> audioSource;  // the blast

  HoverHelicopter() : ArmedVehicle(LevelManagerHandler::Drone, "Hover", 150, 25, 15) {}

 protected:
  AudioSource* BlastSource() const override { return audioSource.Get(); }
  AudioSource* GunSource() const override { return nullptr; }
  Vector3 MuzzlePosition() override;
  void Aim(bool inRange) override;
  void InRange() override;
  void OnBlasted() override;
};

// The vehicles of a scene, for whoever needs the list; target tracking spawns and reuses them.
class AIVehiclesManager : public Component {
 public:
  std::vector<Ref<GameObject>> AllAIVehicles;
  Ref<GameObject> target;
};

}  // namespace Stompvale
