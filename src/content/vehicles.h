#pragma once
// The cars of the city as templates: parked cars that the dinosaur crushes, throws and wrecks,
// and the traffic's cars, from traffic.json, which drive the streets on the same crashable body.

#include <vector>

#include "platform/color.h"
#include "platform/engine.h"

namespace Stompvale {

Template CarTemplate(Color paint);

std::vector<Template> TrafficCarTemplates();
// A trigger volume on "AICarWayPoint": one point of a car's corner curve.
Template CurvePointTemplate();

// How many of each traffic car and of the curve points the level makes before it starts.
struct TrafficReserve {
  int perCar = 1;
  int curvePoints = 0;
};
TrafficReserve ReadTrafficReserve();

}  // namespace Stompvale
