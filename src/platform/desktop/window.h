#pragma once
// The game in a desktop window: SDL2 with an OpenGL 3.3 context, the frame loop at the real
// frame time, mouse, touch, keyboard and gamepad input, drawing, sound and screenshots. The app
// runs it when it isn't asked to run headless.

#include <filesystem>
#include <optional>

#include "platform/headless/runner.h"

namespace Stompvale {

// The headless options mean the same here, except that script steps come at their real times
// and a run without --seconds or --frames lasts until the window is closed.
struct WindowOptions : HeadlessOptions {
  bool fullscreen = false;
  // Run `frames` frames (60 when not given) at a fixed 1/60 s step, save the last one here as
  // a PNG picture and quit.
  std::optional<std::filesystem::path> screenshot;
};

// Returns the process exit code: 0 done, 1 no window, no OpenGL 3.3 or an unwritable picture or
// report, 2 bad input (message on stderr).
int RunWindowed(const WindowOptions& options, const GameHooks& hooks);

}  // namespace Stompvale
