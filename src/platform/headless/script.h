#pragma once
// The automation script: a JSON array of timed steps that the headless runner feeds to the game
// as if a player did them. Later systems add their own kinds of step.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/automation.h"

namespace Stompvale {

struct ScriptStep {
  double at = 0;  // seconds of real time since the run began
  std::string action;
  nlohmann::json args;     // the whole step object
  std::size_t number = 0;  // the step's place in the script, from 1; 0 for one spelled out here
};

// Scripts nest objects and arrays only a few levels deep; a deeper one is refused before it is
// parsed, so no script can exhaust the stack.
constexpr int kMaxScriptNesting = 32;

// The steps every run understands: "press", "hold" (with "seconds"), "release" for keys, "type"
// for typed text, "app" ("pause" or "resume"), "click" for a button by its object path, "axis"
// and "button" for the virtual joystick, "touch", "lift" and "drag" for fingers on the screen,
// and what a window's devices give: "padButton", "padStick" and "padTurn" for a gamepad,
// "screen" for the screen's size in pixels, and "letGo" and "padRest" for fingers and a
// gamepad let go at once.
ScriptActions BasicScriptActions();

// Checks a step apart from its time and finds its one action; returns an error text, or "".
std::string CheckStepAction(const nlohmann::json& step, const ScriptActions& actions,
                            std::string& action);

// Adds a checked step at `at` seconds, and the steps it spells out (a press's release, a drag's
// moves), to `steps`, unsorted.
void AddScriptStep(ScriptStep step, int framesPerSecond, std::vector<ScriptStep>& steps);

// How deep the text's arrays and objects nest, counted without parsing it: `limit` + 1 as soon as
// it goes deeper than `limit`, so that no file can exhaust the parser's stack.
int JsonNestingDepth(std::string_view text, int limit);

// The runner's frame grid: frame n (from 1) starts at (n - 1) / fps seconds in whole
// microseconds, and the steps due by then are applied just before it.
int64_t FrameStartMicros(int64_t frame, int framesPerSecond);
bool StepDue(double at, int64_t frame, int framesPerSecond);

// Parses a script; on failure returns nullopt with `error` naming the step and the problem.
// Steps that span time (a timed hold, a drag) become their single steps here; a drag moves once
// per frame of the given rate.
std::optional<std::vector<ScriptStep>> ParseScript(std::string_view text,
                                                   const ScriptActions& actions, std::string& error,
                                                   int framesPerSecond = 60);

// The first step the script gave (not one spelled out from it) among `unplayed`, if any.
const ScriptStep* FirstScriptedStep(std::span<const ScriptStep> unplayed);

}  // namespace Stompvale
