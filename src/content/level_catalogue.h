#pragma once
// A theme's level catalogue as its description reads: each level's label, time limit, start,
// spawn points, counts and survival flag. A description that isn't whole is logged and read as
// far as it is: the level scene and the menus' warnings never meet a half-read entry.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_manager_handler.h"

namespace Stompvale {

struct LevelEntry {
  struct Spot {
    float x = 0, z = 0;
  };
  std::string label;
  int time = 120;  // seconds
  Spot player;
  std::vector<Spot> spawnPoints;
  // Kills asked for, by kind in the missions' order (humans ... the ape).
  std::array<int, LevelManagerHandler::Kong + 1> counts{};
  bool survival = false;
};

// The levels of the description `text`, named `name` in what it logs. An entry that is not an
// object is skipped; a field of the wrong type keeps its default; a count below 0 counts as 0.
std::vector<LevelEntry> ReadLevelCatalogue(std::string_view text, std::string_view name);

}  // namespace Stompvale
