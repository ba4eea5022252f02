#include "platform/headless/script.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <span>

#include "platform/controls.h"
#include "platform/input.h"
#include "platform/joystick.h"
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

// A drag is spelled out as one step per frame, so it can't be longer than a designer would want.
constexpr double kMaxDragSeconds = 60;

std::string CheckName(const nlohmann::json& step, const std::string& action,
                      std::span<const std::string_view> names) {
  std::string known;
  for (std::string_view name : names)
    known += (known.empty() ? "" : ", ") + std::string(name);
  const nlohmann::json& value = step[action];
  if (value.is_string() &&
      std::find(names.begin(), names.end(), value.get<std::string>()) != names.end()) {
    return "";
  }
  return "\"" + action + "\" must be one of " + known;
}

// Seconds given under "seconds": absent is fine unless required.
std::string CheckSeconds(const nlohmann::json& step, bool required) {
  const auto seconds = step.find("seconds");
  if (seconds == step.end() && !required) return "";
  if (seconds == step.end() || !seconds->is_number() || *seconds < 0) {
    return "\"seconds\" must be a number of seconds, 0 or more";
  }
  return "";
}

std::string CheckFinger(const nlohmann::json& step, const std::string& action) {
  const nlohmann::json& finger = step[action];
  if (!finger.is_number_integer() || finger < 0 || finger > INT_MAX) {
    return "\"" + action + "\" must be a finger number, 0 or more";
  }
  return "";
}

bool IsPoint(const nlohmann::json& value) {
  return value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number();
}

Vector2 PointOf(const nlohmann::json& value) {
  return {value[0].get<float>(), value[1].get<float>()};
}

int FingerOf(const nlohmann::json& value) {
  return value.get<int>();
}

std::string CheckAxis(const nlohmann::json& s) {
  if (auto e = CheckName(s, "axis", VirtualInput::AxisNames()); !e.empty()) return e;
  const auto value = s.find("value");
  if (value == s.end() || !value->is_number() || *value < -1 || *value > 1) {
    return std::string("\"value\" must be a number from -1 to 1");
  }
  return std::string();
}

std::string CheckButton(const nlohmann::json& s) {
  if (auto e = CheckName(s, "button", VirtualInput::ButtonNames()); !e.empty()) return e;
  const auto up = s.find("up");
  if (up != s.end() && !up->is_boolean()) return std::string("\"up\" must be true or false");
  if (up != s.end() && *up == true && s.contains("seconds")) {
    return std::string("a button is either held (for \"seconds\") or let go (\"up\"), not both");
  }
  return CheckSeconds(s, false);
}

std::string CheckTouch(const nlohmann::json& s) {
  if (auto e = CheckFinger(s, "touch"); !e.empty()) return e;
  const auto x = s.find("x"), y = s.find("y");
  if (x == s.end() || y == s.end() || !x->is_number() || !y->is_number()) {
    return std::string("a touch needs \"x\" and \"y\" in screen pixels");
  }
  return std::string();
}

std::string CheckLift(const nlohmann::json& s) {
  if (auto e = CheckFinger(s, "lift"); !e.empty()) return e;
  const auto x = s.find("x"), y = s.find("y");
  if (x == s.end() && y == s.end()) return std::string();
  if (x == s.end() || y == s.end() || !x->is_number() || !y->is_number()) {
    return std::string("a lift's point needs both \"x\" and \"y\" in screen pixels");
  }
  return std::string();
}

std::string CheckDrag(const nlohmann::json& s) {
  if (auto e = CheckFinger(s, "drag"); !e.empty()) return e;
  if (!IsPoint(s.value("from", nlohmann::json())) || !IsPoint(s.value("to", nlohmann::json()))) {
    return std::string("a drag needs \"from\" and \"to\" as [x, y] in screen pixels");
  }
  if (auto e = CheckSeconds(s, true); !e.empty()) return e;
  if (s["seconds"] > kMaxDragSeconds) {
    return "a drag lasts at most " + std::to_string(int(kMaxDragSeconds)) + " seconds";
  }
  return std::string();
}

