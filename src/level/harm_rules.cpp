/*
 * Decides which target kinds a dinosaur can harm and words the warning for those it can't.
 * AbilitiesOf copies the dinosaur's flags into a plain struct, CanHarm judges one kind from it,
 * and CannotHarmLine runs a mission's kinds through CanHarm and joins the names of the failures.
 */
#include "level/harm_rules.h"

#include "dinosaur/player_controller.h"
#include "menus/language_handler.h"

namespace Stompvale {

namespace {
using Kind = LevelManagerHandler::TargetTypes;

// The key of the kind's plural name; only the kinds some dinosaur can't harm have one.
const char* PluralNameKey(Kind kind) {
  switch (kind) {
    case LevelManagerHandler::Armys:
      return "kind.soldiers";
    case LevelManagerHandler::Tanks:
      return "kind.tanks";
    case LevelManagerHandler::Jeeps:
      return "kind.jeeps";
    case LevelManagerHandler::Drone:
      return "kind.drones";
    case LevelManagerHandler::Helicopter:
      return "kind.helicopters";
    default:
      // Pairs with CanHarm's default of true: a kind that CanHarm can refuse needs a key here, or
      // CannotHarmLine silently leaves it out.
      return nullptr;
  }
}
}  // namespace

HarmAbilities AbilitiesOf(const PlayerController& dino) {
  // Filled by position, so the order must follow HarmAbilities; as its members are all bool, a
  // swapped pair is easily missed.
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
    const char* key = PluralNameKey(kind);
    // Without a gun, {Humans, Tanks, Drone} skips Humans and names tanks, then drones; a kind
    // listed twice is named twice.
    if (CanHarm(dino, kind) || !key) continue;
    if (!names.empty()) names += ", ";
    names += LanguageHandler::GetCurrentLanguageText(key);
  }
  return names.empty() ? names
                       : LanguageHandler::GetCurrentLanguageText("mission.cannot_harm", names);
}

}  // namespace Stompvale
