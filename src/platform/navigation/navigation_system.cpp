// The crowd over Detour. Paths are searched here, not by the crowd: one sliced search at a time
// from a queue, all of them sharing kPathStepsPerFrame steps a frame, so that twenty agents
// repathing at once cost no more in a frame than one long search. A chase that moves its
// target a little each frame only slides the end of the path and searches nothing.

#include "platform/navigation/navigation_system.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/mathf.h"
#include "platform/time.h"

namespace Stompvale {

// Places agents on the loaded mesh, finds them paths and copies the crowd's movement back onto
// their transforms. An agent's slot_ is both its crowd index and its index in slots_, and the
// slot's route says which stage it is in. Request either slides the present path or marks the slot
// Queued; Frame then runs the searches, hands each agent's settings to the crowd, updates it and
// writes the results back. Agents placed before a mesh is loaded wait in a list that Load empties.
// The size check holds because path_ stores uint32_t values that Detour fills as polygon
// references.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t));

namespace {
// Two node pools: a sliced search keeps its progress inside its query from one frame to the next,
// so it has a query of its own and other lookups in between leave it alone.
constexpr int kQueryNodes = 2048;
constexpr int kSearchNodes = 8192;
constexpr float kMaxAgentRadius = 6;            // metres: the widest flyer
// Detour takes extents as half sizes: this box is 12 metres wide and deep and 24 tall, centred on
// the point.
constexpr float kPlaceExtents[3] = {6, 12, 6};  // how far an agent may stand from the mesh
constexpr float kTargetExtents[3] = {6, 12, 6};
constexpr float kSlideTolerance = 0.3f;  // metres a slid path end may miss its new target by
constexpr float kArrival = 0.05f;        // metres from the end that count as there
// A slid path keeps every turn the target took: searched afresh this often, it stays short.
constexpr float kSlideSeconds = 1;

// Relies on x, y and z lying in a row as floats, since Detour reads three from the pointer.
const float* P(const Vector3& v) {
  return &v.x;
}
Vector3 V(const float* p) {
  return {p[0], p[1], p[2]};
}
}  // namespace

// One reference for each polygon of a path, and three floats for each corner: 256 and 768 entries.
NavigationSystem::NavigationSystem() : path_(kMaxPath), corners_(std::size_t(kMaxPath) * 3) {
  waiting_.reserve(kMaxAgents);
}

NavigationSystem::~NavigationSystem() {
  if (owner_) Unload(*owner_);
}

NavigationSystem* NavigationSystem::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<NavigationSystem>() : nullptr;
}

