#include "platform/desktop/window.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <span>
#include <string>
#include <thread>

#include "platform/desktop/game_window.h"
#include "platform/desktop/screenshot.h"
#include "platform/desktop/window_input.h"
#include "platform/headless/run_inputs.h"
#include "platform/headless/run_setup.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/native.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace Stompvale {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenshotFrames = 60;
// In the background the game only redraws, and slowly, to leave the machine to the player.
constexpr auto kIdleFramePeriod = std::chrono::milliseconds(100);
// The same cap the engine puts on a stall, so the script's clock keeps pace with the game's.
constexpr int64_t kMaxFrameMicros = 250'000;
// The stored setting the settings page and F11 both change; the window follows it.
constexpr const char* kFullScreenSetting = "FullScreen";

bool StoredFullScreen() {
  return Settings::GetInt(kFullScreenSetting) == 1;
}

int Fail(const std::string& message, int code) {
  std::cerr << "stompvale: " << message << "\n";
  return code;
}

int64_t MicrosBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
}

class WindowLoop {
 public:
  WindowLoop(const WindowOptions& options, const GameHooks& hooks, Engine& engine,
             SdlWindow& window, WindowOutputs& outputs, RunInputs& inputs)
      : options_(options),
        engine_(engine),
        window_(window),
        outputs_(outputs),
        inputs_(inputs),
        input_(outputs.ui.get(),
               [this](const nlohmann::json& step) { inputs_.FromWindow(engine_, step); }),
        focusLostClick_(hooks.window.focusLostClick),
        waitsOnTheWorld_(hooks.waitsOnTheWorld) {}

  // The frames run so far.
  int64_t Ran() const { return ran_; }

  // Returns the exit code.
  int Run() {
    Resized();
    const bool picture = options_.screenshot.has_value();
    // A scripted run and a replay are automation: where the desktop's focus goes must not pause
    // them either.
    const bool followFocus = !picture && !options_.script && !replay_;
    const int64_t frames = inputs_.ReplayFrames().value_or(
        options_.frames ? *options_.frames : (picture ? kScreenshotFrames : INT64_MAX));
    const Clock::duration period = window_.FramePeriod();
    Clock::time_point last = Clock::now() - period;
    int64_t elapsed = 0;  // the script's clock: real time, run on while the game is paused
    bool saved = false;
    for (int64_t frame = 1; frame <= frames && !quit_ && !engine_.QuitRequested(); ++frame) {
      if (options_.seconds && double(elapsed) * 1e-6 >= *options_.seconds - 1e-9) break;
      inputs_.BeginFrame(engine_, frame);
      Poll(followFocus);
      FollowFullScreen(picture);
      if (quit_) break;
      const Clock::time_point now = Clock::now();
      const int64_t step = FrameStep(frame, MicrosBetween(last, now), picture);
      last = now;
      inputs_.PlayDue(engine_, elapsed);
      if (Input::GetKeyDown(Key::F3)) ToggleOverlay();
      // While the app is in the background the game doesn't run, as on a phone.
      if (!engine_.AppPaused()) engine_.FrameMicros(step);
      inputs_.FrameTook(step);
      elapsed += step;
      ran_ = frame;
      const Vector2 pixels = window_.Pixels();
      const Clock::time_point drawing = Clock::now();
      outputs_.Draw(engine_, pixels);
      if (picture && frame == frames) {
        std::string error;
        if (!SaveScreenshot(*options_.screenshot, int(pixels.x), int(pixels.y), error)) {
          return Fail("can't save the screenshot: " + error, 1);
        }
        saved = true;
      }
      window_.Present();
      NoteFirstFrame();
      if (overlay_) Measure(step, MicrosBetween(drawing, Clock::now()));
      // A picture's frames go as fast as they can, except while the game waits on the network,
      // whose time is the world's.
      if (!picture || (waitsOnTheWorld_ && waitsOnTheWorld_())) Pace(last, period);
    }
    if (picture && !saved) return Fail("the window was closed before the screenshot", 1);
    return 0;
  }

