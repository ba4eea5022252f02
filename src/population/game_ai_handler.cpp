/*
 * Runs the crowd from one component: OnStart spawns the listed areas and sets the cars going, then
 * each frame moves the pedestrians first and the cars after them. The movement loops work from
 * allAIHumans and allAICars and pass over entries whose object is gone. The dinosaur is looked up
 * afresh each frame through the game manager; it decides when a runner slows to a walk and which
 * car is held still. Without a dinosaur both loops still run.
 */
#include "population/game_ai_handler.h"

#include "dinosaur/player_controller.h"
#include "level/game_manager_handler.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "population/ai_controller.h"
#include "population/ai_handler.h"

namespace Stompvale::AI {

namespace {
// In a frame of 0.02 s a car makes 2 * 0.02 = 4% of the turn still left, so it turns fast at first
// and eases into the new heading.
constexpr float kCarTurnRate = 2;  // share of the remaining turn per second

const PlayerController* CurrentDinosaur() {
  const GameManagerHandler* run = GameManagerHandler::Instance;
  return run ? run->CurrentPlayer.Get() : nullptr;
}

// The car or person the dinosaur is crushing or throwing now, if any.
const GameObject* HeldByDinosaur() {
  const PlayerController* dinosaur = CurrentDinosaur();
  if (!dinosaur || !(dinosaur->DinoCrashing || dinosaur->DinoThrowing)) return nullptr;
  const ObjectCrashCollider* zone = dinosaur->_ObjectCrash.Get();
  const RigidBody* held = zone ? zone->_rigidbody.Get() : nullptr;
  return held ? &held->Owner() : nullptr;
}

const GameObject* Dinosaur() {
  const PlayerController* player = CurrentDinosaur();
  return player ? &player->Owner() : nullptr;
}
}  // namespace

void GameAIHandler::OnCreate() {
  Instance = this;
}

void GameAIHandler::OnDestroy() {
  // A manager created later may have taken over Instance already, and the end of the older one
  // must not wipe it.
  if (Instance == this) Instance = nullptr;
}

void GameAIHandler::OnStart() {
  // Has to come first: the loop below only starts cars that are already in allAICars.
  GenerateAI();
  for (const Ref<AICarController>& entry : allAICars) {
    if (AICarController* car = entry.Get()) car->startMoving = true;
  }
}

void GameAIHandler::OnFrame() {
  HumansMovement();
  CarsMovement();
}

void GameAIHandler::GenerateAI() {
  // Indexed: a spawn never adds or drops areas, but it may grow another list.
  for (std::size_t i = 0; i < playerNearestAreaAI.size(); ++i) {
    if (AIHandler* area = playerNearestAreaAI[i].Get()) area->InitAI();
  }
  for (std::size_t i = 0; i < playerNearestAreaAICars.size(); ++i) {
    if (AICarsHandler* area = playerNearestAreaAICars[i].Get()) area->InitAI();
  }
}

bool GameAIHandler::Moves(const AIController& pedestrian) {
  return !pedestrian.isDead && pedestrian.startMoving && !pedestrian.DinoEating &&
         pedestrian.Owner().ActiveInHierarchy();
}

void GameAIHandler::HumansMovement() {
  const GameObject* dinosaur = Dinosaur();
  const float dt = Time::Delta();
  for (const Ref<AIController>& entry : allAIHumans) {
    AIController* pedestrian = entry.Get();
    if (pedestrian && Moves(*pedestrian)) MoveOne(*pedestrian, dinosaur, dt);
  }
}

void GameAIHandler::MoveOne(AIController& pedestrian, const GameObject* dinosaur, float dt) const {
  Transform& body = pedestrian.Tf();
  // Calming down is one-way here: once a runner walks, its distance is no longer measured, and a
  // dinosaur coming back doesn't make it run again in this method.
  if (!pedestrian.isWalking && dinosaur) {
    pedestrian.distanceVectorToPlayer = body.Position() - dinosaur->Tf().Position();
    pedestrian.distanceToPlayer = pedestrian.distanceVectorToPlayer.SqrMagnitude();
    const float calm = float(maxDistanceWhileShooting);
    // Squares are compared, which spares a square root: with the limit at 35 units, a squared
    // distance above 1225 calms the runner.
    if (pedestrian.distanceToPlayer > calm * calm) pedestrian.isWalking = true;
  }
  const float pace = pedestrian.isWalking ? pedestrian.moveSpeed / 2 : pedestrian.moveSpeed;
  body.SetPosition(body.Position() + pedestrian.moveDirection * (pace * dt));
  // Only a change: finding the parameter every frame costs more than the walk itself.
  const float shown = pedestrian.isWalking ? 1.0f : 2.0f;
  if (pedestrian.shownMoveSpeed == shown) return;
  pedestrian.shownMoveSpeed = shown;
  if (Stompvale::Animator* animator = pedestrian.Animator()) animator->SetFloat("MoveSpeed", shown);
}

void GameAIHandler::CarsMovement() {
  const GameObject* held = HeldByDinosaur();
  const float dt = Time::Delta();
  // The loop holds iterators into allAICars, so nothing called from it may add or drop entries.
  for (const Ref<AICarController>& entry : allAICars) {
    AICarController* car = entry.Get();
    if (!car || !car->startMoving || car->brake) continue;
    // In the jaws, to be crushed or thrown: it stays put until its area sends it out anew.
    if (held == &car->Owner()) {
      car->startMoving = false;
      continue;
    }
    if (car->Wrecked()) continue;
    if (!car->HasLiveTarget()) car->RetargetToNearestWaypoint();
    DriveOne(*car, dt);
  }
}

void GameAIHandler::DriveOne(AICarController& car, float dt) {
  Transform& body = car.Tf();
  body.SetPosition(body.Position() + car.moveDirection * (car.speed * dt));
  body.SetRotation(Quaternion::Slerp(body.Rotation(), car.rotateDirection, kCarTurnRate * dt));
}

std::array<Vector3, AICarController::kCurvePoints> GameAIHandler::FindParabolaPath(
    Vector3 dummyStart, Vector3 dummyMiddle, Vector3 dummyEnd) {
  std::array<Vector3, AICarController::kCurvePoints> points{};
  for (int i = 1; i <= AICarController::kCurvePoints; ++i) {
    const float t = float(i) / float(AICarController::kCurvePoints);
    const float u = 1 - t;
    // With start (0,0,0), middle (10,0,0) and end (10,0,10), i = 1 gives t = 0.2 and the weights
    // 0.64, 0.32 and 0.04, hence (3.6, 0, 0.4); at i = 5 only the end has any weight. The start
    // itself is not among the points.
    points[std::size_t(i - 1)] =
        dummyStart * (u * u) + dummyMiddle * (2 * t * u) + dummyEnd * (t * t);
  }
  return points;
}

}  // namespace Stompvale::AI