// The first frame before which a step at `at` is applied. Times past any run (thousands of
// years) all map to one far frame, which keeps the microsecond sums from overflowing.
int64_t FrameOf(double at, int fps) {
  constexpr int64_t kFarFrame = 1'000'000'000'000;
  int64_t frame = std::clamp<int64_t>(int64_t(std::min(at * fps, double(kFarFrame))), 1, kFarFrame);
  while (frame > 1 && StepDue(at, frame - 1, fps))
    --frame;
  while (frame < kFarFrame && !StepDue(at, frame, fps))
    ++frame;
  return frame;
}

double FrameStartSeconds(int64_t frame, int fps) {
  return double(FrameStartMicros(frame, fps)) * 1e-6;
}

// A drag lands in its step's frame, then moves once a frame along the line so that it reaches
// `to` when the seconds are up, and lifts in the frame after. The times are the frames' own
// starts, so each move falls in its frame however the drag's time sits on the grid. The drag is
// a copy: the list it came from grows here.
void ExpandDrag(ScriptStep drag, int fps, std::vector<ScriptStep>& steps) {
  const nlohmann::json& finger = drag.args["drag"];
  const Vector2 from = PointOf(drag.args["from"]), to = PointOf(drag.args["to"]);
  const int64_t first = FrameOf(drag.at, fps);
  const int64_t moves =
      std::max<int64_t>(1, std::llround(drag.args["seconds"].get<double>() * fps));
  for (int64_t k = 1; k <= moves; ++k) {
    const Vector2 p = Vector2::Lerp(from, to, float(double(k) / double(moves)));
    steps.push_back({FrameStartSeconds(first + k, fps),
                     "touch",
                     {{"at", 0}, {"touch", finger}, {"x", p.x}, {"y", p.y}}});
  }
  steps.push_back(
      {FrameStartSeconds(first + moves + 1, fps), "lift", {{"at", 0}, {"lift", finger}}});
}

}  // namespace

// Brackets inside strings don't count.
int JsonNestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size() && deepest <= limit; ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

namespace {

// The script as a JSON array, or nullopt with `error` set.
std::optional<nlohmann::json> ParseSteps(std::string_view text, std::string& error) {
  if (JsonNestingDepth(text, kMaxScriptNesting) > kMaxScriptNesting) {
    error =
        "nested deeper than " + std::to_string(kMaxScriptNesting) + " levels of arrays and objects";
    return std::nullopt;
  }
  nlohmann::json script = nlohmann::json::parse(text, nullptr, false);
  if (script.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!script.is_array()) {
    error = "the script must be a JSON array of steps";
    return std::nullopt;
  }
  return script;
}

std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names)
    list += (list.empty() ? "" : ", ") + name;
  return list;
}

// The one action the step names, in `action`; an error text when it names none or several.
std::string FindAction(const nlohmann::json& step, const ScriptActions& actions,
                       std::string& action) {
  for (const auto& [key, value] : step.items()) {
    if (key == "at" || !actions.contains(key)) continue;
    if (!action.empty())
      return "one step does one thing, not \"" + action + "\" and \"" + key + "\"";
    action = key;
  }
  if (!action.empty()) return "";
  std::vector<std::string> known;
  for (const auto& [name, _] : actions)
    known.push_back(name);
  return "no known action in the step (known: " + NameList(known) + ")";
}

// A field the action doesn't take is a typo ("sekonds") that would otherwise be ignored.
std::string CheckFields(const nlohmann::json& step, const std::string& action,
                        const ScriptAction& kind) {
  for (const auto& [key, value] : step.items()) {
    if (key == "at" || key == action ||
        std::find(kind.fields.begin(), kind.fields.end(), key) != kind.fields.end()) {
      continue;
    }
    std::vector<std::string> taken = {"at", action};
    taken.insert(taken.end(), kind.fields.begin(), kind.fields.end());
    return "unknown field \"" + key + "\" (a \"" + action + "\" step takes " + NameList(taken) +
           ")";
  }
  return "";
}

