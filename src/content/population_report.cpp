#include "content/population_report.h"

#include "population/ai_controller.h"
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
    pedestrians.push_back({{"x", at.x},
                           {"z", at.z},
                           {"health", p->health},
                           {"isWalking", p->isWalking},
                           {"startMoving", p->startMoving},
                           {"isDead", p->isDead},
                           {"police", p->IsPolice}});
  }
  int areas = 0;
  for (const auto& area : crowd->playerNearestAreaAI)
    areas += area ? 1 : 0;
  return Json{{"pedestrians", std::move(pedestrians)}, {"crowdAreas", areas}};
}

}  // namespace Stompvale
