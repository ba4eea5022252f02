#pragma once
// The level run as the automation sees it: the "kill" script step, and the report's sections on
// the open pages, the HUD and the level's targets and flags.

#include <nlohmann/json.hpp>

#include "platform/automation.h"

namespace Stompvale {

// "kill": a kill report of a named kind ("Humans", "Armys", ...), "count" times (default 1),
// made as a victim makes it.
ScriptActions LevelScriptActions();

// Everything a tap can reach: the open pages, each with the object paths of its clickable
// buttons, then each shown canvas with its other clickable buttons (the HUD's, the menu's).
nlohmann::ordered_json PagesReport();
// Whether the HUD is shown, and the texts of its clock, mission entries and score pop-up.
nlohmann::ordered_json HudReport();
// Each target's counts and the run's flags; null outside a level.
nlohmann::ordered_json LevelReport();

}  // namespace Stompvale