// The old mesh goes first, even when the new one then fails to load. On failure nothing stays
// loaded and `error` says why.
bool NavigationSystem::Load(const NavMeshData& owner, const std::vector<uint8_t>& mesh,
                            std::string& error) {
  if (owner_) Unload(*owner_);
  auto* data = static_cast<unsigned char*>(dtAlloc(int(mesh.size()), DT_ALLOC_PERM));
  std::memcpy(data, mesh.data(), mesh.size());
  dtNavMesh* nav = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds and frees it with itself.
  // After a failed init it is still ours to free.
  if (dtStatusFailed(nav->init(data, int(mesh.size()), DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(nav);
    error = "its mesh data is damaged";
    return false;
  }
  mesh_ = nav;
  query_ = dtAllocNavMeshQuery();
  search_ = dtAllocNavMeshQuery();
  crowd_ = dtAllocCrowd();
  filter_ = new dtQueryFilter();
  if (dtStatusFailed(query_->init(mesh_, kQueryNodes)) ||
      dtStatusFailed(search_->init(mesh_, kSearchNodes)) ||
      !crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_)) {
    // Unload ignores anyone but the owner, so the owner is set first to have the half-built
    // objects freed.
    owner_ = &owner;
    Unload(owner);
    error = "there is not the memory for its crowd";
    return false;
  }
  owner_ = &owner;
  // Agents of the same scene may have been enabled before its mesh: they join it now.
  for (NavMeshAgent* agent : waiting_)
    Place(*agent);
  waiting_.clear();
  return true;
}

void NavigationSystem::Unload(const NavMeshData& owner) {
  // An owner whose mesh has already been replaced must not tear down the one loaded after it.
  if (owner_ != &owner) return;
  for (Slot& slot : slots_) {
    // The index means nothing without the crowd. With -1 the agent's later calls return early
    // instead of reaching a freed crowd.
    if (slot.agent) slot.agent->slot_ = -1;
    slot = Slot{};
  }
  queueHead_ = queueSize_ = 0;
  searching_ = -1;
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(search_);
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
  delete filter_;
  crowd_ = nullptr;
  search_ = query_ = nullptr;
  mesh_ = nullptr;
  filter_ = nullptr;
  owner_ = nullptr;
}

// `ref` is written only on success. Detour also reports success when no polygon touches the box,
// leaving the reference 0, so both are tested.
bool NavigationSystem::Nearest(Vector3 point, Vector3 extents, uint64_t& ref,
                               Vector3& nearest) const {
  if (!query_) return false;
  dtPolyRef found = 0;
  if (dtStatusFailed(query_->findNearestPoly(P(point), P(extents), filter_, &found, &nearest.x)) ||
      !found)
    return false;
  ref = found;
  return true;
}

bool NavigationSystem::Sample(Vector3 source, float maxDistance, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  uint64_t ref = 0;
  Vector3 nearest;
  if (maxDistance < 0 || !Nearest(source, {maxDistance, maxDistance, maxDistance}, ref, nearest))
    return false;
  const float distance = (nearest - source).Magnitude();
  // The search covers a box, but the limit is a radius. With maxDistance 2, a point 1.5 off in
  // both x and z is inside the box yet 2.12 away, and is refused.
  if (distance > maxDistance) return false;
  hit = {nearest, distance, true};
  return true;
}

// ---- agents ----

bool NavigationSystem::Place(NavMeshAgent& agent) {
  if (agent.slot_ >= 0) return true;
  if (!crowd_) {
    if (std::find(waiting_.begin(), waiting_.end(), &agent) == waiting_.end())
      waiting_.push_back(&agent);
    return false;
  }
  // The transform sits baseOffset above the ground while the crowd works with the foot, so the
  // offset comes off here and goes back on whenever a position is written.
  const Vector3 foot = agent.Tf().Position() - Vector3{0, agent.baseOffset, 0};
  uint64_t ref = 0;
  Vector3 at;
  if (!Nearest(foot, V(kPlaceExtents), ref, at)) return false;
  dtCrowdAgentParams params{};
  params.radius = agent.radius;
  params.height = agent.height;
  params.maxAcceleration = agent.acceleration;
  params.maxSpeed = agent.speed;
  // Both ranges grow with the agent: a radius of 0.5 looks 6 metres around for neighbours and 15
  // along the path for shortcuts.
  params.collisionQueryRange = agent.radius * 12;
  params.pathOptimizationRange = agent.radius * 30;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_SEPARATION |
                       DT_CROWD_OBSTACLE_AVOIDANCE;
  const int index = crowd_->addAgent(P(at), &params);
  if (index < 0) return false;
  // `queued` is carried over because an agent removed earlier may have left its entry in the
  // queue. Clearing it would let the same index be queued twice.
  slots_[std::size_t(index)] = Slot{&agent, Route::None, slots_[std::size_t(index)].queued, 0, at};
  agent.slot_ = index;
  agent.hasDestination_ = false;
  agent.yaw_ = agent.Tf().EulerAngles().y;
  agent.Tf().SetPosition(at + Vector3{0, agent.baseOffset, 0});
  return true;
}

void NavigationSystem::Remove(NavMeshAgent& agent) {
  std::erase(waiting_, &agent);
  if (agent.slot_ < 0 || !crowd_) return;
  const int index = agent.slot_;
  crowd_->removeAgent(index);
  Slot& slot = slots_[std::size_t(index)];
  slot.agent = nullptr;
  slot.route = Route::None;
  // Drops the search under way, or its path would go to whichever agent takes this slot next. The
  // slot's queue entry stays and Dequeue discards it.
  if (searching_ == index) searching_ = -1;
  agent.slot_ = -1;
}

// False means no change: the agent is not placed, or no mesh lies near the target. True means the
// target was taken, though its search may still fail later.
bool NavigationSystem::Request(NavMeshAgent& agent, Vector3 target) {
  if (agent.slot_ < 0) return false;
  uint64_t ref = 0;
  Vector3 onMesh;
  if (!Nearest(target, V(kTargetExtents), ref, onMesh)) return false;
  const int index = agent.slot_;
  Slot& slot = slots_[std::size_t(index)];
  // Sliding is tried only on a path searched less than kSlideSeconds ago; an older one goes
  // through the queue again.
  const bool walking = (slot.route == Route::Following || slot.route == Route::Arrived) &&
                       slot.sinceSearch < kSlideSeconds;
  if (walking && FollowTarget(index, ref, onMesh)) return true;
  slot.targetRef = ref;
  slot.target = onMesh;
  // An agent still waiting its turn keeps its place in the queue and only has its target replaced,
  // so asking every frame does not push it back.
  if (slot.route != Route::Queued) {
    slot.route = Route::Queued;
    crowd_->resetMoveTarget(index);
    Enqueue(index);
  } else if (searching_ == index) {
    searching_ = -1;  // searching for the old target: start again for the new one
    Enqueue(index);
  }
  return true;
}

// Slides the end of the agent's path to a target near the old one, when the surface between
// them allows it.
bool NavigationSystem::FollowTarget(int index, uint64_t ref, Vector3 target) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(index);
  // The end moves along the surface and stops at walls, so it can succeed and still fall short.
  // The check after it then refuses the slide, and Request searches instead, replacing the
  // corridor altered here.
  if (!ag->corridor.moveTargetPosition(P(target), query_, filter_)) return false;
  if ((V(ag->corridor.getTarget()) - target).Magnitude() > kSlideTolerance) {
    return false;
  }
  Slot& slot = slots_[std::size_t(index)];
  slot.targetRef = ref;
  slot.target = target;
  slot.route = Route::Following;
  // The crowd keeps its own copy of the target, which has to agree with the corridor's new end.
  ag->targetRef = ag->corridor.getLastPoly();
  dtVcopy(ag->targetPos, ag->corridor.getTarget());
  return true;
}

