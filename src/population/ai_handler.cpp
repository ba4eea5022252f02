/*
 * Tracks one crowd area against the current dinosaur every frame. On entry FollowDinosaur adds the
 * area to the manager's playerNearestAreaAI and GenerateAI is called; on leaving, SendBack empties
 * instantiatedAIObjects and isInitialized is cleared so that InitAI can spawn again. InitAI resets
 * the marks of the last spawn and runs SpawnOne up to maxAICount times, each run drawing a
 * waypoint and a template, claiming the pedestrian and setting it walking. OnStart caps maxAICount
 * by the waypoints that OnCreate collected, so it has to run after it.
 */
#include "population/ai_handler.h"

#include "dinosaur/player_controller.h"
#include "hostiles/object_pools.h"
#include "level/game_manager_handler.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "population/ai_controller.h"
#include "population/ai_waypoint.h"
#include "population/area_rules.h"
#include "population/game_ai_handler.h"
#include "profile/global_varibales.h"

namespace Stompvale::AI {

namespace {
PlayerController* CurrentDinosaur() {
  const GameManagerHandler* run = GameManagerHandler::Instance;
  return run ? run->CurrentPlayer.Get() : nullptr;
}
}  // namespace

void AIHandler::OnCreate() {
  std::vector<AIWayPoint*> found;
  Owner().GetComponentsInChildren(found);
  _wayPoints.clear();
  for (AIWayPoint* point : found) {
    // A dead end would leave its pedestrian walking off the map: such a point is no spawn point.
    if (!point->TargetTransform()) {
      Log::Warn("Crowd area '{}': waypoint '{}' has no successor and is left out", Owner().Name(),
                point->Owner().Name());
      continue;
    }
    _wayPoints.emplace_back(point);
  }
}

int AIHandler::TemplateCount() const {
  const Pooling::PoolManager* pool = Pooling::PoolManager::Instance;
  if (!pool) return 0;
  return int(IsPolicePath ? pool->PrefabsAIPolice().size() : pool->PrefabsAIHuman().size());
}

void AIHandler::OnStart() {
  // Every pedestrian out gets a waypoint and a template of its own.
  maxAICount = std::min({maxAICount, int(_wayPoints.size()), TemplateCount()});
  // With 12 asked for, 8 waypoints and 5 templates, the minimum above gives 5. A negative count is
  // raised to 0, since the casts to size_t below would turn it into a huge reservation.
  maxAICount = std::max(maxAICount, 0);
  // A new player learns to bite in peace: the tutorial's streets have no officers shooting.
  if (IsPolicePath && GlobalVaribales::TutorialRunning()) maxAICount = 0;
  if (_wayPoints.empty())
    Log::Warn("Crowd area '{}' has no waypoint to walk and spawns nobody", Owner().Name());
  else if (TemplateCount() == 0)
    Log::Warn("Crowd area '{}' has no {} template and spawns nobody", Owner().Name(),
              IsPolicePath ? "police" : "civilian");
  prefabsInstantiated.reserve(std::size_t(maxAICount));
  instantiatedAIObjects.reserve(std::size_t(maxAICount));
  // Room for every area and everyone it may put out, so that walking the map allocates nothing.
  if (GameAIHandler* crowd = GameAIHandler::Instance) {
    // Adds to the capacity rather than the size, because the lists may still be empty while areas
    // start: three areas of 5 then ask for room for 5, 10 and 15, not for 5 each time.
    crowd->playerNearestAreaAI.reserve(crowd->playerNearestAreaAI.capacity() + 1);
    crowd->allAIHumans.reserve(crowd->allAIHumans.capacity() + std::size_t(maxAICount));
  }
}

void AIHandler::OnFrame() {
  GameAIHandler* crowd = GameAIHandler::Instance;
  const PlayerController* dinosaur = CurrentDinosaur();
  if (!crowd || !dinosaur) return;
  switch (FollowDinosaur(*this, crowd->playerNearestAreaAI, minCloseDistance,
                         dinosaur->Tf().Position())) {
    case AreaChange::Entered:
      crowd->GenerateAI();
      break;
    case AreaChange::Left:
      SendBack(instantiatedAIObjects, crowd->allAIHumans);
      isInitialized = false;
      break;
    case AreaChange::None:
      break;
  }
}

void AIHandler::Disown(const GameObject& pedestrian) {
  // The cast only builds a Ref to compare with. Erasing a pedestrian that isn't listed does
  // nothing, so Claim can call this on each other near area without asking first.
  std::erase(instantiatedAIObjects, Ref<GameObject>(const_cast<GameObject*>(&pedestrian)));
}

void AIHandler::InitAI() {
  // Claim and SetOnItsWay use the manager without a null check and rely on this one.
  if (isInitializing || isInitialized || !GameAIHandler::Instance) return;
  isInitializing = true;
  for (const Ref<AIWayPoint>& point : _wayPoints) {
    if (point) point->used = false;
  }
  prefabsInstantiated.clear();
  for (int i = 0; i < maxAICount; ++i)
    SpawnOne();
  isInitializing = false;
  // Set even when fewer than maxAICount came out, so a gap stays until the dinosaur has left and
  // returned.
  isInitialized = true;
}

AIWayPoint* AIHandler::DrawWayPoint() {
  return DrawFreeWayPoint(_wayPoints, wayPointIndex);
}

int AIHandler::DrawTemplate() {
  return DrawUnusedTemplate(TemplateCount(), prefabsInstantiated, prefabIndex);
}

void AIHandler::SpawnOne() {
  Pooling::PoolManager* pool = Pooling::PoolManager::Instance;
  if (!pool) return;
  AIWayPoint* start = DrawWayPoint();
  if (!start) return;
  // The draw repeats until it hits an unused index, so it ends only while one is left: maxAICount
  // never exceeding the template count at start, and the list being cleared before each spawn, see
  // to that.
  const int index = DrawTemplate();
  GameObject* pedestrian =
      IsPolicePath ? pool->InstantiatePoliceAI(index) : pool->InstantiateHumanAI(index);
  if (!pedestrian) return;
  // Placed before it is switched on, so that it doesn't become active where its last life ended.
  pedestrian->Tf().SetPositionAndRotation(start->Tf().Position(), Quaternion::identity);
  pedestrian->SetActive(true);
  Claim(*pedestrian);
  SetOnItsWay(*pedestrian, *start);
}

void AIHandler::Claim(GameObject& pedestrian) {
  // Only areas near the dinosaur have anyone out, so only they can still list it.
  for (const Ref<AIHandler>& area : GameAIHandler::Instance->playerNearestAreaAI) {
    if (AIHandler* other = area.Get(); other && other != this) other->Disown(pedestrian);
  }
  instantiatedAIObjects.emplace_back(pedestrian);
}

void AIHandler::SetOnItsWay(GameObject& pedestrian, const AIWayPoint& start) {
  pedestrian.Tf().SetLocalScale(Vector3::one);
  if (RigidBody* body = pedestrian.GetComponent<RigidBody>()) body->SetKinematic(false);
  AIController* ai = pedestrian.GetComponent<AIController>();
  // Already claimed by now, so it still goes back with the others: SendBack copes with a missing
  // controller.
  if (!ai) {
    Log::Warn("Crowd area '{}': '{}' has no pedestrian behaviour", Owner().Name(),
              pedestrian.Name());
    return;
  }
  PlayerController* dinosaur = CurrentDinosaur();
  // It stands on the start point, so it heads for that point's successor, which OnCreate made sure
  // of. The target must be set before RotateTowardsTarget, which derives the facing and
  // moveDirection from it.
  ai->targetTransform = start.TargetTransform();
  ai->Player = dinosaur ? &dinosaur->Owner() : nullptr;
  ai->playerController = dinosaur;
  ai->RotateTowardsTarget();
  if (GameObject* sensor = ai->ChangePathObject.Get()) sensor->SetActive(true);
  ai->startMoving = true;
  ai->DinoEating = false;
  auto& out = GameAIHandler::Instance->allAIHumans;
  // Listed once whatever an earlier life left behind, or it would walk at twice the pace.
  std::erase(out, Ref<AIController>(ai));
  out.emplace_back(ai);
}

}  // namespace Stompvale::AI
