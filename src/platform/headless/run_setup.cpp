/*
 * Holds the steps that surround a run's frames. RunActions builds the table that LoadScript checks
 * the script with; RunFiles::Open then takes the data folder, and StartRun gets the engine to its
 * first scene. EndRun closes the run: it pauses the app, gathers the report, shuts the engine down
 * and writes the report out. Report text passes through the UTF-8 helpers, since log lines and
 * names may hold bytes that JSON can't.
 */
#include "platform/headless/run_setup.h"

#include <fmt/format.h>

#include <iostream>

#include "platform/files.h"
#include "platform/headless/output_file.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace Stompvale {
namespace {

using Json = nlohmann::ordered_json;

// The length of the well-formed UTF-8 sequence at `at`, or 0 when the byte there starts none.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  // Past the end this reads as 0, which is no continuation byte, so a sequence cut off by the end
  // of the text fails without a check of its own.
  const auto byte = [&](std::size_t i) { return i < text.size() ? uint8_t(text[i]) : 0; };
  const auto follows = [&](std::size_t i, uint8_t low = 0x80, uint8_t high = 0xBF) {
    return byte(i) >= low && byte(i) <= high;
  };
  const uint8_t lead = byte(at);
  if (lead < 0x80) return 1;
  // C0 and C1 are left out, as they could only begin an overlong form of a one-byte character.
  if (lead >= 0xC2 && lead <= 0xDF) return follows(at + 1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // No overlong forms, no surrogates.
    const uint8_t low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    // After E0 the second byte must be A0 or more, so E0 80 80 is refused; after ED it must be 9F
    // or less, so ED A0 80, a surrogate, is refused too.
    return follows(at + 1, low, high) && follows(at + 2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // F0 80 would be overlong, and F4 90 would lie past U+10FFFF, the last code point.
    const uint8_t low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    return follows(at + 1, low, high) && follows(at + 2) && follows(at + 3) ? 4 : 0;
  }
  return 0;
}

// JSON text must be UTF-8: a log line may hold any bytes (a path, a name from a file), and those
// that aren't UTF-8 are written as \xNN instead.
std::string EscapeNonUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t n = Utf8Length(text, i); n > 0) {
      out.append(text, i, n);
      i += n;
    } else {
      // Moves on by one byte alone, so a good character right after a bad byte is still found. A
      // lone FF becomes the four characters \xff.
      out += fmt::format("\\x{:02x}", uint8_t(text[i]));
      ++i;
    }
  }
  return out;
}

// Rebuilds the value from the inside out, keys as well as texts. Numbers, booleans and null pass
// as they are.
Json Escaped(const Json& value) {
  if (value.is_string()) return EscapeNonUtf8(value.get<std::string>());
  if (value.is_array()) {
    Json out = Json::array();
    for (const Json& item : value)
      out.push_back(Escaped(item));
    return out;
  }
  if (value.is_object()) {
    Json out = Json::object();
    for (const auto& [key, item] : value.items())
      out[EscapeNonUtf8(key)] = Escaped(item);
    return out;
  }
  return value;
}

Json Report(Engine& engine, const GameHooks& hooks, bool appPaused) {
  const Engine::Clock& clock = engine.GetClock();
  Json report;
  report["scene"] = engine.ActiveScene().Name();
  report["frames"] = clock.frames;
  report["gameTime"] = double(clock.gameMicros) * 1e-6;
  report["realTime"] = double(clock.realMicros) * 1e-6;
  report["timeScale"] = clock.scale;
  report["appPaused"] = appPaused;
  // A section that throws a standard exception costs the report just its own entry, which becomes
  // null; the rest is still made.
  for (const auto& [name, section] : hooks.reportSections) {
    try {
      report[name] = section();
    } catch (const std::exception& e) {
      report[name] = nullptr;
      Log::Error("The report's '{}' could not be made: {}", name, e.what());
    }
  }
  // Taken after the sections, so an error logged by one of them is in the report.
  report["log"] = Log::Recent();
  // Must be done before the text is made: WriteReport's dump throws on bytes that aren't UTF-8.
  return Escaped(report);
}

