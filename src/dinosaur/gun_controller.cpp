/*
 * Keeps the gun turned to the camera rig's aim point while the dinosaur is armed, and turns a ray
 * hit passed to Fire into a pooled bullet leaving the muzzle.
 */
#include "dinosaur/gun_controller.h"

#include "dinosaur/camera_rig.h"
#include "dinosaur/player_controller.h"
#include "hostiles/bullet.h"
#include "hostiles/object_pools.h"

namespace Stompvale {

void GunController::OnCreate() {
  Instance = this;
  _playerController = GetComponent<PlayerController>();
  if (Gun) audioSource = Gun->GetComponent<AudioSource>();
}

void GunController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GunController::OnPhysicsStep() {
  PlayerController* dino = _playerController.Get();
  CameraControlHandler* rig = _cameraController.Get();
  if (!dino || !dino->WithGun || !rig || !Gun || !rig->GunAimPoint) return;
  Gun->Tf().LookAt(rig->GunAimPoint->Tf().Position());
}

// Switches all flashes off, then lights entry 0 or 1 in turn and returns its position. If that
// entry is missing, the last stored position is returned.
Vector3 GunController::GetMusscleFlash() {
  for (const Ref<GameObject>& flash : MuzzelFlashs) {
    if (flash) flash->SetActive(false);
  }
  count = count == 0 ? 1 : 0;
  if (std::size_t(count) < MuzzelFlashs.size() && MuzzelFlashs[std::size_t(count)]) {
    GameObject& flash = *MuzzelFlashs[std::size_t(count)];
    flash.SetActive(true);
    pos = flash.Tf().Position();
  }
  return pos;
}

// A hit without a collider, a missing pooler or no bullet from the pool means no shot and no
// sound.
void GunController::Fire(const RaycastHit& hit) {
  if (!hit.collider || !Pooling::ObjectPooler::Instance) return;
  GameObject* shot = Pooling::ObjectPooler::Instance->GetPooledObject("Bullet");
  if (!shot) return;
  bullet = shot;
  shot->SetActive(true);
  shot->Tf().SetPosition(GetMusscleFlash());
  shot->Tf().SetParent(nullptr);
  // LookAt depends on where the bullet is, so it follows the move to the muzzle.
  shot->Tf().LookAt(hit.point);
  if (Bullet* flight = shot->GetComponent<Bullet>()) {
    flight->PlayerBullet = true;
    flight->EnemyHealthDamagevalue = EnemyDamage;
    // Direction receives the world point that was hit, not a unit vector.
    flight->Direction = hit.point;
    flight->hitPoint = hit;
  }
  if (audioSource) audioSource->Play();
  bullet = nullptr;
}

}  // namespace Stompvale
