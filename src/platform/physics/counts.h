#pragma once
// How much the current engine's physics world holds, without naming Bullet: the tests see from it
// that what leaves the world is freed.

namespace Stompvale::PhysicsCounts {

// Objects in Bullet's world: bodies, colliders that are no body's part, movers.
int BulletObjects();
// Our records of colliders, bodies, movers and wheels.
int Records();

}  // namespace Stompvale::PhysicsCounts
