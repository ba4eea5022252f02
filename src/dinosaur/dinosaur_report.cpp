/*
 * Takes a snapshot of the dinosaur as JSON, changing nothing in the game. The player controller
 * gives its place, state and the object in reach; the camera rig gives the point its gun is aimed
 * at. Whatever is absent is written as null, and the ordered type keeps the keys in the order
 * listed here.
 */
#include "dinosaur/dinosaur_report.h"

#include "dinosaur/camera_rig.h"
#include "dinosaur/player_controller.h"

namespace Stompvale {

namespace {
// Where the crosshair of a dinosaur with a gun rests, and on what: null without a gun, or when
// the sights are on the sky.
nlohmann::ordered_json SightsReport(const PlayerController& dino) {
  const CameraControlHandler* rig = CameraControlHandler::Instance;
  Ray through;
  RaycastHit hit;
  // The hit is read only once Sights has returned true; a rig without a camera returns false and
  // so also gives null.
  if (!dino.WithGun || !rig || !rig->Sights(Physics::kInfinity, through, hit)) return nullptr;
  const GameObject* on = hit.Object();
  return {{"point", {hit.point.x, hit.point.y, hit.point.z}},
          {"distance", hit.distance},
          {"on", on ? nlohmann::ordered_json(on->Path()) : nullptr}};
}
}  // namespace

nlohmann::ordered_json DinosaurReport() {
  const PlayerController* dino = PlayerController::Instance;
  if (!dino) return nullptr;
  const Vector3 p = dino->Tf().Position();
  const GameObject* inReach = dino->ObjectInReach();
  return {{"name", dino->Owner().Name()},
          {"position", {p.x, p.y, p.z}},
          {"heading", dino->Tf().EulerAngles().y},
          {"Health", dino->Health},
          {"defaultHealth", dino->defaultHealth},
          {"WithGun", dino->WithGun},
          {"IsRunning", dino->IsRunning},
          {"DinoEating", dino->DinoEating},
          {"DinoCrashing", dino->DinoCrashing},
          {"DinoThrowing", dino->DinoThrowing},
          {"isDead", dino->isDead},
          {"inReach", inReach ? nlohmann::ordered_json(inReach->Path()) : nullptr},
          {"sights", SightsReport(*dino)}};
}

}  // namespace Stompvale
