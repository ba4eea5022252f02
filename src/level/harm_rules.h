#pragma once
// Which mission targets a dinosaur can harm at all, from what it carries: the mission page warns
// of those it cannot, so a player knows before the clock runs out that another dinosaur is needed.

#include <string>
#include <vector>

#include "level/level_manager_handler.h"

namespace Stompvale {

class PlayerController;

// What a dinosaur carries that hurts enemies: its gun, and the upgrades the enemies check.
struct HarmAbilities {
  bool gun = false;
  bool eatArmy = false;
  bool crushJeep = false;
  bool shootJeep = false;
  bool shootTank = false;
  bool shootDrone = false;
  bool shootHelicopter = false;
};

HarmAbilities AbilitiesOf(const PlayerController& dino);

// People, traffic and the ape fall to every dinosaur's jaws; soldiers to the bite or the gun;
// jeeps to the crush and throw or an upgraded gun; tanks and flyers only to an upgraded gun.
bool CanHarm(const HarmAbilities& dino, LevelManagerHandler::TargetTypes kind);

// "This dinosaur can't harm: Tanks, Helicopters" naming those of `kinds` it cannot harm, in
// their order; empty when it can harm them all.
std::string CannotHarmLine(const HarmAbilities& dino,
                           const std::vector<LevelManagerHandler::TargetTypes>& kinds);

}  // namespace Stompvale
