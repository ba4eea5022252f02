#include "level/harm_rules.h"

#include "dinosaur/player_controller.h"

namespace Stompvale {

namespace {
using Kind = LevelManagerHandler::TargetTypes;

const char* PluralName(Kind kind) {
  switch (kind) {
    case LevelManagerHandler::Armys:
      return "Soldiers";
    case LevelManagerHandler::Tanks:
      return "Tanks";
    case LevelManagerHandler::Jeeps:
      return "Jeeps";
    case LevelManagerHandler::Drone:
      return "Drones";
    case LevelManagerHandler::Helicopter:
      return "Helicopters";
    default:
      return "";
  }
}
}  // namespace

HarmAbilities AbilitiesOf(const PlayerController& dino) {
  return {dino.WithGun,      dino.CanEatArmy,    dino.CanThrowOrCrashJeep, dino.CanShootJeep,
          dino.CanShootTank, dino.CanShootDrone, dino.CanShootHelicopter};
}

bool CanHarm(const HarmAbilities& dino, Kind kind) {
  // The upgrades only strengthen the gun's bullets: without a gun there are none to strengthen.
  switch (kind) {
    case LevelManagerHandler::Armys:
      return dino.eatArmy || dino.gun;
    case LevelManagerHandler::Jeeps:
      return dino.crushJeep || (dino.gun && dino.shootJeep);
    case LevelManagerHandler::Tanks:
      return dino.gun && dino.shootTank;
    case LevelManagerHandler::Drone:
      return dino.gun && dino.shootDrone;
    case LevelManagerHandler::Helicopter:
      return dino.gun && dino.shootHelicopter;
    default:
      return true;
  }
}

std::string CannotHarmLine(const HarmAbilities& dino, const std::vector<Kind>& kinds) {
  std::string names;
  for (const Kind kind : kinds) {
    if (CanHarm(dino, kind)) continue;
    if (!names.empty()) names += ", ";
    names += PluralName(kind);
  }
  return names.empty() ? names : "This dinosaur can't harm: " + names;
}

}  // namespace Stompvale
