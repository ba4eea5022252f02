#pragma once
// A level played by the bot through the real runner: before every frame the bot's steps are
// applied with the run's own script actions, as the runner applies a script's, and the outcome
// of each level it meets is noted as it falls.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "bot/autoplay.h"
#include "content/scenes.h"
#include "dinosaur/player_controller.h"
#include "level/level_time_manager.h"
#include "level/target_manager.h"
#include "level/ui_handler.h"
#include "platform/files.h"
#include "platform/headless/run_setup.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "support/temp_dir.h"

namespace Stompvale {

// How one level the bot met ended.
struct LevelOutcome {
  std::string scene;
  bool won = false;
  double secondsPlayed = 0;  // game time from Start to the outcome
  double secondsLeft = 0;    // on the level's clock
  double health = 0, fullHealth = 0;
  std::string dinosaur;
};

struct BotRun {
  std::vector<LevelOutcome> levels;
  std::vector<std::string> steps;  // "frame: step", every step the bot gave
  std::vector<std::string> refused;
  nlohmann::json report;

  std::string Describe() const {
    std::string text;
    for (const LevelOutcome& l : levels) {
      text += l.scene + (l.won ? " won" : " lost") + " with " + l.dinosaur + " after " +
              std::to_string(l.secondsPlayed) + " s, " + std::to_string(l.secondsLeft) +
              " s left, health " + std::to_string(l.health) + " of " +
              std::to_string(l.fullHealth) + "\n";
    }
    return text + "level: " + report["level"].dump() + "\nlog: " + report["log"].dump() + "\n";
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

  // Notes the outcome of the level under way once it falls: won, or failed (the dinosaur dead
  // or the clock out, as the failed page says), and ends the run when enough have been seen.
  void Watch(Engine& engine) {
    const TargetManager* targets = TargetManager::Instance;
    const PlayerController* dino = PlayerController::Instance;
    const LevelTimeManager* clock = LevelTimeManager::Instance;
    const double now = double(engine.GetClock().gameMicros) * 1e-6;
    const std::string scene = engine.ActiveScene().Name();
    if (scene != scene_) {
      scene_ = scene;
      started_.reset();
      decided_ = false;
    }
    if (!targets || !dino || !clock || decided_) return;
    if (clock->StartTimer && !started_) started_ = now;
    const UIHandler* pages = UIHandler::Instance;
    const bool failed = pages && pages->LevelFailCanvas && pages->LevelFailCanvas->IsActive;
    if (!targets->isLevelFinished && !failed) return;
    decided_ = true;
    run_.levels.push_back({scene, targets->isLevelFinished, now - started_.value_or(now),
                           clock->TargetTime, dino->Health, dino->defaultHealth,
                           dino->Owner().Name()});
    if (run_.levels.size() >= levelsToPlay_) engine.RequestQuit();
  }

  GameHooks hooks_;
  const ScriptActions hands_;
  std::unique_ptr<Autoplay> bot_;
  std::size_t levelsToPlay_;
  BotRun run_;
  std::string scene_;
  std::optional<double> started_;
  bool decided_ = false;
};

// Plays `levels` levels from the start the options give, on a new save.
inline BotRun PlayNewSave(StartOptions start, uint64_t seed, double seconds,
                          std::size_t levels = 1) {
  const TempDir dir;
  BotDriver driver(start, seed, levels);
  return driver.Play(dir.Path(), seconds);
}

}  // namespace Stompvale
