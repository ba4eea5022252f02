#include "hostiles/bullet.h"

#include <algorithm>

#include "dinosaur/player_controller.h"
#include "dinosaur/vehicle_blast.h"
#include "hostiles/armed_vehicles.h"
#include "hostiles/army.h"
#include "hostiles/object_pools.h"
#include "platform/time.h"
#include "population/ai_controller.h"

namespace Stompvale {

namespace {
constexpr float kArrivalDistance = 1;
constexpr float kDefaultPlayerDamage = 10;
constexpr float kLongestFlightSeconds = 2;

void HitVehicle(ArmedVehicle* vehicle, float damage) {
  if (vehicle) vehicle->CheckVehicleHealth(damage);
}
}  // namespace

void Bullet::OnFrame() {
  if (flightSpeed_ <= 0)
    flightSpeed_ =
        std::max(Speed, Vector3::Distance(Tf().Position(), Direction) / kLongestFlightSeconds);
  Tf().SetPosition(
      Vector3::MoveTowards(Tf().Position(), Direction, flightSpeed_ * float(Time::Delta())));
  if ((Tf().Position() - Direction).SqrMagnitude() < kArrivalDistance * kArrivalDistance) Arrive();
}

void Bullet::OnDisable() {
  flightSpeed_ = 0;
  PlayerBullet = false;
  PlayerHealthDamagevalue = kDefaultPlayerDamage;
}

void Bullet::Arrive() {
  // The tag is read now, not at the shot: an enemy killed and untagged meanwhile takes nothing.
  if (GameObject* target = hitPoint.Object()) {
    const std::string tag = target->Tag();
    if (PlayerBullet) {
      DamageFromPlayer(*target, tag);
    } else if (tag == "Player" && PlayerController::Instance) {
      PlayerController::Instance->DecreasePlayerHealth(PlayerHealthDamagevalue);
    }
  }
  ShowImpact();
  Owner().SetActive(false);
}

void Bullet::DamageFromPlayer(GameObject& target, const std::string& tag) const {
  const float damage = EnemyHealthDamagevalue;
  if (tag == "Tank") {
    HitVehicle(target.GetComponent<TankVehicle>(), damage);
  } else if (tag == "Jeep") {
    HitVehicle(target.GetComponent<JeepVehicle>(), damage);
  } else if (tag == "Choper") {
    HitVehicle(target.GetComponent<Choper>(), damage);
  } else if (tag == "Hover") {
    HitVehicle(target.GetComponentInParent<HoverHelicopter>(), damage);
  } else if (tag == "AIArmy") {
    if (Army* soldier = target.GetComponentInParent<Army>()) soldier->DecreaseHealth(damage);
  }
  // Traffic cars and pedestrians are hurt whatever they are tagged. Their colliders may sit on
  // parts of the model (a pedestrian's head carries its own tag), so the owner is looked for up
  // the hierarchy, while the tag passed on is the part's.
  if (VehicleBlast* car = target.GetComponentInParent<VehicleBlast>())
    car->CheckVehicleHealth(damage);
  if (AI::AIController* person = target.GetComponentInParent<AI::AIController>())
    person->DecreaseHealth(tag);
}

void Bullet::ShowImpact() {
  Pooling::ObjectPooler* pool = Pooling::ObjectPooler::Instance;
  impact = pool ? pool->GetPooledObject("BulletImpact") : nullptr;
  if (!impact) return;
  impact->Tf().SetPosition(Tf().Position());
  impact->SetActive(true);
}

void BulletImpact::OnEnable() {
  // Only this life's timer may end it: one left from an earlier life would cut it short.
  CancelInvoke("DisableThis");
  Invoke("DisableThis", timeSpan);
}

void BulletImpact::DisableThis() {
  Owner().SetActive(false);
}

}  // namespace Stompvale
