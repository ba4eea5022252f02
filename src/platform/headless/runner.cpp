/*
 * Plays a parsed script against the engine at a fixed frame rate and turns the outcome into an
 * exit code. Bad input stops the run before its first frame.
 */
#include "platform/headless/runner.h"

#include <cmath>
#include <iostream>

#include "platform/headless/run_setup.h"
#include "platform/runtime.h"

namespace Stompvale {
namespace {

int Fail(const std::string& message) {
  std::cerr << "stompvale: " << message << "\n";
  return 2;
}

}  // namespace

int RunHeadless(const HeadlessOptions& options, const GameHooks& hooks) {
  const ScriptActions actions = RunActions(hooks);
  std::string error;
  const auto steps = LoadScript(options, actions, error);
  if (!steps) return Fail(error);

  RunFiles files;
  if (!files.Open(options.dataDir, error)) return Fail(error);
  // Declared after files, so it is destroyed while the log and settings are still open.
  Engine engine(EngineSettings{.seed = options.seed});
  if (!StartRun(engine, options, hooks, error)) return Fail(error);

  const int fps = options.framesPerSecond;
  int64_t frames = options.frames ? *options.frames : fps;
  // Seconds win over frames; 0.51 s at 60 fps is 30.6, so 31 frames. The small subtraction stops
  // rounding noise adding one.
  if (options.seconds) frames = static_cast<int64_t>(std::ceil(*options.seconds * fps - 1e-9));
  std::size_t next = 0;
  for (int64_t frame = 1; frame <= frames; ++frame) {
    // Whole microseconds that add up exactly.
    const int64_t start = FrameStartMicros(frame, fps), end = FrameStartMicros(frame + 1, fps);
    // Steps apply even while paused, or a scripted resume could never run.
    for (; next < steps->size() && StepDue((*steps)[next].at, frame, fps); ++next) {
      actions.find((*steps)[next].action)->second.apply(engine, (*steps)[next].args);
    }
    // While the app is in the background the game doesn't run, as on a phone.
    if (!engine.AppPaused()) engine.FrameMicros(end - start);
  }
  return EndRun(engine, hooks, options.report) ? 0 : 1;
}

}  // namespace Stompvale
