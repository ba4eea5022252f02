#pragma once
// The dinosaur as the automation report shows it: where it is and faces, its health, its action
// flags and what is in its reach.

#include <nlohmann/json.hpp>

namespace Stompvale {

// Null outside a level run.
nlohmann::ordered_json DinosaurReport();

}  // namespace Stompvale
