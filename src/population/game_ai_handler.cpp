#include "population/game_ai_handler.h"

#include "dinosaur/player_controller.h"
#include "level/game_manager_handler.h"
#include "platform/animation.h"
#include "platform/time.h"
#include "population/ai_controller.h"
#include "population/ai_handler.h"

namespace Stompvale::AI {

namespace {
const GameObject* Dinosaur() {
  const GameManagerHandler* run = GameManagerHandler::Instance;
  const PlayerController* player = run ? run->CurrentPlayer.Get() : nullptr;
  return player ? &player->Owner() : nullptr;
}
}  // namespace

void GameAIHandler::OnCreate() {
  Instance = this;
}

void GameAIHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameAIHandler::OnStart() {
  GenerateAI();
}

void GameAIHandler::OnFrame() {
  HumansMovement();
}

void GameAIHandler::GenerateAI() {
  // Indexed: a spawn never adds or drops areas, but it may grow another list.
  for (std::size_t i = 0; i < playerNearestAreaAI.size(); ++i) {
    if (AIHandler* area = playerNearestAreaAI[i].Get()) area->InitAI();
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
  if (!pedestrian.isWalking && dinosaur) {
    pedestrian.distanceVectorToPlayer = body.Position() - dinosaur->Tf().Position();
    pedestrian.distanceToPlayer = pedestrian.distanceVectorToPlayer.SqrMagnitude();
    const float calm = float(maxDistanceWhileShooting);
    if (pedestrian.distanceToPlayer > calm * calm) pedestrian.isWalking = true;
  }
  const float pace = pedestrian.isWalking ? pedestrian.moveSpeed / 2 : pedestrian.moveSpeed;
  body.SetPosition(body.Position() + pedestrian.moveDirection * (pace * dt));
  if (Stompvale::Animator* animator = pedestrian.Animator())
    animator->SetFloat("MoveSpeed", pedestrian.isWalking ? 1.0f : 2.0f);
}

}  // namespace Stompvale::AI
