// A theme map's description (*_map.json) as the map builder lays it out: any text gives a map
// root, and a description that isn't whole is logged, never a crash. Each run builds into a new
// scene of one engine.

#include <cstdlib>
#include <string_view>

#include "content/map_builder.h"
#include "platform/log.h"
#include "platform/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Stompvale::Log::SetEcho(false);
  Stompvale::Engine engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Stompvale::GameObject& map = Stompvale::BuildMapFrom(text, "fuzz_map.json");
  if (map.Name() != "Map") std::abort();
  return 0;
}
