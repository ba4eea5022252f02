#pragma once
// The engine's navigation: the loaded Detour mesh, its crowd of agents, and the bounded queue of
// path searches that shares a fixed number of search steps a frame. Reached by the navigation
// components through Current(); nothing outside src/platform/navigation includes it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/navigation.h"
#include "platform/runtime.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtCrowdAgent;

namespace Stompvale {

class NavigationSystem final : public EngineSystem {
 public:
  static constexpr int kMaxAgents = 128;
  static constexpr int kMaxPath = 256;  // polygons of one path

  NavigationSystem();
  ~NavigationSystem() override;
  // The running engine's, or null without one.
  static NavigationSystem* Current();

  // Takes the mesh data of `owner`'s asset in place of any mesh loaded before.
  bool Load(const NavMeshData& owner, const std::vector<uint8_t>& mesh, std::string& error);
  void Unload(const NavMeshData& owner);
  bool Loaded() const { return crowd_ != nullptr; }
  bool Sample(Vector3 source, float maxDistance, NavMeshHit& hit) const;

  bool Place(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  bool Request(NavMeshAgent& agent, Vector3 target);
  void Stop(NavMeshAgent& agent);
  float Remaining(const NavMeshAgent& agent) const;
  bool Pending(const NavMeshAgent& agent) const;
  Vector3 Velocity(const NavMeshAgent& agent) const;

  void Frame() override;

  std::string assetFolder;  // set by the tests; empty for the usual places
  int stepsLastFrame = 0;
  double searchSecondsLastFrame = 0;  // wall time the searches took in the last frame

 private:
  enum class Route : uint8_t { None, Queued, Following, Arrived, Failed };
  struct Slot {
    NavMeshAgent* agent = nullptr;
    Route route = Route::None;
    bool queued = false;  // has an entry in the queue (which may be stale)
    uint64_t targetRef = 0;
    Vector3 target;
    float sinceSearch = 0;  // seconds the path has been slid rather than searched
  };

  bool Nearest(Vector3 point, Vector3 extents, uint64_t& ref, Vector3& nearest) const;
  bool FollowTarget(int slot, uint64_t ref, Vector3 target);
  void Enqueue(int slot);
  int Dequeue();
  void RunSearches();
  bool StartSearch(int slot);
  void FinishSearch(int slot);
  void UpdateParameters(int slot);
  void WriteBack(int slot, float dt);
  float CornerDistance(const dtCrowdAgent& agent, bool& complete) const;
  float PathDistance(const dtCrowdAgent& agent) const;

  const NavMeshData* owner_ = nullptr;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;   // nearest points and straight paths
  dtNavMeshQuery* search_ = nullptr;  // the sliced path search of the queue's head
  dtCrowd* crowd_ = nullptr;
  dtQueryFilter* filter_ = nullptr;
  std::array<Slot, kMaxAgents> slots_{};
  std::array<int, kMaxAgents> queue_{};
  int queueHead_ = 0, queueSize_ = 0;
  int searching_ = -1;                  // the slot whose path is being searched
  std::vector<NavMeshAgent*> waiting_;  // enabled before any mesh was loaded
  std::vector<uint32_t> path_;          // polygon references of the finished search
  mutable std::vector<float> corners_;
};

}  // namespace Stompvale
