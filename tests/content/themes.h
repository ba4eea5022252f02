#pragma once
// The three theme maps and their level catalogues, for tests run once on each.

#include <string>

namespace Stompvale {

struct Theme {
  const char* map;
  const char* levels;
};
inline constexpr Theme kThemes[] = {{"city_map.json", "city_levels.json"},
                                    {"egypt_map.json", "egypt_levels.json"},
                                    {"sea_map.json", "sea_levels.json"}};

// "city", "egypt" or "sea": a test name's suffix.
inline std::string ThemeName(const Theme& theme) {
  const std::string map = theme.map;
  return map.substr(0, map.find('_'));
}

}  // namespace Stompvale
