/*
 * Turns the scene's two pools into JSON counts: tagged objects are grouped by tag, the population
 * by kind and template index. All figures go through Count, which adds to an entry that already
 * exists, so one pool can be counted over several calls.
 */
#include "hostiles/pools_report.h"

#include <string>

#include "hostiles/object_pools.h"

namespace Stompvale {

namespace {
using Json = nlohmann::ordered_json;

void Count(Json& counts, const std::string& pool, const std::vector<Ref<GameObject>>& instances) {
  Json& c = counts[pool];
  // A new key starts as null and gets its zeros here, so even an empty list appears in the report.
  if (c.is_null()) c = {{"instances", 0}, {"active", 0}};
  for (const Ref<GameObject>& o : instances) {
    if (!o) continue;
    c["instances"] = c["instances"].get<int>() + 1;
    if (o->ActiveInHierarchy()) c["active"] = c["active"].get<int>() + 1;
  }
}

void CountLists(Json& counts, const std::string& pool,
                const std::vector<Pooling::PoolManager::Instances>& lists) {
  // Three civilian templates give human0, human1 and human2.
  for (std::size_t i = 0; i < lists.size(); ++i)
    Count(counts, pool + std::to_string(i), lists[i]);
}
}  // namespace

Json PoolsReport() {
  const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Instance;
  const Pooling::PoolManager* people = Pooling::PoolManager::Instance;
  if (!pooler && !people) return nullptr;
  Json counts = Json::object();
  if (pooler) {
    for (const Ref<GameObject>& o : pooler->pooledObjects) {
      // Passed one at a time, since objects of different tags share the list; each counts under
      // the tag it has now.
      if (o) Count(counts, o->Tag(), {o});
    }
  }
  if (people) {
    CountLists(counts, "human", people->humanAIPrefabs);
    CountLists(counts, "police", people->PoliceAIPrefabs);
    CountLists(counts, "car", people->carAIPrefabs);
    Count(counts, "humanWayPoints", people->humanAIWayPoints);
    Count(counts, "carWayPoints", people->carAIWayPoints);
  }
  return counts;
}

}  // namespace Stompvale
