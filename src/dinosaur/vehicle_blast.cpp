#include "dinosaur/vehicle_blast.h"

#include "level/level_manager_handler.h"
#include "level/target_manager.h"
#include "platform/animation.h"
#include "population/car_controller.h"

namespace Stompvale {

namespace {
constexpr float kBlastJump = 10;           // impulse, straight up
constexpr double kWreckToPoolSeconds = 5;  // a traffic wreck burns this long before reuse

void SetShown(const Ref<MeshRenderer>& mesh, bool shown) {
  if (mesh) mesh->SetEnabled(shown);
}
}  // namespace

void VehicleBlast::OnCreate() {
  SetShown(NewCarMesh, true);
  SetShown(OldCarMesh, false);
  if (FireParticle) FireParticle->SetActive(false);
  if (!_rigidBody) _rigidBody = GetComponent<RigidBody>();
  fullHealth_ = health;
}

void VehicleBlast::OnEnable() {
  Owner().SetTag("CarObject");
  Blasted = false;
  // A wreck taken out early and reused must not be sent back by its old wreck's timer.
  CancelInvoke("SendToPool");
}

void VehicleBlast::BlastVehicle(bool requireForce) {
  if (Blasted) return;
  Blasted = true;
  if (requireForce && _rigidBody) {
    // A traffic car rides on rails until it blows up; then it jumps and falls as a free body.
    _rigidBody->SetKinematic(false);
    _rigidBody->AddForceAtPosition(Vector3::up * kBlastJump, Tf().Position(), ForceMode::Impulse);
  }
  SetShown(NewCarMesh, false);
  SetShown(OldCarMesh, true);
  // A car without a body mesh of its own shows no fire.
  if (FireParticle && NewCarMesh) FireParticle->SetActive(true);
  if (TargetManager::Instance) TargetManager::Instance->DeathObject(LevelManagerHandler::Vehicles);
  if (audioSource) audioSource->Play();
  if (GetComponent<AI::AICarController>()) Invoke("SendToPool", kWreckToPoolSeconds);
  Owner().SetTag("ObjectBlasted");
}

void VehicleBlast::CheckVehicleHealth(float damage) {
  // Health only soaks hits: the blast comes with the first hit that finds none left.
  if (health > 0) {
    health -= damage;
    return;
  }
  if (!Blasted) BlastVehicle(true);
}

void VehicleBlast::ResetVehicle() {
  Blasted = false;
  SetShown(NewCarMesh, true);
  SetShown(OldCarMesh, false);
  if (FireParticle) FireParticle->SetActive(false);
}

void VehicleBlast::RestoreHealth() {
  health = fullHealth_;
}

void VehicleBlast::SendToPool() {
  Owner().SetActive(false);
}

// ---- Buliding ----

void Buliding::OnCreate() {
  // Held until the smash even when the model's animator was left switched on.
  if (Animator* animator = Owner().GetComponentInChildren<Animator>(true))
    animator->SetEnabled(false);
}

void Buliding::PlayAnim() {
  if (Animator* animator = Owner().GetComponentInChildren<Animator>(true))
    animator->SetEnabled(true);
}

}  // namespace Stompvale