// Checks one step of the script and finds its action; returns an error text, or "".
std::string CheckStep(const nlohmann::json& step, const ScriptActions& actions,
                      std::string& action) {
  if (!step.is_object())
    return "a step must be an object such as {\"at\": 1, \"press\": \"Space\"}";
  const auto at = step.find("at");
  if (at == step.end() || !at->is_number() || *at < 0) {
    return "\"at\" must give the step's time in seconds, 0 or more";
  }
  return CheckStepAction(step, actions, action);
}

}  // namespace

std::string CheckStepAction(const nlohmann::json& step, const ScriptActions& actions,
                            std::string& action) {
  if (!step.is_object()) return "a step must be an object such as {\"press\": \"Space\"}";
  if (std::string why = FindAction(step, actions, action); !why.empty()) return why;
  const ScriptAction& kind = actions.find(action)->second;
  if (std::string why = CheckFields(step, action, kind); !why.empty()) return why;
  return kind.check(step);
}

// A press and a timed hold end by themselves; the release is a step of its own, a press's at the
// start of the frame after the one it lands in, so the key is down for one whole frame wherever
// the press sits on the grid.
void AddScriptStep(ScriptStep step, int fps, std::vector<ScriptStep>& steps) {
  const nlohmann::json& args = step.args;
  const double at = step.at;
  steps.push_back(step);
  if (step.action == "press") {
    steps.push_back({FrameStartSeconds(FrameOf(at, fps) + 1, fps),
                     "release",
                     {{"at", 0}, {"release", args["press"]}}});
  } else if (step.action == "hold" && args.contains("seconds")) {
    steps.push_back(
        {at + args["seconds"].get<double>(), "release", {{"at", 0}, {"release", args["hold"]}}});
  } else if (step.action == "button" && args.contains("seconds")) {
    steps.push_back({at + args["seconds"].get<double>(),
                     "button",
                     {{"at", 0}, {"button", args["button"]}, {"up", true}}});
  } else if (step.action == "drag") {
    ExpandDrag(step, fps, steps);
  }
}

namespace {

void AddKeyActions(ScriptActions& actions) {
  // A press goes down now and up one frame later, which is what a tap on a key gives.
  actions["press"] = {
      [](const nlohmann::json& s) { return CheckKey(s["press"]); },
      [](Engine&, const nlohmann::json& s) { Input::SetKey(KeyOf(s["press"]), true); },
      {}};
  actions["hold"] = {
      [](const nlohmann::json& s) {
        if (auto e = CheckKey(s["hold"]); !e.empty()) return e;
        return CheckSeconds(s, false);
      },
      [](Engine&, const nlohmann::json& s) { Input::SetKey(KeyOf(s["hold"]), true); },
      {"seconds"}};
  // Text typed as a keyboard's layout gives it, for the text field that has the keys: the frame
  // after the step reads it, and no key reads as pressed.
  actions["type"] = {
      [](const nlohmann::json& s) {
        return s["type"].is_string() ? std::string() : std::string("\"type\" must be a text");
      },
      [](Engine&, const nlohmann::json& s) { Input::TypeText(s["type"].get<std::string>()); },
      {}};
  actions["release"] = {
      [](const nlohmann::json& s) { return CheckKey(s["release"]); },
      [](Engine&, const nlohmann::json& s) { Input::SetKey(KeyOf(s["release"]), false); },
      {}};
}

void ClickButton(Engine& engine, const nlohmann::json& step) {
  const std::string path = step["click"].get<std::string>();
  GameObject* object = engine.Find(path);
  Button* button = object ? object->GetComponent<Button>() : nullptr;
  if (!button) {
    Log::Warn("Script: no button \"{}\" is shown", path);
  } else if (!button->Click()) {
    Log::Warn("Script: button \"{}\" can't be clicked now", path);
  }
}

// The app going to the background and back, and taps on buttons.
void AddAppActions(ScriptActions& actions) {
  actions["app"] = {
      [](const nlohmann::json& s) {
        const auto& v = s["app"];
        if (v != "pause" && v != "resume") {
          return std::string("\"app\" must be \"pause\" or \"resume\"");
        }
        return std::string();
      },
      [](Engine& engine, const nlohmann::json& s) { engine.SetAppPaused(s["app"] == "pause"); },
      {}};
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
      ClickButton,
      {}};
}

