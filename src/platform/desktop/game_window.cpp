/*
 * Opens the SDL window with its OpenGL context, and starts and drives the back ends that draw and
 * sound the game. Open has to succeed before the window's other calls are of use, and StartDrawing
 * comes after it, since the renderers need the context. A back end that fails to start is dropped
 * with a log line, and Draw then passes over it.
 */
#include "platform/desktop/game_window.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <epoxy/gl.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/log.h"

namespace Stompvale {

namespace {
constexpr int kWidth = 1280, kHeight = 720;

// The sound libraries under SDL print their own complaints straight to stderr when there is no
// device; while one is looked for, stderr goes nowhere and the game says it once in its own words.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirected only when the old stderr was saved, since otherwise it could not be put back.
    // Descriptor 2 then holds the null device by itself, so the extra descriptor can be closed.
    // The change covers the whole process, other threads included, so keep the object's life
    // short.
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};
}  // namespace

// Goes in reverse order of creation, as the context belongs to the window and both need SDL
// running. The checks let it clean up after an Open that stopped at any step.
SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (started_) SDL_Quit();
}

bool SdlWindow::Open(bool fullscreen, bool forPicture, std::string& error) {
  // SDL_MAIN_HANDLED leaves main to the program, so SDL must be told that before SDL_Init.
  SDL_SetMainReady();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("can't open a window: ") + SDL_GetError() +
            " (without a display, run it with --headless)";
    return false;
  }
  started_ = true;
  // Without a display SDL falls back on drivers that show nothing; a game that plays
  // unseen helps nobody, unless someone asked for one (a picture run on a server).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER=offscreen the driver equals the one asked for and the run goes on; with
  // the variable unset, the same driver means SDL found no display.
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    error = "can't open a window: no display found (without one, run it with --headless)";
    return false;
  }
  // SDL reads these when it creates the window and the context, so they have to be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // A picture is taken at the size asked for, whatever the screen.
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (fullscreen && !forPicture ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow("Stompvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                             kHeight, flags);
  if (!window_) {
    error = std::string("can't open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  // The version is major times ten plus minor, so 33 is 3.3. Asking for it needs a current
  // context, which creating one provides; hence the null check comes first.
  if (!context_ || epoxy_gl_version() < 33) {
    error = std::string("can't get an OpenGL 3.3 core context: ") +
            (context_ ? "the driver offers an older version" : SDL_GetError()) +
            " (try LIBGL_ALWAYS_SOFTWARE=1, or run it with --headless)";
    return false;
  }
  // A picture run goes as fast as it can; play waits for the screen, late frames not.
  if (forPicture) {
    SDL_GL_SetSwapInterval(0);
  } else if (SDL_GL_SetSwapInterval(-1) != 0) {
    // Not every driver offers the adaptive wait (-1). With the plain one, a late frame is held
    // until the next refresh.
    SDL_GL_SetSwapInterval(1);
  }
  Log::Info("Window: OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

Vector2 SdlWindow::Points() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {float(w), float(h)};
}

// Can be larger than Points on a high-density screen: a window of 1280 by 720 points may have 2560
// by 1440 pixels. The GL viewport needs this size.
Vector2 SdlWindow::Pixels() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {float(w), float(h)};
}

bool SdlWindow::IsFullscreen() const {
  // The desktop full-screen flag contains this bit, so the test holds for the mode that
  // SetFullscreen and Open use.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlWindow::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) return true;
  Log::Warn("Window: can't switch full screen: {}", SDL_GetError());
  return false;
}

void SdlWindow::Present() {
  SDL_GL_SwapWindow(window_);
}

void SdlWindow::WaitForGpu() {
  glFinish();
}

std::chrono::steady_clock::duration SdlWindow::FramePeriod() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // SDL reports a rate of 0 when it doesn't know it; 60 then stands in, which also keeps the
  // division below from dividing by zero. At 60 Hz the period is 16666 microseconds.
  const int hz =
      display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
          ? mode.refresh_rate
          : 60;
  return std::chrono::microseconds(1'000'000 / hz);
}

void WindowOutputs::StartDrawing() {
  std::string error;
  if (!scene->Init(error)) {
    Log::Error("Window: the 3D view is off: {}", error);
    scene.reset();
  }
  if (!ui->Init(error)) {
    Log::Error("Window: the menus and HUD are not drawn: {}", error);
    ui.reset();
  }
}

void WindowOutputs::StartSound() {
  std::string error;
  {
    // Lives only in this inner block, so stderr is back before the warning below is logged.
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
    } else {
      mixer = std::make_unique<Mixer>();
      if (!mixer->Open(error)) mixer.reset();
    }
  }
  if (!mixer) Log::Warn("No sound device: the game runs silent ({})", error);
}

void WindowOutputs::Draw(Engine& engine, Vector2 pixels) {
  const int w = int(pixels.x), h = int(pixels.y);
  glViewport(0, 0, w, h);
  if (scene) {
    scene->Draw(engine, w, h);
  } else {
    // With no scene to cover the last picture, the buffer is cleared here so that the UI lands on
    // black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (ui) ui->Draw(engine, w, h);
  if (mixer) mixer->Update(engine);
}

}  // namespace Stompvale
