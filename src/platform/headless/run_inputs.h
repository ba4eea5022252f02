#pragma once
// The inputs a run gives the game, headless or in the window: the script's steps as their times
// come, the bot's, or a recording's at their frames, and the recording of all of them.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/recording.h"
#include "platform/headless/runner.h"

namespace Stompvale {

class RunInputs {
 public:
  // `keyDownFirst`: a key's release waits for a frame that has seen the key down, for a window
  // whose slow frame may bring both steps at once.
  RunInputs(const HeadlessOptions& options, const GameHooks& hooks, const ScriptActions& actions,
            std::vector<ScriptStep> script, bool keyDownFirst);

  // The frames the run lasts when it replays; nullopt otherwise.
  std::optional<int64_t> ReplayFrames() const;
  // The replayed run's step for `frame`, where the recording kept its frames' steps.
  std::optional<int64_t> ReplayedStep(int64_t frame) const;

  // Before frame `frame` (from 1), which starts `nowMicros` into the run: the recording's inputs
  // for it, or the script's steps that are due and then the bot's.
  void BeforeFrame(Engine& engine, int64_t frame, int64_t nowMicros) {
    BeginFrame(engine, frame);
    PlayDue(engine, nowMicros);
  }
  // The same in two halves, for a window whose devices' inputs come between them: the first
  // plays the recording's inputs for the frame, the second the script's and the bot's steps.
  void BeginFrame(Engine& engine, int64_t frame);
  void PlayDue(Engine& engine, int64_t nowMicros);
  // An input from a window's devices, applied now as the steps of a script are, and recorded.
  void FromWindow(Engine& engine, const nlohmann::json& step);
  // Keeps a window's frame step in the recording.
  void FrameTook(int64_t micros);

  std::span<const ScriptStep> UnplayedScript() const;
  // How far the script's clock got.
  double PlayedSeconds() const { return double(lastMicros_) * 1e-6; }
  // Writes the recording of `frames` frames where one was asked for; false with the reason on
  // stderr when it can't be written.
  bool Save(int64_t frames);

 private:
  void Apply(Engine& engine, std::string_view from, const std::string& action,
             const nlohmann::json& step);
  void PlayDue(Engine& engine, std::vector<ScriptStep>& steps, std::size_t& next,
               std::string_view from, int64_t nowMicros);
  bool IsRecording() const { return options_.record.has_value(); }
  void AskTheBot(Engine& engine, int64_t nowMicros);

  const HeadlessOptions& options_;
  const ScriptActions& actions_;
  bool keyDownFirst_;
  std::vector<ScriptStep> script_;
  std::size_t nextScript_ = 0;
  StepSource bot_;
  std::vector<ScriptStep> botSteps_;  // the bot's steps and those they spell out, by time
  std::size_t nextBot_ = 0;
  std::size_t nextReplayed_ = 0;
  int64_t frame_ = 0;
  int64_t lastMicros_ = 0;
  Recording recording_;
};

}  // namespace Stompvale
