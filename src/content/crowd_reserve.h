#pragma once
// Fills the crowd pool, when the scene is made, with as many people and cars of each template as
// the areas near the dinosaur can have out at once, so that walking the map never builds one.

#include <vector>

#include "platform/engine.h"

namespace Stompvale {

// Goes on the pool's object after the pool, whose own creation makes the first of each: a person
// without a scream, or an officer without a health bar, is logged and its template left out. The
// reserve is out, far under the map, for the scene's first frames, so that the physics world
// and the animators have room for all of it before play; then it goes back to the pool.
class CrowdReserve : public Component {
 public:
  int perCivilian = 0;  // instances of each civilian template
  int perPolice = 0;    // instances of each police template
  int wayPoints = 0;    // temporary waypoints
  int perCar = 0;       // instances of each traffic car template
  int curvePoints = 0;  // points of the cars' corner curves

  void OnCreate() override;
  void OnFrame() override;

 private:
  std::vector<Ref<GameObject>> warming_;
  int frames_ = 0;
};

}  // namespace Stompvale