void AddJoystickActions(ScriptActions& actions) {
  // The virtual joystick: an axis keeps its value until changed; a button is held until an "up"
  // step, or for its "seconds".
  actions["axis"] = {CheckAxis,
                     [](Engine&, const nlohmann::json& s) {
                       VirtualInput::SetAxis(s["axis"].get<std::string>(), s["value"].get<float>());
                     },
                     {"value"}};
  actions["button"] = {CheckButton,
                       [](Engine&, const nlohmann::json& s) {
                         VirtualInput::SetButton(s["button"].get<std::string>(),
                                                 !s.value("up", false));
                       },
                       {"up", "seconds"}};
}

// A finger lands or moves for the game, and for the taps on buttons as a window's finger does.
void Touch(int finger, Vector2 point) {
  Input::SetTouch(finger, point);
  Ui::TrackFinger(finger, point);
}

void AddFingerActions(ScriptActions& actions) {
  // Fingers by number, at screen pixels from the top left: "touch" lands or moves one, "lift"
  // takes it away, "drag" does all three over time.
  actions["touch"] = {CheckTouch,
                      [](Engine&, const nlohmann::json& s) {
                        Touch(FingerOf(s["touch"]), {s["x"].get<float>(), s["y"].get<float>()});
                      },
                      {"x", "y"}};
  // A lift with "x" and "y" ends where the finger left the screen, as a window's does.
  actions["lift"] = {CheckLift,
                     [](Engine&, const nlohmann::json& s) {
                       const int finger = FingerOf(s["lift"]);
                       Input::ReleaseTouch(finger);
                       if (s.contains("x"))
                         Ui::TrackFinger(finger, {s["x"].get<float>(), s["y"].get<float>()});
                       Ui::LiftFinger(finger);
                     },
                     {"x", "y"}};
  actions["drag"] = {
      CheckDrag,
      [](Engine&, const nlohmann::json& s) { Touch(FingerOf(s["drag"]), PointOf(s["from"])); },
      {"from", "to", "seconds"}};
}

constexpr std::string_view kPadButtonNames[] = {"A", "B", "X", "Y", "Up", "Down", "Left", "Right"};

std::string CheckPadButton(const nlohmann::json& s) {
  if (auto e = CheckName(s, "padButton", kPadButtonNames); !e.empty()) return e;
  const auto up = s.find("up");
  return up == s.end() || up->is_boolean() ? "" : "\"up\" must be true or false";
}

// A gamepad's face buttons are the game's controls as well as the menus' focus; the d-pad is
// only the focus's.
void PressPadButton(const nlohmann::json& s) {
  const auto name = s["padButton"].get<std::string>();
  const auto index = std::find(std::begin(kPadButtonNames), std::end(kPadButtonNames), name) -
                     std::begin(kPadButtonNames);
  const bool down = !s.value("up", false);
  if (index <= int(PadButton::Y)) Controls::SetPadButton(PadButton(index), down);
  Input::SetPadButton(GamepadButton(index), down);
}

std::string CheckPadValue(const nlohmann::json& value, const std::string& name) {
  return value.is_number() && value >= -1 && value <= 1
             ? ""
             : "\"" + name + "\" must be a number from -1 to 1";
}

void AddPadActions(ScriptActions& actions) {
  actions["padButton"] = {
      CheckPadButton, [](Engine&, const nlohmann::json& s) { PressPadButton(s); }, {"up"}};
  // The left stick as the menus' focus reads it; what it does to the axes comes as "axis" steps.
  actions["padStick"] = {
      [](const nlohmann::json& s) {
        if (!IsPoint(s["padStick"])) return std::string("\"padStick\" must be [x, y]");
        if (auto e = CheckPadValue(s["padStick"][0], "padStick"); !e.empty()) return e;
        return CheckPadValue(s["padStick"][1], "padStick");
      },
      [](Engine&, const nlohmann::json& s) { Input::SetPadStick(PointOf(s["padStick"])); },
      {}};
  actions["padTurn"] = {
      [](const nlohmann::json& s) { return CheckPadValue(s["padTurn"], "padTurn"); },
      [](Engine&, const nlohmann::json& s) { Controls::SetPadTurn(s["padTurn"].get<float>()); },
      {}};
}

