#pragma once
// The city's people as templates, from people.json: civilians and police officers built of
// primitives on a humanoid rig, and the pedestrians' temporary waypoint. The level scenes fill
// the crowd pool with them; the map builder puts their waypoints on the population layers.

#include <vector>

#include "platform/engine.h"

namespace Stompvale {

// Names "AIHuman", "AIHumanWaypoint" and "AICarWayPoint"; harmless to call again.
void NamePopulationLayers();
int PopulationLayer(const char* name);

std::vector<Template> CivilianTemplates();
std::vector<Template> PoliceTemplates();
// A trigger volume on "AIHumanWaypoint": a flee or detour point.
Template HumanWayPointTemplate();

}  // namespace Stompvale
