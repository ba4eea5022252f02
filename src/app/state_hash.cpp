#include "app/state_hash.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "content/population_report.h"
#include "dinosaur/dinosaur_report.h"
#include "hostiles/hostiles_report.h"
#include "level/level_report.h"
#include "platform/runtime.h"
#include "profile/profile_report.h"

namespace Stompvale {
namespace {

using Json = nlohmann::ordered_json;

// A float's last bits differ with the order of its sums; a step of 1e-4 hides that and keeps
// every difference a player could see.
constexpr double kQuantum = 1e-4;

Json Quantised(const Json& value) {
  if (value.is_number_float()) {
    const double v = value.get<double>();
    if (!std::isfinite(v)) return fmt::format("{}", v);
    return int64_t(std::llround(v / kQuantum));
  }
  if (!value.is_structured()) return value;
  Json out = value.is_array() ? Json::array() : Json::object();
  for (const auto& [key, item] : value.items()) {
    if (value.is_array()) {
      out.push_back(Quantised(item));
    } else {
      out[key] = Quantised(item);
    }
  }
  return out;
}

// The save keeps the wall clock's dates for the daily bonus and the vehicle's timer.
Json SaveWithoutDates() {
  Json save = SaveReport();
  if (save.is_object()) {
    save.erase("DailyBonusTime");
    save.erase("TimerVehicleUnlock");
  }
  return save;
}

}  // namespace

Json SimulationState(const Engine& engine) {
  const Engine::Clock& clock = engine.GetClock();
  Json state;
  state["clock"] = {
      {"frames", clock.frames}, {"gameMicros", clock.gameMicros}, {"timeScale", clock.scale}};
  state["dinosaur"] = DinosaurReport();
  state["population"] = PopulationReport();
  state["hostiles"] = HostilesReport();
  state["level"] = LevelReport();
  state["hud"] = HudReport();
  state["profile"] = ProfileReport();
  state["save"] = SaveWithoutDates();
  return Quantised(state);
}

std::string HashOfState(const Json& state) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : state.dump()) {
    hash ^= uint8_t(c);
    hash *= 0x100000001b3ull;
  }
  return fmt::format("{:016x}", hash);
}

std::string StateHash(const Engine& engine) {
  return HashOfState(SimulationState(engine));
}

}  // namespace Stompvale
