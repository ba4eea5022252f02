#pragma once
// The dinosaur as the automation report shows it: where it is and faces, its health, its action
// flags, what is in its reach and what its gun's sights rest on.

#include <nlohmann/json.hpp>

namespace Stompvale {

// Null outside a level run.
nlohmann::ordered_json DinosaurReport();

}  // namespace Stompvale
