#pragma once
// The scenes' tunables: the JSON files of src/content/data, built into the game. The scene
// builders read them by file name.

#include <string_view>

namespace Stompvale {

// The text of a data file ("city_levels.json"), or empty when there is none of that name.
std::string_view ContentData(std::string_view name);

}  // namespace Stompvale
