#pragma once
// The menus as the automation report shows them: the page open in the menu scene and the first
// level the strip shows, or the dinosaur the selection shows and whether it is locked, owned,
// bought or selected; and the language.

#include <nlohmann/json.hpp>

namespace Stompvale {

// Null outside the menu and the dinosaur selection.
nlohmann::ordered_json MenuReport();

}  // namespace Stompvale
