#pragma once
// The scene's pools, so that nothing that shows up often is made or destroyed in play: the city
// population by template (spawners, traffic, pedestrians) and the short-lived effects by tag
// (every shooter and bullet). An instance is free exactly when it is inactive.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace Pooling {

// Civilians, police officers and traffic cars, one list of instances per template, and the
// temporary waypoints of pedestrians and cars. Each request hands out the earliest-made free
// instance, or makes one; the caller activates it before asking for the next.
class PoolManager : public Stompvale::Component {
 public:
  static inline PoolManager* Instance = nullptr;
  using Instances = std::vector<Stompvale::Ref<Stompvale::GameObject>>;

  std::vector<Stompvale::Template> _prefabsAIHuman;
  std::vector<Instances> humanAIPrefabs;  // by civilian template, at the same index
  Stompvale::Template _prefabAIHumanWayPoint;
  Instances humanAIWayPoints;
  std::vector<Stompvale::Template> _prefabsAICar;
  std::vector<Instances> carAIPrefabs;  // by car template, made on first demand
  Stompvale::Template _prefabCarAIWayPoint;
  Instances carAIWayPoints;
  std::vector<Stompvale::Template> _prefabsAIPolice;
  std::vector<Instances> PoliceAIPrefabs;  // by police template

  const std::vector<Stompvale::Template>& PrefabsAIHuman() const { return _prefabsAIHuman; }
  const std::vector<Stompvale::Template>& PrefabsAIPolice() const { return _prefabsAIPolice; }
  const std::vector<Stompvale::Template>& PrefabsAICar() const { return _prefabsAICar; }

  // An inactive instance, or null for an index outside the template list.
  Stompvale::GameObject* InstantiateHumanAI(int index);
  Stompvale::GameObject* InstantiatePoliceAI(int index);
  Stompvale::GameObject* InstantiateCarAI(int index);
  // An inactive waypoint, or null when the scene gave no template.
  Stompvale::GameObject* InstantiateHumanAIWayPoint();
  Stompvale::GameObject* InstantiateCarAIWayPoint();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  Stompvale::GameObject* FromTemplates(const std::vector<Stompvale::Template>& templates,
                                       std::vector<Instances>& lists, int index,
                                       std::string_view kind);
  Stompvale::GameObject* FreeOrNew(Instances& instances, const Stompvale::Template& tmpl,
                                   std::string_view kind);
};

// Bullets and impact effects, found by tag. What is made at start is all there is, unless an
// item may grow.
class ObjectPooler : public Stompvale::Component {
 public:
  struct ObjectPoolItem {
    int amountToPool = 0;  // instances made at start
    Stompvale::Template objectToPool;
    bool shouldExpand = false;  // more instances may be made on demand
    // Names the pool: every instance made from this item carries it, whatever the template sets,
    // since a template can't tell its tag before it is built.
    std::string tag;
    // Growing stops here, so a run of misses can't fill the scene: instances of this item.
    int maxToPool = 256;
  };

  static inline ObjectPooler* Instance = nullptr;

  std::vector<ObjectPoolItem> itemsToPool;
  // Every instance, in creation order.
  std::vector<Stompvale::Ref<Stompvale::GameObject>> pooledObjects;

  // The earliest-made inactive object carrying `tag`, or a new one from the first item of that
  // tag that may grow and is below its cap, or null.
  Stompvale::GameObject* GetPooledObject(std::string_view tag);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  Stompvale::GameObject& Make(std::size_t item);
  std::vector<int> made_;  // instances made, by item
};

}  // namespace Pooling
