/*
 * Takes a snapshot of the crowd manager's lists as JSON and changes nothing in them. People and
 * cars pass the same two checks, first that the object still exists and then that it is active,
 * before their position and flags are read.
 */
#include "content/population_report.h"

#include "population/ai_controller.h"
#include "population/car_controller.h"
#include "population/game_ai_handler.h"

namespace Stompvale {

nlohmann::ordered_json PopulationReport() {
  using Json = nlohmann::ordered_json;
  const AI::GameAIHandler* crowd = AI::GameAIHandler::Instance;
  if (!crowd) return nullptr;
  Json pedestrians = Json::array();
  for (const Ref<AI::AIController>& entry : crowd->allAIHumans) {
    const AI::AIController* p = entry.Get();
    if (!p || !p->Owner().ActiveInHierarchy()) continue;  // one back in the pool is not out
    const Vector3 at = p->Tf().Position();
    // Each inner pair begins with a string, so the JSON library makes an object of the list and
    // not an array of arrays.
    pedestrians.push_back({{"x", at.x},
                           {"z", at.z},
                           {"health", p->health},
                           {"isWalking", p->isWalking},
                           {"startMoving", p->startMoving},
                           {"isDead", p->isDead},
                           {"police", p->IsPolice}});
  }
  Json cars = Json::array();
  for (const Ref<AI::AICarController>& entry : crowd->allAICars) {
    const AI::AICarController* car = entry.Get();
    if (!car || !car->Owner().ActiveInHierarchy()) continue;
    const Vector3 at = car->Tf().Position();
    cars.push_back(
        {{"x", at.x}, {"z", at.z}, {"startMoving", car->startMoving}, {"brake", car->brake}});
  }
  // Counts the slots that hold something: three slots with one empty give 2. It is generic so that
  // it serves both the crowd's and the traffic's areas.
  const auto out = [](const auto& areas) {
    int n = 0;
    for (const auto& area : areas)
      n += area ? 1 : 0;
    return n;
  };
  return Json{{"pedestrians", std::move(pedestrians)},
              {"cars", std::move(cars)},
              {"crowdAreas", out(crowd->playerNearestAreaAI)},
              {"trafficAreas", out(crowd->playerNearestAreaAICars)}};
}

}  // namespace Stompvale
