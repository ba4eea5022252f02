/*
 * Takes a read-only snapshot of the fight as JSON. HostilesReport walks the mission tracker's
 * enemy pools and the ape's singleton, and Enemy and Ape turn what they find into entries. Either
 * source may be missing without losing the other.
 */
#include "hostiles/hostiles_report.h"

#include "hostiles/armed_vehicles.h"
#include "hostiles/army.h"
#include "hostiles/kong_controller.h"
#include "level/target_manager.h"

namespace Stompvale {

namespace {
using Json = nlohmann::ordered_json;

Json Enemy(const GameObject& enemy) {
  const Vector3 at = enemy.Tf().Position();
  // How high its body is: a flyer's rides above the path its agent follows on the ground.
  const Transform* body = enemy.Tf().Find("Body");
  // Kind starts as null and stays so for an object with neither component; such an entry has no
  // health or state keys.
  Json entry = {
      {"kind", nullptr}, {"x", at.x}, {"y", body ? body->Position().y : at.y}, {"z", at.z}};
  if (const Army* soldier = enemy.GetComponent<Army>()) {
    entry["kind"] = LevelManagerHandler::TargetTypeName(LevelManagerHandler::Armys);
    entry["health"] = soldier->health;
    entry["firing"] = soldier->shootPlayer;
    entry["blasted"] = false;
    entry["dead"] = soldier->isDead;
  } else if (const ArmedVehicle* vehicle = enemy.GetComponent<ArmedVehicle>()) {
    entry["kind"] = LevelManagerHandler::TargetTypeName(vehicle->Kind());
    entry["health"] = vehicle->health;
    entry["firing"] = vehicle->IsFiring();
    entry["blasted"] = vehicle->Blasted;
  }
  return entry;
}

Json Ape(const Kong_COntroller& ape) {
  const Vector3 at = ape.Tf().Position();
  // The rushing flag is set at the throw itself, so it is already true while the ape is still in
  // flight.
  return {{"Health", ape.Health},
          {"x", at.x},
          {"z", at.z},
          {"dead", ape.IsDead()},
          {"rushing", ape.isKongThrow}};
}
}  // namespace

Json HostilesReport() {
  const TargetManager* missions = TargetManager::Instance;
  const Kong_COntroller* ape = Kong_COntroller::insto;
  // With only an ape the enemy list is empty; with only missions Kong is null.
  if (!missions && !ape) return nullptr;
  Json enemies = Json::array();
  if (missions) {
    for (const auto& pool : missions->AllAIPrefabs) {
      // Pooled instances waiting for use are inactive and are left out.
      for (const Ref<GameObject>& enemy : pool)
        if (enemy && enemy->ActiveInHierarchy()) enemies.push_back(Enemy(*enemy));
    }
  }
  return {{"enemies", std::move(enemies)}, {"Kong", ape ? Ape(*ape) : Json(nullptr)}};
}

}  // namespace Stompvale
