/*
 * Looks a level up in the profile's theme lists, then uses its position there to pick the
 * catalogue entry whose non-zero counts become the result.
 */
#include "content/level_targets.h"

#include <algorithm>
#include <utility>

#include "content/data.h"
#include "content/level_catalogue.h"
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
  std::vector<Kind> kinds;
  for (const auto& [levels, file] : themes) {
    const auto at = std::find(levels->begin(), levels->end(), level);
    if (at == levels->end()) continue;
    const std::vector<LevelEntry> entries = ReadLevelCatalogue(ContentData(file), file);
    // A level third in its list gives index 2, whatever its own number.
    const auto index = std::size_t(at - levels->begin());
    if (index >= entries.size()) return kinds;
    // The enum values double as indexes into counts, so renumbering the kinds between Humans and
    // Kong would misread the entry.
    for (int kind = LevelManagerHandler::Humans; kind <= LevelManagerHandler::Kong; ++kind)
      if (entries[index].counts[std::size_t(kind)] > 0) kinds.push_back(Kind(kind));
    return kinds;
  }
  return kinds;
}

}  // namespace Stompvale
