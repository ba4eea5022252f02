#pragma once
// The kinds of kill a level's missions ask for, read from its theme's catalogue, so that a menu
// can warn before a level starts that the chosen dinosaur cannot harm some of them.

#include <vector>

#include "level/level_manager_handler.h"

namespace Stompvale {

class GlobalVaribales;

// In the missions' order of kinds; empty for a level in no theme or past its catalogue.
std::vector<LevelManagerHandler::TargetTypes> LevelTargets(const GlobalVaribales& profile,
                                                           int level);

}  // namespace Stompvale
