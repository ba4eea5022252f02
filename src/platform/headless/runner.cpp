#include "platform/headless/runner.h"

#include <cmath>
#include <fstream>
#include <iostream>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/time.h"

namespace Stompvale {
namespace {

int Fail(const std::string& message) {
  std::cerr << "stompvale: " << message << "\n";
  return 2;
}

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
    try {
      report[name] = section();
    } catch (const std::exception& e) {
      report[name] = nullptr;
      Log::Error("The report's '{}' could not be made: {}", name, e.what());
    }
  }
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

int RunHeadless(const HeadlessOptions& options, const GameHooks& hooks) {
  ScriptActions actions = BasicScriptActions();
  for (const auto& [name, action] : hooks.actions)
    actions[name] = action;

  std::vector<ScriptStep> steps;
  if (options.script) {
    std::string text, error;
    if (!ReadTextFile(*options.script, text, &error)) return Fail(error);
    auto parsed = ParseScript(text, actions, error, options.framesPerSecond);
    if (!parsed) return Fail(options.script->string() + ": " + error);
    steps = std::move(*parsed);
  }

  const DataPaths paths = DataPaths::Resolve(options.dataDir);
  if (std::string error; !paths.CreateFolders(&error)) return Fail(error);
  SetPersistentDataPath(paths.dataDir);
  Log::OpenFile(paths.LogFile());
  StoredSettings settings(paths.dataDir / kSettingsFileName);
  Settings::SetCurrent(&settings);

  int exitCode = 0;
  {
    Engine engine(EngineSettings{.seed = options.seed});
    if (hooks.setUp) hooks.setUp(engine);
    const std::string scene = options.scene.empty() ? hooks.firstScene : options.scene;
    if (!scene.empty() && !engine.HasScene(scene)) {
      Settings::SetCurrent(nullptr);
      return Fail("there is no scene named \"" + scene + "\"");
    }
    if (!scene.empty()) engine.StartWith(scene);

    const int fps = options.framesPerSecond;
    int64_t frames = options.frames ? *options.frames : fps;
    if (options.seconds) frames = static_cast<int64_t>(std::ceil(*options.seconds * fps - 1e-9));
    std::size_t next = 0;
    for (int64_t frame = 1; frame <= frames; ++frame) {
      // Whole microseconds that add up exactly.
      const int64_t start = FrameStartMicros(frame, fps), end = FrameStartMicros(frame + 1, fps);
      for (; next < steps.size() && StepDue(steps[next].at, frame, fps); ++next) {
        actions.find(steps[next].action)->second.apply(engine, steps[next].args);
      }
      // While the app is in the background the game doesn't run, as on a phone.
      if (!engine.AppPaused()) engine.FrameMicros(end - start);
    }
    // Ending a run is the app going away: it goes to the background first, so progress is saved.
    if (!engine.AppPaused()) engine.SetAppPaused(true);
    const nlohmann::json report = Report(engine, hooks);
    engine.Shutdown();
    if (options.report && !WriteReport(*options.report, report)) exitCode = 1;
  }
  Settings::SetCurrent(nullptr);
  Log::CloseFile();
  return exitCode;
}

}  // namespace Stompvale
