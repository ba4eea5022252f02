#pragma once
// The house ad in the runner's report: what became of the picture in this run, the app it
// advertises, and which menu ad the start-up showed.

#include <nlohmann/json.hpp>

namespace Stompvale {

nlohmann::ordered_json HouseAdReport();

}  // namespace Stompvale
