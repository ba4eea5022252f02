#pragma once
// The automation contract: the kinds of script step and the report sections that game code adds
// to a run. The headless runner and the window play the steps and write the report.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Stompvale {

class Engine;

// One kind of step, e.g. "press": checks its arguments when the script is read, applies them
// when the step's time comes.
struct ScriptAction {
  // Returns an error text, or "" when the step is well formed.
  std::function<std::string(const nlohmann::json& step)> check;
  std::function<void(Engine&, const nlohmann::json& step)> apply;
  // The step's fields besides "at" and the action's own name; any other field is a typo.
  std::vector<std::string> fields;
};
using ScriptActions = std::map<std::string, ScriptAction, std::less<>>;

// A named part of the report, made from the state at the end of the run.
using ReportSection = std::pair<std::string, std::function<nlohmann::ordered_json()>>;
using ReportSections = std::vector<ReportSection>;

}  // namespace Stompvale
