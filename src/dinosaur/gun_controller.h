#pragma once
// The gun of an armed dinosaur: kept pointed at the camera rig's aim point, it launches pooled
// player bullets from two alternating muzzles toward what the rig's ray hit.

#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace Stompvale {

class CameraControlHandler;
class PlayerController;

class GunController : public Component {
 public:
  static inline GunController* Instance = nullptr;

  Ref<PlayerController> _playerController;
  Ref<CameraControlHandler> _cameraController;
  Ref<GameObject> Gun;
  std::vector<Ref<GameObject>> MuzzelFlashs;
  Ref<AudioSource> audioSource;
  float EnemyDamage = 5;
  Ref<GameObject> bullet;
  int count = 0;
  Vector3 pos = Vector3::zero;

  void Fire(const RaycastHit& hit);
  // Switches to the other muzzle, shows its flash and gives its world position.
  Vector3 GetMusscleFlash();

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnDestroy() override;
};

}  // namespace Stompvale