void NavigationSystem::Stop(NavMeshAgent& agent) {
  if (agent.slot_ < 0) return;
  crowd_->resetMoveTarget(agent.slot_);
  slots_[std::size_t(agent.slot_)].route = Route::None;
  if (searching_ == agent.slot_) searching_ = -1;
}

// ---- the queue of searches ----

void NavigationSystem::Enqueue(int index) {
  Slot& slot = slots_[std::size_t(index)];
  // One entry for each slot at most, so the ring of kMaxAgents can't overflow. The index wraps:
  // head 126 with 3 queued writes at 129 % 128 = 1.
  if (slot.queued) return;
  slot.queued = true;
  queue_[std::size_t((queueHead_ + queueSize_) % kMaxAgents)] = index;
  ++queueSize_;
}

// Entries are not taken out when an agent stops or leaves; they are passed over here. Returns -1
// when no slot still wants a search.
int NavigationSystem::Dequeue() {
  while (queueSize_ > 0) {
    const int index = queue_[std::size_t(queueHead_)];
    queueHead_ = (queueHead_ + 1) % kMaxAgents;
    --queueSize_;
    Slot& slot = slots_[std::size_t(index)];
    slot.queued = false;
    if (slot.agent && slot.route == Route::Queued) return index;
  }
  return -1;
}

void NavigationSystem::RunSearches() {
  int budget = NavMesh::kPathStepsPerFrame;
  while (budget > 0) {
    if (searching_ < 0) {
      searching_ = Dequeue();
      if (searching_ < 0) break;
      // A search that can't start has cleared searching_ and spent no steps, so the loop goes on
      // to the next slot.
      if (!StartSearch(searching_)) continue;
    }
    int done = 0;
    const dtStatus status = search_->updateSlicedFindPath(budget, &done);
    budget -= done;
    stepsLastFrame += done;
    // Still in progress means the budget ran out. searching_ keeps the slot and the next frame
    // carries on from there.
    if (dtStatusInProgress(status)) break;
    FinishSearch(searching_);
    searching_ = -1;
  }
}

