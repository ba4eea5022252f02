#include "hostiles/object_pools.h"

#include <cstddef>

#include "platform/log.h"

namespace Pooling {

using Stompvale::GameObject;
using Stompvale::Ref;
using Stompvale::Template;

namespace {
// Free means inactive; one about to be destroyed is gone for every purpose.
bool IsFree(const GameObject* object) {
  return object && !object->ActiveInHierarchy() && !object->IsDestroyPending();
}
}  // namespace

// ---- PoolManager ----

void PoolManager::OnCreate() {
  Instance = this;
  // Each civilian and police template starts with one inactive instance; cars wait for demand.
  humanAIPrefabs.assign(_prefabsAIHuman.size(), {});
  // The lists were emptied just above, so each request finds nothing free and has to build.
  for (std::size_t i = 0; i < _prefabsAIHuman.size(); ++i)
    InstantiateHumanAI(static_cast<int>(i));
  PoliceAIPrefabs.assign(_prefabsAIPolice.size(), {});
  for (std::size_t i = 0; i < _prefabsAIPolice.size(); ++i)
    InstantiatePoliceAI(static_cast<int>(i));
  carAIPrefabs.assign(_prefabsAICar.size(), {});
}

void PoolManager::OnDestroy() {
  // If another pool has already taken over Instance, this one's end must not clear it.
  if (Instance == this) Instance = nullptr;
}

GameObject* PoolManager::InstantiateHumanAI(int index) {
  return FromTemplates(_prefabsAIHuman, humanAIPrefabs, index, "civilian");
}

GameObject* PoolManager::InstantiatePoliceAI(int index) {
  return FromTemplates(_prefabsAIPolice, PoliceAIPrefabs, index, "police");
}

GameObject* PoolManager::InstantiateCarAI(int index) {
  return FromTemplates(_prefabsAICar, carAIPrefabs, index, "car");
}

GameObject* PoolManager::InstantiateHumanAIWayPoint() {
  return FreeOrNew(humanAIWayPoints, _prefabAIHumanWayPoint, "pedestrian waypoint");
}

GameObject* PoolManager::InstantiateCarAIWayPoint() {
  return FreeOrNew(carAIWayPoints, _prefabCarAIWayPoint, "car waypoint");
}

GameObject* PoolManager::FromTemplates(const std::vector<Template>& templates,
                                       std::vector<Instances>& lists, int index,
                                       std::string_view kind) {
  // With 3 templates, indexes 0 to 2 pass; -1 or 3 logs a warning and gives null.
  if (index < 0 || static_cast<std::size_t>(index) >= templates.size()) {
    Stompvale::Log::Warn("The pool has no {} template {} (it has {})", kind, index,
                         templates.size());
    return nullptr;
  }
  // Templates may be added after creation; their lists start empty like the cars'.
  if (lists.size() < templates.size()) lists.resize(templates.size());
  return FreeOrNew(lists[static_cast<std::size_t>(index)],
                   templates[static_cast<std::size_t>(index)], kind);
}

GameObject* PoolManager::FreeOrNew(Instances& instances, const Template& tmpl,
                                   std::string_view kind) {
  for (const Ref<GameObject>& instance : instances) {
    if (GameObject* object = instance.Get(); IsFree(object)) return object;
  }
  if (!tmpl.build) {
    Stompvale::Log::Warn("The pool has no {} template to make one from", kind);
    return nullptr;
  }
  // At the top of the scene: a child of the pool would pay for the pool's frame at every move.
  GameObject& made = Stompvale::Instantiate(tmpl);
  instances.emplace_back(made);
  made.SetActive(false);
  return &made;
}

// ---- ObjectPooler ----

void ObjectPooler::OnCreate() {
  Instance = this;
}

void ObjectPooler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// After every component was created, so the templates may count on the scene being there. What
// was already made on demand before stays in the pool.
void ObjectPooler::OnStart() {
  for (std::size_t i = 0; i < itemsToPool.size(); ++i) {
    const ObjectPoolItem& item = itemsToPool[i];
    if (item.tag.empty()) {
      Stompvale::Log::Warn("The pool item '{}' has no tag, so nothing can ask for it",
                           item.objectToPool.name);
    }
    for (int n = 0; n < item.amountToPool; ++n)
      Make(i);
  }
}

GameObject* ObjectPooler::GetPooledObject(std::string_view tag) {
  for (const Ref<GameObject>& pooled : pooledObjects) {
    if (GameObject* object = pooled.Get(); IsFree(object) && object->CompareTag(tag)) return object;
  }
  for (std::size_t i = 0; i < itemsToPool.size(); ++i) {
    const ObjectPoolItem& item = itemsToPool[i];
    const int made = i < made_.size() ? made_[i] : 0;
    if (item.shouldExpand && item.tag == tag && made < item.maxToPool) return &Make(i);
  }
  return nullptr;
}

GameObject& ObjectPooler::Make(std::size_t index) {
  if (made_.size() < itemsToPool.size()) made_.resize(itemsToPool.size());
  ++made_[index];
  const ObjectPoolItem& item = itemsToPool[index];
  GameObject& made = Stompvale::Instantiate(item.objectToPool, &Tf());
  if (!item.tag.empty()) made.SetTag(item.tag);
  pooledObjects.emplace_back(made);
  made.SetActive(false);
  return made;
}

}  // namespace Pooling
