// Automation scripts are files a tester hands the runner: the parser must refuse a bad one with
// a reason naming the problem, and a script it takes must come out as steps the runner can play.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/headless/script.h"
#include "platform/log.h"

namespace {

bool Playable(const std::vector<Stompvale::ScriptStep>& steps,
              const Stompvale::ScriptActions& actions) {
  const bool known = std::all_of(steps.begin(), steps.end(), [&](const Stompvale::ScriptStep& s) {
    return std::isfinite(s.at) && s.at >= 0 && actions.contains(s.action);
  });
  return known && std::is_sorted(steps.begin(), steps.end(),
                                 [](const auto& a, const auto& b) { return a.at < b.at; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Stompvale::ScriptActions actions = [] {
    Stompvale::Log::SetEcho(false);
    return Stompvale::BasicScriptActions();
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto steps = Stompvale::ParseScript(text, actions, error);
  if (!steps ? error.empty() : !Playable(*steps, actions)) std::abort();
  return 0;
}
