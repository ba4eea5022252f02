#include "content/crowd_reserve.h"

#include <string>

#include "hostiles/object_pools.h"
#include "platform/log.h"
#include "population/ai_controller.h"

namespace Stompvale {

namespace {
using Pooling::PoolManager;

constexpr float kUnderTheMap = -500;  // metres: where the reserve warms up, out of every view
constexpr int kWarmFrames = 3;        // the animators bind their clips in the frame after

void Fill(PoolManager::Instances& instances, const Template& tmpl, int count) {
  while (int(instances.size()) < count) {
    GameObject& made = Instantiate(tmpl);  // at the top of the scene, as the pool makes them
    instances.emplace_back(made);
    made.SetActive(false);
  }
}

// What the crowd can't do without in a pedestrian; empty when it has it all.
std::string Missing(const GameObject& person, bool police) {
  const auto* ai = person.GetComponent<AI::AIController>();
  if (!ai) return "no pedestrian controller";
  if (ai->ScreamClips.empty()) return "no scream clip";
  if (police && !ai->healthbar) return "no health bar";
  return {};
}

// Takes out of the pool each template whose first instance lacks what the crowd needs, so that
// no area ever puts one out.
void DropIncomplete(std::vector<Template>& templates, std::vector<PoolManager::Instances>& lists,
                    bool police) {
  for (std::size_t i = templates.size(); i-- > 0;) {
    const GameObject* first = i < lists.size() && !lists[i].empty() ? lists[i][0].Get() : nullptr;
    if (!first) continue;
    const std::string missing = Missing(*first, police);
    if (missing.empty()) continue;
    Log::Error("{} template '{}' has {}; the crowd goes without it", police ? "Police" : "Civilian",
               templates[i].name, missing);
    for (const Ref<GameObject>& made : lists[i]) {
      if (made) Destroy(*made);
    }
    templates.erase(templates.begin() + std::ptrdiff_t(i));
    lists.erase(lists.begin() + std::ptrdiff_t(i));
  }
}

void FillEach(std::vector<PoolManager::Instances>& lists, const std::vector<Template>& templates,
              int count) {
  if (lists.size() < templates.size()) lists.resize(templates.size());
  for (std::size_t i = 0; i < templates.size(); ++i)
    Fill(lists[i], templates[i], count);
}
}  // namespace

void CrowdReserve::OnCreate() {
  PoolManager* pool = GetComponent<PoolManager>();
  if (!pool) return;
  DropIncomplete(pool->_prefabsAIHuman, pool->humanAIPrefabs, false);
  DropIncomplete(pool->_prefabsAIPolice, pool->PoliceAIPrefabs, true);
  FillEach(pool->humanAIPrefabs, pool->_prefabsAIHuman, perCivilian);
  FillEach(pool->PoliceAIPrefabs, pool->_prefabsAIPolice, perPolice);
  if (pool->_prefabAIHumanWayPoint.build)
    Fill(pool->humanAIWayPoints, pool->_prefabAIHumanWayPoint, wayPoints);
  FillEach(pool->carAIPrefabs, pool->_prefabsAICar, perCar);
  if (pool->_prefabCarAIWayPoint.build)
    Fill(pool->carAIWayPoints, pool->_prefabCarAIWayPoint, curvePoints);
  auto warm = [this](const PoolManager::Instances& instances) {
    for (const Ref<GameObject>& o : instances) {
      if (!o) continue;
      // Apart, so that no two bodies start inside each other.
      o->Tf().SetPosition({float(warming_.size()) * 4, kUnderTheMap, 0});
      warming_.push_back(o);
    }
  };
  for (const auto& list : pool->humanAIPrefabs)
    warm(list);
  for (const auto& list : pool->PoliceAIPrefabs)
    warm(list);
  warm(pool->humanAIWayPoints);
  for (const auto& list : pool->carAIPrefabs)
    warm(list);
  warm(pool->carAIWayPoints);
}

void CrowdReserve::OnFrame() {
  ++frames_;
  if (frames_ == 1) {
    // Only those still in the pool: the areas near the dinosaur have already sent some out, and
    // those must stay where they are.
    std::erase_if(warming_, [](const Ref<GameObject>& o) { return !o || o->ActiveSelf(); });
    for (const Ref<GameObject>& o : warming_)
      o->SetActive(true);
    return;
  }
  if (frames_ < kWarmFrames) return;
  for (const Ref<GameObject>& o : warming_) {
    if (o) o->SetActive(false);
  }
  warming_.clear();
  SetEnabled(false);
}

}  // namespace Stompvale
