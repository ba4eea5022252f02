#include "content/level_targets.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/data.h"
#include "profile/global_varibales.h"

namespace Stompvale {

using Kind = LevelManagerHandler::TargetTypes;

std::vector<Kind> LevelTargets(const GlobalVaribales& profile, int level) {
  // The level's place in its theme's list is its entry in that theme's catalogue, as in the
  // level scene.
  const std::pair<const std::vector<int>*, const char*> themes[] = {
      {&profile.EgyptSceneLevels, "egypt_levels.json"},
      {&profile.CitySceneLevels, "city_levels.json"},
      {&profile.SeaSceneLevels, "sea_levels.json"}};
  static constexpr std::pair<const char*, Kind> kCounts[] = {
      {"humans", LevelManagerHandler::Humans},
      {"vehicles", LevelManagerHandler::Vehicles},
      {"armys", LevelManagerHandler::Armys},
      {"tanks", LevelManagerHandler::Tanks},
      {"jeeps", LevelManagerHandler::Jeeps},
      {"drones", LevelManagerHandler::Drone},
      {"helicopters", LevelManagerHandler::Helicopter},
      {"kongs", LevelManagerHandler::Kong}};
  std::vector<Kind> kinds;
  for (const auto& [levels, file] : themes) {
    const auto at = std::find(levels->begin(), levels->end(), level);
    if (at == levels->end()) continue;
    const auto entries = nlohmann::json::parse(ContentData(file)).at("levels");
    const auto index = std::size_t(at - levels->begin());
    if (index >= entries.size()) return kinds;
    for (const auto& [key, kind] : kCounts)
      if (entries[index].value(key, 0) > 0) kinds.push_back(kind);
    return kinds;
  }
  return kinds;
}

}  // namespace Stompvale
