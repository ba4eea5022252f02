#pragma once
// What the dinosaur can wreck: a traffic or parked car that turns into a burning wreck once and
// counts as one destroyed vehicle, and a building that collapses when smashed.

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace Stompvale {

class VehicleBlast : public Component {
 public:
  Ref<MeshRenderer> NewCarMesh;  // the intact body; may be absent
  Ref<MeshRenderer> OldCarMesh;  // the wrecked body; may be absent
  Ref<GameObject> FireParticle;  // may be absent
  Ref<RigidBody> _rigidBody;     // the car's own unless the template names one
  Ref<AudioSource> audioSource;  // the explosion
  float health = 0;              // against player bullets; a reset doesn't restore it
  bool Blasted = false;

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(VehicleBlast, SendToPool))

  // Wrecks the car once per life; with `requireForce` it also jumps.
  void BlastVehicle(bool requireForce);
  // A player bullet hit it.
  void CheckVehicleHealth(float damage);
  // Intact again, for the traffic pool's next use of the car.
  void ResetVehicle();
  // As much health as the template gave it, for a car coming out of the pool.
  void RestoreHealth();
  void SendToPool();

  void OnCreate() override;
  void OnEnable() override;

 private:
  float fullHealth_ = 0;
};

// A destructible building: its animator waits, disabled, for the smash.
class Buliding : public Component {
 public:
  void PlayAnim();

  void OnCreate() override;
};

}  // namespace Stompvale