 private:
  // Each scene's first frame on the screen is logged once: the log's clock then says how long a
  // player waited for the menu or a level, and the start-up benchmark reads it.
  void NoteFirstFrame() {
    const std::string& scene = engine_.ActiveScene().Name();
    if (scene == shownScene_) return;
    shownScene_ = scene;
    Log::Info("{}: first frame shown", scene);
  }

  void Poll(bool followFocus) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        quit_ = true;
      } else if (event.type == SDL_WINDOWEVENT) {
        WindowEvent(event.window.event, followFocus);
      } else if (event.type == SDL_KEYDOWN && !event.key.repeat && IsFullscreenKey(event.key)) {
        fullScreen_ = !fullScreen_;
        Settings::SetInt(kFullScreenSetting, fullScreen_ ? 1 : 0);
        storedFullScreen_ = fullScreen_;
      } else if (!replay_) {
        // A replay's inputs are the recording's: the devices' would make another run.
        input_.Handle(event);
      }
    }
  }

  // A replay steps its frames as they were recorded, and a picture run the same grid as a
  // headless one, so that each shows the same game; the others step the time that passed.
  int64_t FrameStep(int64_t frame, int64_t measured, bool picture) const {
    const int fps = options_.framesPerSecond;
    const int64_t grid = FrameStartMicros(frame + 1, fps) - FrameStartMicros(frame, fps);
    if (replay_) return inputs_.ReplayedStep(frame).value_or(grid);
    return picture ? grid : std::clamp<int64_t>(measured, 0, kMaxFrameMicros);
  }

  // The window takes the whole screen or gives it back when the setting changes; a picture keeps
  // the window it was opened with.
  void FollowFullScreen(bool picture) {
    if (picture) return;
    if (const bool stored = StoredFullScreen(); stored != storedFullScreen_) {
      storedFullScreen_ = stored;
      fullScreen_ = stored;
    }
    // Refused, it is asked again only when the setting or F11 asks again, not every frame.
    if (fullScreen_ != window_.IsFullscreen() && !window_.SetFullscreen(fullScreen_))
      fullScreen_ = window_.IsFullscreen();
  }

  static bool IsFullscreenKey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    return code == SDL_SCANCODE_F11 ||
           ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
            (key.keysym.mod & KMOD_ALT));
  }

  // Picture and scripted runs ignore focus: what the desktop does meanwhile must not change them.
  void WindowEvent(Uint8 what, bool followFocus) {
    switch (what) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        Resized();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        if (!followFocus || !focused_) break;
        focused_ = false;
        input_.LetGo();
        ClickFocusLost();
        if (!engine_.AppPaused()) {
          inputs_.FromWindow(engine_, {{"app", "pause"}});
          pausedByFocus_ = true;
        }
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!followFocus || focused_) break;
        focused_ = true;
        if (pausedByFocus_ && engine_.AppPaused()) inputs_.FromWindow(engine_, {{"app", "resume"}});
        pausedByFocus_ = false;
        break;
      default:
        break;
    }
  }

  // F3: the frames a second and where a frame's time goes, averaged over half a second.
  void ToggleOverlay() {
    overlay_ = !overlay_;
    split_ = {};
    if (outputs_.ui) outputs_.ui->SetOverlay(overlay_ ? "measuring..." : "");
  }

  void Measure(int64_t frameMicros, int64_t drawMicros) {
    const Engine::FrameCost& cost = engine_.LastFrameCost();
    split_.real += frameMicros;
    split_.logic += cost.logicMicros;
    split_.physics += cost.physicsMicros;
    split_.drawing += drawMicros;
    ++split_.frames;
    if (split_.real < 500000 || !outputs_.ui) return;
    const double n = double(split_.frames);
    outputs_.ui->SetOverlay(
        fmt::format("{:.0f} fps   logic {:.2f} ms   physics {:.2f} ms   drawing {:.2f} ms",
                    n / (double(split_.real) * 1e-6), double(split_.logic) / n / 1000,
                    double(split_.physics) / n / 1000, double(split_.drawing) / n / 1000));
    split_ = {};
  }

  void ClickFocusLost() {
    if (focusLostClick_.empty()) return;
    GameObject* object = engine_.Find(focusLostClick_);
    if (object && object->GetComponent<Button>())
      inputs_.FromWindow(engine_, {{"click", focusLostClick_}});
  }

  // The screen's size is the game's input too: where its pages sit and what a finger lands on.
  void Resized() {
    const Vector2 pixels = window_.Pixels();
    if (!replay_) inputs_.FromWindow(engine_, {{"screen", {pixels.x, pixels.y}}});
    input_.SetSizes(window_.Points(), pixels);
  }

  void Pace(Clock::time_point frameStart, Clock::duration period) {
    const bool idle = !focused_ || engine_.AppPaused();
    const Clock::time_point due = frameStart + (idle ? kIdleFramePeriod : period);
    // A frame that waited for the screen is on time already; a sleep shorter than a
    // millisecond would only miss the next one.
    if (due - Clock::now() > std::chrono::milliseconds(1)) std::this_thread::sleep_until(due);
  }

  const WindowOptions& options_;
  Engine& engine_;
  SdlWindow& window_;
  WindowOutputs& outputs_;
  bool overlay_ = false;
  struct Split {
    int64_t real = 0, logic = 0, physics = 0, drawing = 0, frames = 0;
  } split_;
  RunInputs& inputs_;
  WindowInput input_;
  bool replay_ = options_.replay.has_value();
  std::string focusLostClick_;
  std::function<bool()> waitsOnTheWorld_;
  bool quit_ = false;
  int64_t ran_ = 0;
  std::string shownScene_;
  // Asked for by --fullscreen or the stored setting, then by F11 and the setting's changes.
  bool fullScreen_ = options_.fullscreen || StoredFullScreen();
  bool storedFullScreen_ = StoredFullScreen();
  bool focused_ = true;
  bool pausedByFocus_ = false;
};

}  // namespace

