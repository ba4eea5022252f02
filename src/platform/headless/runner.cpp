/*
 * Runs the game frame by frame without a window. RunHeadless sets up the files, the engine and the
 * inputs, then loops: inputs for the frame, the frame itself, and a wait where the game asks for
 * one. The loop ends at the frame count, on a signal or when the game quits, and all three lead
 * through the same saving and report. The exit code is 2 when the run couldn't start, 1 when the
 * recording or report couldn't be written and 0 otherwise.
 */
#include "platform/headless/runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <iostream>
#include <thread>

#include "platform/headless/run_inputs.h"
#include "platform/headless/run_setup.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace Stompvale {
namespace {

int Fail(const std::string& message) {
  std::cerr << "stompvale: " << message << "\n";
  return 2;
}

// SIGINT and SIGTERM end the run after the frame under way, as closing the window does, so the
// game saves and the report is still written. The handlers from before the run come back after.
class StopOnSignal {
 public:
  StopOnSignal() {
    // Static, so a signal from an earlier run in this process would still be there and end this
    // one at once.
    received_ = 0;
    struct sigaction action {};
    action.sa_handler = &Receive;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
      sigaction(kSignals[i], &action, &previous_[i]);
  }
  ~StopOnSignal() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
      sigaction(kSignals[i], &previous_[i], nullptr);
  }
  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;

  static int Received() { return received_; }

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM};
  // Just notes the number, as little else is allowed inside a signal handler; the loop looks at it
  // between frames.
  static void Receive(int signal) { received_ = signal; }
  static inline volatile std::sig_atomic_t received_ = 0;
  struct sigaction previous_[std::size(kSignals)]{};
};

int64_t FramesToRun(const HeadlessOptions& options) {
  const int fps = options.framesPerSecond;
  if (options.seconds) {
    // Part of a frame counts as a whole one: 0.11 s at 60 frames a second is 6.6 and gives 7. The
    // small amount taken off keeps a product that lands a hair above 150 from giving 151.
    const double frames = std::ceil(std::clamp(*options.seconds, 0.0, kMaxRunSeconds) * fps - 1e-9);
    return std::max<int64_t>(0, int64_t(frames));
  }
  // With neither seconds nor frames asked for, the run lasts one second.
  return options.frames ? std::clamp<int64_t>(*options.frames, 0, kMaxRunFrames) : fps;
}

}  // namespace

int RunHeadless(const HeadlessOptions& options, const GameHooks& hooks) {
  const ScriptActions actions = RunActions(hooks);
  std::string error;
  auto steps = LoadScript(options, actions, error);
  if (!steps) return Fail(error);

  RunFiles files;
  if (!files.Open(options.dataDir, error)) return Fail(error);
  Engine engine(EngineSettings{.seed = options.seed});
  if (!StartRun(engine, options, hooks, error)) return Fail(error);

  const StopOnSignal stop;
  const int fps = options.framesPerSecond;
  RunInputs inputs(options, hooks, actions, std::move(*steps), false);
  const int64_t frames = inputs.ReplayFrames().value_or(FramesToRun(options));
  int64_t ran = 0, now = 0;
  auto due = std::chrono::steady_clock::now();
  for (int64_t frame = 1; frame <= frames && !StopOnSignal::Received() && !engine.QuitRequested();
       ++frame) {
    // Whole microseconds that add up exactly.
    const int64_t step = inputs.ReplayedStep(frame).value_or(FrameStartMicros(frame + 1, fps) -
                                                             FrameStartMicros(frame, fps));
    inputs.BeforeFrame(engine, frame, now);
    // While the app is in the background the game doesn't run, as on a phone.
    if (!engine.AppPaused()) engine.FrameMicros(step);
    // Time goes on while the app is paused, so script steps set for later still come due.
    now += step;
    ran = frame;
    due += std::chrono::microseconds(step);
    if (hooks.waitsOnTheWorld && hooks.waitsOnTheWorld()) {
      // Sleeps until a deadline that grows by whole steps, so a late frame is made up for by a
      // shorter wait.
      std::this_thread::sleep_until(due);
    } else {
      // Frames that don't wait run faster than their steps, and `due` would get far ahead; without
      // this reset the next wait would sleep all of that off.
      due = std::chrono::steady_clock::now();
    }
  }
  if (const int signal = StopOnSignal::Received()) {
    Log::Info("Stopped by {}", signal == SIGINT ? "SIGINT" : "SIGTERM");
  } else if (engine.QuitRequested()) {
    Log::Info("The game quit");
  } else {
    // Given just for a run that reached its end, since one cut short is bound to leave steps over.
    WarnUnplayedSteps(inputs.UnplayedScript(), double(frames) / fps);
  }
  // Kept in a variable, and EndRun stands first in the return, so a failed recording doesn't keep
  // the run from being ended and reported.
  const bool recorded = inputs.Save(ran);
  return EndRun(engine, hooks, options.report) && recorded ? 0 : 1;
}

}  // namespace Stompvale
