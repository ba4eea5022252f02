// A theme's catalogue of levels (*_levels.json) as the level scene and the menus read it: any
// text gives whole entries only (counts of 0 or more, a time of 0 or more, finite spots), and a
// text that is no catalogue gives none; nothing crashes.

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "content/level_catalogue.h"
#include "platform/log.h"

namespace {

bool Finite(const Stompvale::LevelEntry::Spot& at) {
  return std::isfinite(at.x) && std::isfinite(at.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Stompvale::Log::SetEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const Stompvale::LevelEntry& level :
       Stompvale::ReadLevelCatalogue(text, "fuzz_levels.json")) {
    if (level.time < 0 || !Finite(level.player)) std::abort();
    for (const int count : level.counts)
      if (count < 0) std::abort();
    for (const auto& at : level.spawnPoints)
      if (!Finite(at)) std::abort();
  }
  return 0;
}