int RunWindowed(const WindowOptions& options, const GameHooks& hooks) {
  if (options.screenshot && options.frames && *options.frames < 1) {
    return Fail("--screenshot needs at least one frame to draw", 2);
  }
  const ScriptActions actions = RunActions(hooks);
  std::string error;
  auto steps = LoadScript(options, actions, error);
  if (!steps) return Fail(error, 2);

  RunFiles files;
  if (!files.Open(options.dataDir, error)) return Fail(error, 2);
  SdlWindow window;
  if (!window.Open(options.fullscreen || StoredFullScreen(), options.screenshot.has_value(),
                   error)) {
    return Fail(error, 1);
  }
  Engine engine(EngineSettings{.seed = options.seed});
  if (!StartRun(engine, options, hooks, error)) return Fail(error, 2);
  // Web addresses the game opens go to the desktop's browser; SDL hands them over without a shell.
  NativeLibrary::SetBrowser([](const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0) Log::Warn("Can't open {}: {}", address, SDL_GetError());
  });
  WindowOutputs outputs;
  outputs.StartDrawing();
  outputs.StartSound();
  RunInputs inputs(options, hooks, actions, std::move(*steps), true);
  WindowLoop loop(options, hooks, engine, window, outputs, inputs);
  const int code = loop.Run();
  WarnUnplayedSteps(inputs.UnplayedScript(), inputs.PlayedSeconds());
  const bool recorded = inputs.Save(loop.Ran());
  // Closing the window is the app going away: the game saves, then the report is written.
  const bool reported = EndRun(engine, hooks, options.report);
  return code != 0 ? code : (reported && recorded ? 0 : 1);
}

}  // namespace Stompvale
