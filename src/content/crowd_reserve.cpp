#include "content/crowd_reserve.h"

#include "hostiles/object_pools.h"

namespace Stompvale {

namespace {
using Pooling::PoolManager;

constexpr float kUnderTheMap = -500;  // metres: where the reserve warms up, out of every view
constexpr int kWarmFrames = 3;        // the animators bind their clips in the frame after

void Fill(PoolManager& pool, PoolManager::Instances& instances, const Template& tmpl, int count) {
  while (int(instances.size()) < count) {
    GameObject& made = Instantiate(tmpl, &pool.Tf());
    instances.emplace_back(made);
    made.SetActive(false);
  }
}

void FillEach(PoolManager& pool, std::vector<PoolManager::Instances>& lists,
              const std::vector<Template>& templates, int count) {
  if (lists.size() < templates.size()) lists.resize(templates.size());
  for (std::size_t i = 0; i < templates.size(); ++i)
    Fill(pool, lists[i], templates[i], count);
}
}  // namespace

void CrowdReserve::OnCreate() {
  PoolManager* pool = GetComponent<PoolManager>();
  if (!pool) return;
  FillEach(*pool, pool->humanAIPrefabs, pool->_prefabsAIHuman, perCivilian);
  FillEach(*pool, pool->PoliceAIPrefabs, pool->_prefabsAIPolice, perPolice);
  if (pool->_prefabAIHumanWayPoint.build)
    Fill(*pool, pool->humanAIWayPoints, pool->_prefabAIHumanWayPoint, wayPoints);
  FillEach(*pool, pool->carAIPrefabs, pool->_prefabsAICar, perCar);
  if (pool->_prefabCarAIWayPoint.build)
    Fill(*pool, pool->carAIWayPoints, pool->_prefabCarAIWayPoint, curvePoints);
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
