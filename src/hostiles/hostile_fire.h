#pragma once
// What every hostile shares: whether the fight is on, where a spawn lands on the mesh, its agent
// checked at each use, and the enemy shot through the bullet pools.

#include <string_view>

#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/physics.h"

namespace Stompvale::Hostiles {

// How far from its spawn an enemy may be put on the mesh.
inline constexpr float kPlacementRadius = 500;
// Where a shot that hits nothing flies to, along the aim.
inline constexpr float kMissRange = 300;

// The run is under way and has no outcome yet: enemies fire and the dinosaur can be hurt. Before
// Start, once the missions are met, after a death or on any end page, nothing fights.
bool FightIsOn();
// An enemy that is in the scene and can still fight: not a dead soldier nor a wreck.
bool IsLive(const GameObject& enemy);
// Moves `object` to the nearest walkable point within kPlacementRadius; false when there is none.
bool PlaceOnMesh(GameObject& object, NavMeshHit& sample);
// The agent, or null. An enemy without one is logged the first time, with its name and place, so
// that a designer sees the spawn that missed the mesh.
NavMeshAgent* CheckedAgent(const Ref<NavMeshAgent>& agent, const GameObject& enemy, bool& logged);
// The dinosaur's hit box, which the enemies aim at and the ape's blows land on; null when it has
// none.
GameObject* DinosaurBody(const GameObject& dino);
// Where an enemy aims at the dinosaur: the middle of its hit box, or `above` its feet without one.
Vector3 AimPoint(const GameObject& dino, const GameObject* body, Vector3 above);
// No building or wall stands on the way from `shooter`'s gun at `from` to `to`: the ray meets
// the dinosaur first, something that moves, or nothing at all.
bool ClearLineOfFire(const GameObject& shooter, Vector3 from, Vector3 to, const GameObject& dino);
// How near an enemy comes while a building or a wall stands in its line of fire.
inline constexpr float kCloseInDistance = 5;
// Takes a free bullet of the pool `poolTag`, starts it at `start` and sends it where the ray from
// `aim` along its forward axis hits, past `shooter`'s own body, hurting the dinosaur by `damage`
// if that is what it hit; a ray that hits nothing sends it kMissRange along the aim, harming
// nothing. Null when no bullet was free. `hit` keeps the ray's result.
GameObject* FireEnemyBullet(const GameObject& shooter, std::string_view poolTag, Vector3 start,
                            const Transform& aim, float damage, RaycastHit& hit);

}  // namespace Stompvale::Hostiles
