/*
 * Prepares and ends a run around an Engine that the caller owns. Scripts are parsed against the
 * merged action map, RunFiles sets up the data folders before the log and the settings, and
 * StartRun lets the game register itself before a scene is looked up. EndRun pauses the app,
 * collects the report while the engine still runs, shuts it down and only then writes the report
 * out.
 */
#include "platform/headless/run_setup.h"

#include <iostream>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace Stompvale {
namespace {

nlohmann::json Report(Engine& engine, const GameHooks& hooks) {
  const Engine::Clock& clock = engine.GetClock();
  nlohmann::ordered_json report;
  report["scene"] = engine.ActiveScene().Name();
  report["frames"] = clock.frames;
  report["gameTime"] = double(clock.gameMicros) * 1e-6;
  report["realTime"] = double(clock.realMicros) * 1e-6;
  report["timeScale"] = clock.scale;
  report["appPaused"] = engine.AppPaused();
  for (const auto& [name, section] : hooks.reportSections) {
    // A section that throws becomes null, so one broken section doesn't cost the run its whole
    // report.
    try {
      report[name] = section();
    } catch (const std::exception& e) {
      report[name] = nullptr;
      Log::Error("The report's '{}' could not be made: {}", name, e.what());
    }
  }
  // Taken after the sections, so that the errors logged for failed ones can still appear here.
  report["log"] = Log::Recent();
  return report;
}

bool WriteReport(const std::filesystem::path& path, const nlohmann::json& report) {
  const std::string text = report.dump(2) + "\n";
  if (path == "-") {
    std::cout << text;
    return bool(std::cout);
  }
  const WriteResult result = WriteTextFileAtomic(path, text);
  if (!result.ok) std::cerr << "stompvale: can't write the report: " << result.error << "\n";
  return result.ok;
}

}  // namespace

ScriptActions RunActions(const GameHooks& hooks) {
  ScriptActions actions = BasicScriptActions();
  // Assignment lets a game action replace a basic one of the same name.
  for (const auto& [name, action] : hooks.actions)
    actions[name] = action;
  return actions;
}

std::optional<std::vector<ScriptStep>> LoadScript(const HeadlessOptions& options,
                                                  const ScriptActions& actions,
                                                  std::string& error) {
  if (!options.script) return std::vector<ScriptStep>{};
  std::string text;
  if (!ReadTextFile(*options.script, text, &error)) return std::nullopt;
  auto steps = ParseScript(text, actions, error, options.framesPerSecond);
  if (!steps) error = options.script->string() + ": " + error;
  return steps;
}

RunFiles::RunFiles() = default;

RunFiles::~RunFiles() {
  // Settings holds a raw pointer, so it is cleared before settings_ is destroyed. Both checks
  // matter when Open failed early and neither was set up.
  if (settings_) Settings::SetCurrent(nullptr);
  if (logOpen_) Log::CloseFile();
}

bool RunFiles::Open(const std::optional<std::filesystem::path>& dataDir, std::string& error) {
  const DataPaths paths = DataPaths::Resolve(dataDir);
  if (!paths.CreateFolders(&error)) return false;
  SetPersistentDataPath(paths.dataDir);
  Log::OpenFile(paths.LogFile());
  logOpen_ = true;
  settings_ = std::make_unique<StoredSettings>(paths.dataDir / kSettingsFileName);
  Settings::SetCurrent(settings_.get());
  return true;
}

bool StartRun(Engine& engine, const HeadlessOptions& options, const GameHooks& hooks,
              std::string& error) {
  if (hooks.setUp) hooks.setUp(engine);
  const std::string scene = options.scene.empty() ? hooks.firstScene : options.scene;
  // With neither a requested nor a first scene, the run goes ahead with none started.
  if (scene.empty()) return true;
  if (!engine.HasScene(scene)) {
    error = "there is no scene named \"" + scene + "\"";
    return false;
  }
  engine.StartWith(scene);
  return true;
}

bool EndRun(Engine& engine, const GameHooks& hooks,
            const std::optional<std::filesystem::path>& report) {
  if (!engine.AppPaused()) engine.SetAppPaused(true);
  const nlohmann::json state = Report(engine, hooks);
  engine.Shutdown();
  return !report || WriteReport(*report, state);
}

}  // namespace Stompvale
