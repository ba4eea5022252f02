/*
 * Turns a solid obstacle in the sensor into a detour: OnTriggerEnter stops the pedestrian, then
 * Detour casts a ray along one probe direction after another and asks for a temporary waypoint at
 * the end of the first that hits nothing.
 */
#include "population/change_path.h"

#include "platform/physics.h"
#include "population/ai_controller.h"
#include "population/game_ai_handler.h"

namespace Stompvale::AI {

void ChangePath::OnCreate() {
  m_AIController = Owner().GetComponentInParent<AIController>();
}

void ChangePath::OnStart() {
  layerMask = Layers::kAll;
  for (const char* crowd : {"AIHuman", "AIHumanWaypoint"}) {
    // A negative result must not reach the shift below; a layer numbered 8, say, clears bit 8 and
    // leaves the other bits alone.
    if (const int layer = Layers::FromName(crowd); layer >= 0)
      layerMask &= ~(1u << unsigned(layer));
  }
}

bool ChangePath::IsCrowdLayer(int layer) {
  const int human = Layers::FromName("AIHuman");
  const int waypoint = Layers::FromName("AIHumanWaypoint");
  return (human >= 0 && layer == human) || (waypoint >= 0 && layer == waypoint);
}

void ChangePath::OnTriggerEnter(Collider& other) {
  if (other.IsTrigger() || IsCrowdLayer(other.Owner().Layer())) return;
  AIController* pedestrian = m_AIController.Get();
  if (!pedestrian) return;
  pedestrian->StopMoving();
  Detour(*pedestrian);
}

void ChangePath::Detour(AIController& pedestrian) const {
  const GameAIHandler* crowd = GameAIHandler::Instance;
  if (!crowd) return;
  const Vector3 feet = pedestrian.Tf().Position();
  const Vector3 origin = feet + Vector3{0, kProbeHeight, 0};
  // With every probe blocked the loop ends without a waypoint, and the pedestrian is left as the
  // caller put it: stopped.
  for (const Vector3& local : crowd->Directions()) {
    const Vector3 world = Tf().TransformDirection(local);
    RaycastHit hit;
    if (Physics::Raycast(origin, world, hit, kProbeLength, layerMask)) continue;
    pedestrian.InstantiatePathChanger(feet + world * kProbeLength);
    return;
  }
}

}  // namespace Stompvale::AI
