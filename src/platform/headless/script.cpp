#include "platform/headless/script.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace Stompvale {
namespace {

std::string CheckKey(const nlohmann::json& value) {
  if (!value.is_string()) return "the key must be a name such as \"Space\" or \"W\"";
  if (!KeyFromName(value.get<std::string>())) {
    return "unknown key \"" + value.get<std::string>() + "\"";
  }
  return "";
}

Key KeyOf(const nlohmann::json& value) {
  return *KeyFromName(value.get<std::string>());
}

}  // namespace

ScriptActions BasicScriptActions() {
  ScriptActions actions;
  // A press goes down now and up one frame later, which is what a tap on a key gives.
  actions["press"] = {
      [](const nlohmann::json& s) { return CheckKey(s["press"]); },
      [](Engine&, const nlohmann::json& s) { Input::SetKey(KeyOf(s["press"]), true); }};
  actions["hold"] = {
      [](const nlohmann::json& s) {
        if (auto e = CheckKey(s["hold"]); !e.empty()) return e;
        const auto seconds = s.find("seconds");
        if (seconds != s.end() && (!seconds->is_number() || *seconds < 0)) {
          return std::string("\"seconds\" must be a number of seconds, 0 or more");
        }
        return std::string();
      },
      [](Engine&, const nlohmann::json& s) { Input::SetKey(KeyOf(s["hold"]), true); }};
  actions["release"] = {
      [](const nlohmann::json& s) { return CheckKey(s["release"]); },
      [](Engine&, const nlohmann::json& s) { Input::SetKey(KeyOf(s["release"]), false); }};
  actions["app"] = {
      [](const nlohmann::json& s) {
        const auto& v = s["app"];
        if (v != "pause" && v != "resume") {
          return std::string("\"app\" must be \"pause\" or \"resume\"");
        }
        return std::string();
      },
      [](Engine& engine, const nlohmann::json& s) { engine.SetAppPaused(s["app"] == "pause"); }};
  // A tap on a button found by its object path, "MissionPage/Start"; one that isn't there or
  // can't be clicked now is written to the log, as a player's tap on nothing would do nothing.
  actions["click"] = {
      [](const nlohmann::json& s) {
        const auto& v = s["click"];
        if (!v.is_string() || v.get<std::string>().empty()) {
          return std::string(
              "\"click\" must be a button's object path such as \"MissionPage/Start\"");
        }
        return std::string();
      },
      [](Engine& engine, const nlohmann::json& s) {
        const std::string path = s["click"].get<std::string>();
        GameObject* object = engine.Find(path);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (!button) {
          Log::Warn("Script: no button \"{}\" is shown", path);
        } else if (!button->Click()) {
          Log::Warn("Script: button \"{}\" can't be clicked now", path);
        }
      }};
  return actions;
}

std::optional<std::vector<ScriptStep>> ParseScript(std::string_view text,
                                                   const ScriptActions& actions,
                                                   std::string& error) {
  const nlohmann::json script = nlohmann::json::parse(text, nullptr, false);
  if (script.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!script.is_array()) {
    error = "the script must be a JSON array of steps";
    return std::nullopt;
  }
  std::vector<ScriptStep> steps;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const nlohmann::json& step = script[i];
    auto fail = [&](const std::string& why) {
      error = "step " + std::to_string(i + 1) + ": " + why;
      return std::nullopt;
    };
    if (!step.is_object())
      return fail("a step must be an object such as {\"at\": 1, \"press\": \"Space\"}");
    const auto at = step.find("at");
    if (at == step.end() || !at->is_number() || *at < 0) {
      return fail("\"at\" must give the step's time in seconds, 0 or more");
    }
    std::string action;
    for (const auto& [key, value] : step.items()) {
      if (key == "at" || !actions.contains(key)) continue;
      if (!action.empty())
        return fail("one step does one thing, not \"" + action + "\" and \"" + key + "\"");
      action = key;
    }
    if (action.empty()) {
      std::string known;
      for (const auto& [name, _] : actions)
        known += (known.empty() ? "" : ", ") + name;
      return fail("no known action in the step (known: " + known + ")");
    }
    if (std::string why = actions.find(action)->second.check(step); !why.empty()) return fail(why);
    steps.push_back({at->get<double>(), action, step});
    // A press and a timed hold end by themselves; the release is a step of its own, a press's
    // landing in the next frame.
    if (action == "press") {
      steps.push_back(
          {at->get<double>() + 1e-6, "release", {{"at", 0}, {"release", step["press"]}}});
    } else if (action == "hold" && step.contains("seconds")) {
      steps.push_back({at->get<double>() + step["seconds"].get<double>(),
                       "release",
                       {{"at", 0}, {"release", step["hold"]}}});
    }
  }
  std::stable_sort(steps.begin(), steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
  return steps;
}

}  // namespace Stompvale
