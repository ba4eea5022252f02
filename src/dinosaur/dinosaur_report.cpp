/*
 * Takes a read-only snapshot of the current dinosaur through its Instance pointer and returns it
 * as JSON whose keys keep the order written here.
 */
#include "dinosaur/dinosaur_report.h"

#include "dinosaur/player_controller.h"

namespace Stompvale {

nlohmann::ordered_json DinosaurReport() {
  const PlayerController* dino = PlayerController::Instance;
  if (!dino) return nullptr;
  const Vector3 p = dino->Tf().Position();
  const GameObject* inReach = dino->ObjectInReach();
  // Pairs that start with a string become object members, while the three bare numbers become an
  // array. An empty reach is written as null, so the key is present either way.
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
          {"inReach", inReach ? nlohmann::ordered_json(inReach->Path()) : nullptr}};
}

}  // namespace Stompvale