// Starts from the polygon the agent stands on now, not where it was at the request. On failure the
// slot becomes Failed and is not tried again until a new Request.
bool NavigationSystem::StartSearch(int index) {
  const dtCrowdAgent* ag = crowd_->getAgent(index);
  const Slot& slot = slots_[std::size_t(index)];
  if (!dtStatusFailed(search_->initSlicedFindPath(ag->corridor.getFirstPoly(),
                                                  dtPolyRef(slot.targetRef), ag->npos,
                                                  P(slot.target), filter_)))
    return true;
  slots_[std::size_t(index)].route = Route::Failed;
  searching_ = -1;
  return false;
}

void NavigationSystem::FinishSearch(int index) {
  Slot& slot = slots_[std::size_t(index)];
  int count = 0;
  const dtStatus status = search_->finalizeSlicedFindPath(path_.data(), &count, kMaxPath);
  if (dtStatusFailed(status) || count == 0) {
    slot.route = Route::Failed;
    return;
  }
  dtCrowdAgent* ag = crowd_->getEditableAgent(index);
  // The agent stood while its path was searched, but others may have nudged it a polygon on.
  const dtPolyRef* begin = path_.data();
  const dtPolyRef* end = begin + count;
  // The corridor must begin at the agent's own polygon. If the path is A B C D and the agent was
  // pushed to B, A is dropped and B C D is used. If its polygon is not among the first eight, the
  // path is searched again.
  const dtPolyRef* start = std::find(begin, std::min(end, begin + 8), ag->corridor.getFirstPoly());
  if (start == std::min(end, begin + 8)) {
    slot.route = Route::Queued;
    Enqueue(index);
    return;
  }
  Vector3 goal = slot.target;
  // The path ends short of the target when that can't be reached or the path was cut at kMaxPath.
  // The goal is then the point of the last polygon nearest the target.
  if (end[-1] != dtPolyRef(slot.targetRef))
    query_->closestPointOnPoly(end[-1], P(slot.target), &goal.x, nullptr);
  ag->corridor.setCorridor(P(goal), start, int(end - start));
  ag->boundary.reset();
  ag->partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
  ag->targetRef = end[-1];
  dtVcopy(ag->targetPos, P(goal));
  // These fields tell the crowd that the target is settled and its path in place, so it starts
  // walking without asking for a search itself.
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0;
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  slot.route = Route::Following;
  slot.sinceSearch = 0;
}

// ---- the frame ----

