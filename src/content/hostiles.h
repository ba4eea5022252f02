#pragma once
// The hostile forces as templates, from hostiles.json: the soldier, the jeep, the tank, the
// helicopter, the hover drone and the giant ape, built of primitives with their flashes, flames
// and synthesised sounds. The level scenes hand them to the target tracker by kind.

#include <vector>

#include "platform/engine.h"

namespace Stompvale {

// Indexed by the tracker's kind values: a template for each kind it spawns, empty for the rest.
std::vector<Template> HostileTemplates();

// The giant ape with its on-screen health bar, under `level` (the level's own objects, so both
// come and go with that level), standing ahead of the dinosaur's start at `playerStart`.
GameObject& PlaceKong(Transform& level, Vector3 playerStart);

}  // namespace Stompvale
