/*
 * Turns a JSON description into a list of level entries and logs unusable entries and positions.
 * The outer reader checks the text and finds its list, then hands each object on; smaller readers
 * test every field's type before converting it. Once the list is found, bad input costs one field,
 * spawn point or entry and the rest is still read.
 */
#include "content/level_catalogue.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace Stompvale {
namespace {

using Json = nlohmann::json;

// Entry k fills counts[k], so the order must follow the target kinds.
constexpr std::array<const char*, LevelManagerHandler::Kong + 1> kCountKeys = {
    "humans", "vehicles", "armys", "tanks", "jeeps", "drones", "helicopters", "kongs"};

// [x, z] in metres; false for anything else.
bool ReadSpot(const Json& xz, LevelEntry::Spot& out) {
  if (!xz.is_array() || xz.size() != 2 || !xz[0].is_number() || !xz[1].is_number()) return false;
  const float x = xz[0].get<float>(), z = xz[1].get<float>();
  // A number too large for a float can turn infinite, so the check follows the conversion; out
  // stays untouched on failure.
  if (!std::isfinite(x) || !std::isfinite(z)) return false;
  out = {x, z};
  return true;
}

int Whole(const Json& entry, const char* key, int otherwise) {
  const auto value = entry.find(key);
  if (value == entry.end() || !value->is_number_integer()) return otherwise;
  // Clamped while still 64-bit, so narrowing can't overflow: -3 gives 0 and 5000000 gives 1000000,
  // while 2.5 has already returned the default.
  return int(std::clamp<int64_t>(value->get<int64_t>(), 0, 1000000));
}

LevelEntry ReadEntry(const Json& entry, std::string_view name, std::size_t index) {
  LevelEntry level;
  if (const auto label = entry.find("label"); label != entry.end() && label->is_string())
    level.label = label->get<std::string>();
  level.time = Whole(entry, "time", level.time);
  for (std::size_t k = 0; k < kCountKeys.size(); ++k)
    level.counts[k] = Whole(entry, kCountKeys[k], 0);
  if (const auto survival = entry.find("survival");
      survival != entry.end() && survival->is_boolean())
    level.survival = survival->get<bool>();
  if (const auto player = entry.find("player");
      player != entry.end() && !ReadSpot(*player, level.player))
    Log::Error("{}: level {} has a start that isn't [x, z]; it starts at [0, 0]", name, index + 1);
  if (const auto points = entry.find("spawnPoints"); points != entry.end() && points->is_array()) {
    for (const Json& at : *points) {
      LevelEntry::Spot spot;
      if (ReadSpot(at, spot)) {
        level.spawnPoints.push_back(spot);
      } else {
        Log::Error("{}: level {} has a spawn point that isn't [x, z]; it is left out", name,
                   index + 1);
      }
    }
  }
  return level;
}

}  // namespace

std::vector<LevelEntry> ReadLevelCatalogue(std::string_view text, std::string_view name) {
  std::vector<LevelEntry> levels;
  // With exceptions off, malformed text yields a discarded value, which fails the object test
  // below.
  const Json data = Json::parse(text, nullptr, false);
  const Json* entries = data.is_object() && data.contains("levels") ? &data["levels"] : nullptr;
  if (!entries || !entries->is_array()) {
    Log::Error("{}: not a level catalogue (no \"levels\" list); it has no levels", name);
    return levels;
  }
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const Json& entry = (*entries)[i];
    if (!entry.is_object()) {
      Log::Error("{}: level {} is not an object; it is left out", name, i + 1);
      continue;
    }
    // i counts skipped entries too, so logged numbers match places in the list.
    levels.push_back(ReadEntry(entry, name, i));
  }
  return levels;
}

}  // namespace Stompvale
