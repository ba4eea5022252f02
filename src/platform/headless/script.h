#pragma once
// The automation script: a JSON array of timed steps that the headless runner feeds to the game
// as if a player did them. Later systems add their own kinds of step.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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
};
using ScriptActions = std::map<std::string, ScriptAction, std::less<>>;

struct ScriptStep {
  double at = 0;  // seconds of real time since the run began
  std::string action;
  nlohmann::json args;  // the whole step object
};

// The steps every run understands: "press", "hold" (with "seconds"), "release" for keys, "app"
// ("pause" or "resume"), and "click" for a button by its object path.
ScriptActions BasicScriptActions();

// Parses a script; on failure returns nullopt with `error` naming the step and the problem.
std::optional<std::vector<ScriptStep>> ParseScript(std::string_view text,
                                                   const ScriptActions& actions,
                                                   std::string& error);

}  // namespace Stompvale
