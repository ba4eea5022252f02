#pragma once
// A level played by the bot through the real runner: before every frame the bot's steps are
// applied with the run's own script actions, as the runner applies a script's, and the outcome
// of each level it meets is noted as it falls.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "bot/autoplay.h"
#include "bot/level_watch.h"
#include "content/scenes.h"
#include "platform/files.h"
#include "platform/headless/run_setup.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "support/temp_dir.h"

namespace Stompvale {

using Bot::LevelOutcome;

struct BotRun {
  std::vector<LevelOutcome> levels;
  std::vector<std::string> steps;  // "frame: step", every step the bot gave
  std::vector<std::string> refused;
  nlohmann::json report;

  std::string outcomes;  // each level's, as the watch describes them

  std::string Describe() const {
    return outcomes + "level: " + report["level"].dump() + "\nlog: " + report["log"].dump() + "\n";
  }
};

class BotDriver {
 public:
  BotDriver(StartOptions start, uint64_t seed, std::size_t levelsToPlay)
      : hooks_(StompvaleHooks(start)),
        hands_(RunActions(hooks_)),
        bot_(MakeAutoplay(seed)),
        levelsToPlay_(levelsToPlay) {
    hooks_.actions["autoplay"] = {[](const nlohmann::json&) { return std::string(); },
                                  [this](Engine& engine, const nlohmann::json&) { Frame(engine); },
                                  {}};
  }
  BotDriver(const BotDriver&) = delete;
  BotDriver& operator=(const BotDriver&) = delete;

  // Plays at most `seconds` on `dataDir`, ending once the levels asked for have their outcome;
  // from start-up into `scene` when one is named.
  BotRun Play(const std::filesystem::path& dataDir, double seconds, const std::string& scene = "") {
    const TempDir files;
    nlohmann::json script = nlohmann::json::array();
    for (int64_t frame = 1; frame <= int64_t(seconds * kFps); ++frame)
      script.push_back({{"at", double(FrameStartMicros(frame, kFps)) * 1e-6}, {"autoplay", true}});
    std::ofstream(files / "bot.json") << script.dump();
    HeadlessOptions options;
    options.scene = scene;
    options.dataDir = dataDir;
    options.seconds = seconds;
    options.script = files / "bot.json";
    options.report = files / "report.json";
    EXPECT_EQ(RunHeadless(options, hooks_), 0);
    Log::SetEcho(true);
    std::string text;
    ReadTextFile(files / "report.json", text, nullptr);
    run_.report = nlohmann::json::parse(text, nullptr, false);
    return std::move(run_);
  }

 private:
  static constexpr int kFps = 60;

  void Frame(Engine& engine) {
    Watch(engine);
    for (const nlohmann::json& step : bot_->Steps(engine)) {
      run_.steps.push_back(std::to_string(engine.GetClock().frames) + ": " + step.dump());
      std::string action;
      for (const auto& [key, value] : step.items()) {
        if (hands_.contains(key)) action = key;
      }
      const auto hand = hands_.find(action);
      const std::string why = hand == hands_.end() ? "no action" : hand->second.check(step);
      if (!why.empty() || action == "kill") {
        run_.refused.push_back(step.dump() + ": " + why);
        continue;
      }
      hand->second.apply(engine, step);
    }
  }

  // Ends the run once the levels asked for have their outcome.
  void Watch(Engine& engine) {
    if (!watch_.Frame(engine)) return;
    run_.levels = watch_.Outcomes();
    run_.outcomes = watch_.Describe();
    if (run_.levels.size() >= levelsToPlay_) engine.RequestQuit();
  }

  GameHooks hooks_;
  const ScriptActions hands_;
  std::unique_ptr<Autoplay> bot_;
  std::size_t levelsToPlay_;
  BotRun run_;
  Bot::LevelWatch watch_;
};

// Plays `levels` levels from the start the options give, on a new save.
inline BotRun PlayNewSave(StartOptions start, uint64_t seed, double seconds,
                          std::size_t levels = 1) {
  const TempDir dir;
  BotDriver driver(start, seed, levels);
  return driver.Play(dir.Path(), seconds);
}

}  // namespace Stompvale