std::string CheckFingerList(const nlohmann::json& fingers) {
  if (!fingers.is_array()) return "\"letGo\" must be a list of finger numbers";
  for (const nlohmann::json& finger : fingers) {
    if (!finger.is_number_integer() || finger < 0 || finger > INT_MAX)
      return "\"letGo\" must be a list of finger numbers";
  }
  return "";
}

// What a window does to the game when it loses focus: the fingers it had down leave the screen
// without tapping anything.
void LetGo(const nlohmann::json& fingers) {
  for (const nlohmann::json& finger : fingers)
    Input::ReleaseTouch(FingerOf(finger));
  Ui::ForgetFingers();
}

// And when it loses focus or its gamepad: the gamepad rests.
void RestPad() {
  Controls::SetPadTurn(0);
  Controls::SetPadButton(PadButton::Y, false);
  for (int button = 0; button < int(GamepadButton::Count); ++button)
    Input::SetPadButton(GamepadButton(button), false);
  Input::SetPadStick(Vector2::zero);
}

// Larger than any screen there is, small enough for any sum of pixels.
constexpr int kMaxScreenPixels = 65536;

void AddWindowActions(ScriptActions& actions) {
  AddPadActions(actions);
  actions["screen"] = {
      [](const nlohmann::json& s) {
        const nlohmann::json& size = s["screen"];
        const auto fits = [](const nlohmann::json& side) {
          return side >= 1 && side <= kMaxScreenPixels;
        };
        return IsPoint(size) && fits(size[0]) && fits(size[1])
                   ? std::string()
                   : "\"screen\" must be [width, height], each 1 to " +
                         std::to_string(kMaxScreenPixels) + " pixels";
      },
      [](Engine&, const nlohmann::json& s) { Ui::SetScreenSize(PointOf(s["screen"])); },
      {}};
  actions["letGo"] = {[](const nlohmann::json& s) { return CheckFingerList(s["letGo"]); },
                      [](Engine&, const nlohmann::json& s) { LetGo(s["letGo"]); },
                      {}};
  actions["padRest"] = {[](const nlohmann::json& s) {
                          return s["padRest"] == true ? "" : "\"padRest\" must be true";
                        },
                        [](Engine&, const nlohmann::json&) { RestPad(); },
                        {}};
}

}  // namespace

int64_t FrameStartMicros(int64_t frame, int framesPerSecond) {
  return (frame - 1) * 1'000'000 / std::max(framesPerSecond, 1);
}

bool StepDue(double at, int64_t frame, int framesPerSecond) {
  return at <= double(FrameStartMicros(frame, framesPerSecond)) * 1e-6 + 1e-9;
}

ScriptActions BasicScriptActions() {
  ScriptActions actions;
  AddKeyActions(actions);
  AddAppActions(actions);
  AddJoystickActions(actions);
  AddFingerActions(actions);
  AddWindowActions(actions);
  return actions;
}

std::optional<std::vector<ScriptStep>> ParseScript(std::string_view text,
                                                   const ScriptActions& actions, std::string& error,
                                                   int framesPerSecond) {
  const std::optional<nlohmann::json> script = ParseSteps(text, error);
  if (!script) return std::nullopt;
  std::vector<ScriptStep> steps;
  for (std::size_t i = 0; i < script->size(); ++i) {
    const nlohmann::json& step = (*script)[i];
    std::string action;
    if (std::string why = CheckStep(step, actions, action); !why.empty()) {
      error = "step " + std::to_string(i + 1) + ": " + why;
      return std::nullopt;
    }
    AddScriptStep({step["at"].get<double>(), action, step, i + 1}, framesPerSecond, steps);
  }
  std::stable_sort(steps.begin(), steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
  return steps;
}

const ScriptStep* FirstScriptedStep(std::span<const ScriptStep> unplayed) {
  const auto first = std::find_if(unplayed.begin(), unplayed.end(),
                                  [](const ScriptStep& step) { return step.number > 0; });
  return first == unplayed.end() ? nullptr : &*first;
}

}  // namespace Stompvale