bool WriteReport(const std::filesystem::path& path, const Json& report) {
  const std::string text = report.dump(2) + "\n";
  // A path of "-" means standard output, and the stream's state tells whether the text went out.
  if (path == "-") {
    std::cout << text;
    return bool(std::cout);
  }
  const WriteResult result =
      WriteOutputFile(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  if (!result.ok) std::cerr << "stompvale: can't write the report: " << result.error << "\n";
  return result.ok;
}

std::string UnknownScene(const std::string& name, const Engine& engine, const GameHooks& hooks) {
  std::string known;
  for (const std::string& scene : hooks.scenes) {
    // Names the engine doesn't have are left out, so the message offers scenes that can be opened.
    if (engine.HasScene(scene)) known += (known.empty() ? "" : ", ") + scene;
  }
  std::string error = "there is no scene named \"" + name + "\"";
  if (!known.empty()) error += "; the scenes are " + known;
  return error;
}

}  // namespace

ScriptActions RunActions(const GameHooks& hooks) {
  ScriptActions actions = BasicScriptActions();
  // Goes over the basic actions, so a game's action of the same name takes the place of the basic
  // one.
  for (const auto& [name, action] : hooks.actions)
    actions[name] = action;
  return actions;
}

std::optional<std::vector<ScriptStep>> LoadScript(const HeadlessOptions& options,
                                                  const ScriptActions& actions,
                                                  std::string& error) {
  // An empty list, not nullopt, which the caller takes as a failure.
  if (!options.script) return std::vector<ScriptStep>{};
  std::string text;
  if (!ReadTextFile(*options.script, text, &error)) return std::nullopt;
  auto steps = ParseScript(text, actions, error, options.framesPerSecond);
  if (!steps) error = options.script->string() + ": " + error;
  return steps;
}

void WarnUnplayedSteps(std::span<const ScriptStep> unplayed, double runSeconds) {
  const ScriptStep* first = FirstScriptedStep(unplayed);
  if (!first) return;
  Log::Warn(
      "Script: step {} (\"{}\" at {} s) and any after it come after the end of the run "
      "({} s) and were not played",
      first->number, first->action, first->at, runSeconds);
}

// Defined here and not in the header, where StoredSettings is only declared and the unique_ptr
// couldn't destroy it.
RunFiles::RunFiles() = default;

// The shared pointer to the settings is cleared before the members go. The lock is declared first
// and so is released last, after the settings are gone. Both tests matter when Open failed part of
// the way.
RunFiles::~RunFiles() {
  if (settings_) Settings::SetCurrent(nullptr);
  if (logOpen_) Log::CloseFile();
}

bool RunFiles::Open(const std::optional<std::filesystem::path>& dataDir, std::string& error) {
  const DataPaths paths = DataPaths::Resolve(dataDir);
  if (!paths.CreateFolders(&error)) return false;
  // Before anything of the folder is read: the other run may be about to write it.
  if (!lock_.Take(paths.dataDir, error)) return false;
  SetPersistentDataPath(paths.dataDir);
  Log::OpenFile(paths.LogFile());
  logOpen_ = true;
  settings_ = std::make_unique<StoredSettings>(paths.dataDir / kSettingsFileName);
  Settings::SetCurrent(settings_.get());
  return true;
}

bool StartRun(Engine& engine, const HeadlessOptions& options, const GameHooks& hooks,
              std::string& error) {
  Controls::Install(engine, hooks.controls);
  if (hooks.setUp) hooks.setUp(engine);
  // Both names are checked before a scene starts, so a wrong one fails with nothing begun. An
  // empty name means none was asked for.
  for (const std::string& scene : {hooks.firstScene, options.scene}) {
    if (!scene.empty() && !engine.HasScene(scene)) {
      error = UnknownScene(scene, engine, hooks);
      return false;
    }
  }
  // The game's own first scene wins. With a first scene A and a request for B, the engine starts
  // with A and B is opened after it; with no first scene, B is started directly.
  const std::string& first = hooks.firstScene.empty() ? options.scene : hooks.firstScene;
  if (first.empty()) return true;
  engine.StartWith(first);
  if (options.scene.empty() || options.scene == first) return true;
  if (hooks.openScene) {
    hooks.openScene(engine, options.scene);
  } else {
    engine.LoadScene(options.scene);
  }
  return true;
}

bool EndRun(Engine& engine, const GameHooks& hooks,
            const std::optional<std::filesystem::path>& report) {
  // Read before the pause below, or the report would say paused after every run.
  const bool pausedAtTheEnd = engine.AppPaused();
  if (!pausedAtTheEnd) engine.SetAppPaused(true);
  // Has to come before Shutdown, as it reads the active scene and the clock. It is a copy, so it
  // can be written after the engine is down.
  const Json state = Report(engine, hooks, pausedAtTheEnd);
  engine.Shutdown();
  return !report || WriteReport(*report, state);
}

}  // namespace Stompvale
