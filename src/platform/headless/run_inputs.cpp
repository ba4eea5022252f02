/*
 * Feeds a run its inputs, from a recording or else from the script, the bot and a window's
 * devices, and notes them for a new recording. Whatever the source, an input ends in Apply, which
 * records it and then runs its action. The sources keep a cursor into a list in time order, so
 * frames must be given in order, one by one. BeginFrame sets the frame number that Apply records,
 * so it has to come before the frame's other inputs. Save comes last, once the number of frames
 * run is known.
 */
#include "platform/headless/run_inputs.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "platform/headless/output_file.h"
#include "platform/input.h"
#include "platform/log.h"

namespace Stompvale {

RunInputs::RunInputs(const HeadlessOptions& options, const GameHooks& hooks,
                     const ScriptActions& actions, std::vector<ScriptStep> script,
                     bool keyDownFirst)
    : options_(options),
      actions_(actions),
      keyDownFirst_(keyDownFirst),
      script_(std::move(script)) {
  // A replay holds the bot's steps already.
  if (options.autoplay && hooks.autoplay && !options.replay) bot_ = hooks.autoplay(options.seed);
  // What the run was asked for is copied now; the inputs and frame steps gather during the run,
  // and Save adds the frame count.
  recording_.seed = options.seed;
  recording_.scene = options.scene;
  recording_.start = options.start;
  recording_.framesPerSecond = options.framesPerSecond;
}

std::optional<int64_t> RunInputs::ReplayFrames() const {
  if (!options_.replay) return std::nullopt;
  return options_.replay->frames;
}

std::optional<int64_t> RunInputs::ReplayedStep(int64_t frame) const {
  if (!options_.replay || options_.replay->frameMicros.empty()) return std::nullopt;
  // Frames count from 1 and the list from 0, so frame 1 reads entry 0. The frame must not be past
  // the recording's last.
  return options_.replay->frameMicros[std::size_t(frame - 1)];
}

void RunInputs::BeginFrame(Engine& engine, int64_t frame) {
  frame_ = frame;
  if (!options_.replay) return;
  const std::vector<RecordedInput>& inputs = options_.replay->inputs;
  // Stops at the first input of a later frame and leaves the cursor there. A frame number passed
  // over would hold the cursor at its inputs for good.
  for (; nextReplayed_ < inputs.size() && inputs[nextReplayed_].frame == frame; ++nextReplayed_) {
    const RecordedInput& input = inputs[nextReplayed_];
    Apply(engine, input.from, input.action, input.step);
  }
}

void RunInputs::PlayDue(Engine& engine, int64_t nowMicros) {
  // Set before the replay's early return, so PlayedSeconds holds for a replay too.
  lastMicros_ = nowMicros;
  if (options_.replay) return;
  PlayDue(engine, script_, nextScript_, "script", nowMicros);
  if (bot_) AskTheBot(engine, nowMicros);
}

void RunInputs::FromWindow(Engine& engine, const nlohmann::json& step) {
  // A bad step is logged and dropped before Apply, so it is neither recorded nor run.
  std::string action;
  if (const std::string why = CheckStepAction(step, actions_, action); !why.empty()) {
    Log::Error("Window input {} not understood: {}", step.dump(), why);
    return;
  }
  Apply(engine, "window", action, step);
}

void RunInputs::FrameTook(int64_t micros) {
  if (IsRecording()) recording_.frameMicros.push_back(micros);
}

std::span<const ScriptStep> RunInputs::UnplayedScript() const {
  return std::span(script_).subspan(nextScript_);
}

bool RunInputs::Save(int64_t frames) {
  if (!options_.record) return true;
  recording_.frames = frames;
  // A window closed while it read its devices ran no frame after their last inputs.
  std::erase_if(recording_.inputs, [frames](const RecordedInput& in) { return in.frame > frames; });
  const std::string text = RecordingText(recording_);
  const WriteResult written = WriteOutputFile(
      *options_.record, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  if (!written.ok) std::cerr << "stompvale: can't write the recording: " << written.error << "\n";
  return written.ok;
}

void RunInputs::Apply(Engine& engine, std::string_view from, const std::string& action,
                      const nlohmann::json& step) {
  // What a window gives before its first frame (its screen's size) counts as given before it.
  if (IsRecording())
    recording_.inputs.push_back({std::max<int64_t>(frame_, 1), std::string(from), step, ""});
  // No check for a missing name: the action must have been found in this table before the call.
  actions_.find(action)->second.apply(engine, step);
}

void RunInputs::PlayDue(Engine& engine, std::vector<ScriptStep>& steps, std::size_t& next,
                        std::string_view from, int64_t nowMicros) {
  // The product may land a hair under the time the script gives. The added nanosecond lets a step
  // at 0.5 s play when the run stands at 500000 microseconds.
  const double now = double(nowMicros) * 1e-6 + 1e-9;
  for (; next < steps.size() && steps[next].at <= now; ++next) {
    const ScriptStep& step = steps[next];
    if (keyDownFirst_ && step.action == "release") {
      const auto key = KeyFromName(step.args["release"].get<std::string>());
      // Returns rather than skips: the release stays at the cursor and what follows it waits too,
      // so the order holds. If press and release come due together, the press is applied now and
      // the release is tried again on the next call.
      if (key && Input::GetKeyDown(*key)) return;
    }
    Apply(engine, from, step.action, step.args);
  }
}

// The bot's steps start now; those they spell out (a press's release, a drag's moves) come
// later, in time order among the others still to come.
void RunInputs::AskTheBot(Engine& engine, int64_t nowMicros) {
  // All have been played, so the list is emptied to keep it from growing through the run. The
  // cursor must go back with it.
  if (nextBot_ == botSteps_.size()) {
    botSteps_.clear();
    nextBot_ = 0;
  }
  const double now = double(nowMicros) * 1e-6;
  for (const nlohmann::json& given : bot_(engine)) {
    std::string action;
    if (const std::string why = CheckStepAction(given, actions_, action); !why.empty()) {
      Log::Warn("Autoplay: step {} refused: {}", given.dump(), why);
      continue;
    }
    std::vector<ScriptStep> spelled;
    AddScriptStep({now, action, given, 0}, options_.framesPerSecond, spelled);
    for (ScriptStep& step : spelled) {
      // The search starts at the cursor, so a new step can't land among those already played.
      // Steps of equal time keep the order in which they were given. The place is found again for
      // each step, as an insert may move the whole list.
      const auto later =
          std::upper_bound(botSteps_.begin() + std::ptrdiff_t(nextBot_), botSteps_.end(), step.at,
                           [](double at, const ScriptStep& other) { return at < other.at; });
      botSteps_.insert(later, std::move(step));
    }
  }
  // Comes after the inserts, so what the bot asks for now is played before this same frame.
  PlayDue(engine, botSteps_, nextBot_, "bot", nowMicros);
}

}  // namespace Stompvale