void NavigationSystem::Frame() {
  stepsLastFrame = 0;
  searchSecondsLastFrame = 0;
  if (!crowd_) return;
  if (queueSize_ > 0 || searching_ >= 0) {
    const auto start = std::chrono::steady_clock::now();
    RunSearches();
    searchSecondsLastFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  for (int i = 0; i < kMaxAgents; ++i) {
    if (slots_[std::size_t(i)].agent) UpdateParameters(i);
  }
  const float dt = Time::Delta();
  // Searches and settings still go ahead while time stands still; only movement waits.
  if (dt <= 0) return;
  crowd_->update(dt, nullptr);
  for (int i = 0; i < kMaxAgents; ++i) {
    if (slots_[std::size_t(i)].agent) WriteBack(i, dt);
  }
}

void NavigationSystem::UpdateParameters(int index) {
  const Slot& slot = slots_[std::size_t(index)];
  const NavMeshAgent& agent = *slot.agent;
  dtCrowdAgentParams& params = crowd_->getEditableAgent(index)->params;
  // A destination given again every frame slides the path's end and sets the agent walking: it
  // still holds while the end is within its stopping distance, as it was when it arrived.
  // Corners are those of the last update; a path just found has none yet and walks.
  const dtCrowdAgent& ag = *crowd_->getAgent(index);
  bool complete = false;
  const bool within = slot.route == Route::Following && ag.ncorners > 0 &&
                      CornerDistance(ag, complete) <= std::max(agent.stoppingDistance, kArrival) &&
                      complete;
  const bool holding = agent.isStopped || slot.route == Route::Arrived || within;
  params.maxSpeed = holding ? 0 : agent.speed;
  // The high limit lets the agent brake at once: over a 0.016 second step it allows a change of
  // 160 metres a second.
  params.maxAcceleration = holding ? 1e4f : agent.acceleration;
  params.radius = std::min(agent.radius, kMaxAgentRadius);
  params.height = agent.height;
  // The more important an agent, the less it steps aside for the others.
  params.separationWeight = 2 * float(std::clamp(agent.avoidancePriority, 0, 99)) / 99;
}

void NavigationSystem::WriteBack(int index, float dt) {
  Slot& slot = slots_[std::size_t(index)];
  NavMeshAgent& agent = *slot.agent;
  const dtCrowdAgent& ag = *crowd_->getAgent(index);
  agent.Tf().SetPosition(V(ag.npos) + Vector3{0, agent.baseOffset, 0});
  // The squared limit is a speed of 0.1 metres a second on the ground plane. Below it the
  // direction is mostly jitter, so the agent keeps its facing.
  if (agent.updateRotation && ag.vel[0] * ag.vel[0] + ag.vel[2] * ag.vel[2] > 0.01f) {
    // Yaw 0 faces +z, so x goes first: a velocity along +x gives 90 degrees.
    const float heading = std::atan2(ag.vel[0], ag.vel[2]) * Mathf::Rad2Deg;
    agent.yaw_ = Mathf::MoveTowardsAngle(agent.yaw_, heading, agent.angularSpeed * dt);
    agent.Tf().SetRotation(Quaternion::Euler({0, agent.yaw_, 0}));
  }
  slot.sinceSearch += dt;
  if (slot.route != Route::Following) return;
  bool complete = false;
  const float left = CornerDistance(ag, complete);
  if (complete && left <= std::max(agent.stoppingDistance, kArrival)) slot.route = Route::Arrived;
}

// ---- distances ----

// Along the crowd's next corners; `complete` when the path's end is among them.
float NavigationSystem::CornerDistance(const dtCrowdAgent& ag, bool& complete) const {
  float length = 0;
  const float* from = ag.npos;
  for (int i = 0; i < ag.ncorners; ++i) {
    length += dtVdist(from, &ag.cornerVerts[i * 3]);
    from = &ag.cornerVerts[i * 3];
  }
  // No corners count as complete with length 0. Callers for whom that could mean corners not yet
  // worked out test ncorners themselves.
  complete = ag.ncorners == 0 || (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
  return length;
}

// The whole way to the corridor's end, for when the crowd's few next corners don't reach it. The
// first point is the agent's own position, so a single point gives 0.
float NavigationSystem::PathDistance(const dtCrowdAgent& ag) const {
  int count = 0;
  if (dtStatusFailed(query_->findStraightPath(ag.npos, ag.corridor.getTarget(),
                                              ag.corridor.getPath(), ag.corridor.getPathCount(),
                                              corners_.data(), nullptr, nullptr, &count, kMaxPath)))
    return std::numeric_limits<float>::infinity();
  float length = 0;
  for (int i = 1; i < count; ++i)
    length += dtVdist(&corners_[std::size_t(i - 1) * 3], &corners_[std::size_t(i) * 3]);
  return length;
}

// Infinity while a path is awaited or has failed, so such an agent doesn't read as having arrived;
// 0 when it has nowhere to go.
float NavigationSystem::Remaining(const NavMeshAgent& agent) const {
  if (agent.slot_ < 0) return 0;
  const Slot& slot = slots_[std::size_t(agent.slot_)];
  switch (slot.route) {
    case Route::None:
      return 0;
    case Route::Queued:
    case Route::Failed:
      return std::numeric_limits<float>::infinity();
    case Route::Following:
    case Route::Arrived:
      break;
  }
  const dtCrowdAgent& ag = *crowd_->getAgent(agent.slot_);
  bool complete = false;
  const float corners = CornerDistance(ag, complete);
  return complete && ag.ncorners > 0 ? corners : PathDistance(ag);
}

// A slot stays Queued while its search is under way too, so this covers both waiting and
// searching.
bool NavigationSystem::Pending(const NavMeshAgent& agent) const {
  return agent.slot_ >= 0 && slots_[std::size_t(agent.slot_)].route == Route::Queued;
}

Vector3 NavigationSystem::Velocity(const NavMeshAgent& agent) const {
  if (agent.slot_ < 0) return Vector3::zero;
  return V(crowd_->getAgent(agent.slot_)->vel);
}

}  // namespace Stompvale
