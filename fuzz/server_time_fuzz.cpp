// The server time is a text from the network ("day-month-year#hour:minute:second"): the parser
// must refuse anything else, and a time it takes must be a real one that reads back the same
// when written in the server's form.

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "services/plugin_manager.h"

namespace {

using Stompvale::PluginManager;

std::string ServerText(PluginManager::DateTime time) {
  using namespace std::chrono;
  const sys_days day = floor<days>(time);
  const year_month_day date(day);
  const hh_mm_ss clock(time - day);
  return fmt::format("{}-{}-{}#{}:{}:{}", unsigned(date.day()), unsigned(date.month()),
                     int(date.year()), clock.hours().count(), clock.minutes().count(),
                     clock.seconds().count());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<PluginManager::DateTime> time = PluginManager::StringToDateTime(text);
  if (!time) return 0;
  if (PluginManager::StringToDateTime(ServerText(*time)) != time) std::abort();
  return 0;
}
