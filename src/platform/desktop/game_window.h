#pragma once
// The desktop window with its OpenGL 3.3 context, and the back ends that draw and sound the game
// in it. The window's frame loop runs the game with them; its frame-rate benchmark draws with them.

#include <chrono>
#include <memory>
#include <string>

#include "platform/desktop/mixer.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/math.h"

struct SDL_Window;

namespace Stompvale {

class Engine;

// SDL from start to quit, and the window with its GL context, 1280 by 720 to begin with.
class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // A window `forPicture` is not full screen and draws as fast as it can, never waiting for the
  // screen. False with `error` set when there is no display or no OpenGL 3.3.
  bool Open(bool fullscreen, bool forPicture, std::string& error);

  SDL_Window* Get() const { return window_; }
  Vector2 Points() const;
  Vector2 Pixels() const;
  bool IsFullscreen() const;
  // The whole desktop, or the window again; false, logged, when the system refuses.
  bool SetFullscreen(bool on);
  // Shows the frame drawn since the last one.
  void Present();
  // Returns once the GPU has done everything asked of it, so that timing a frame counts all of
  // its drawing.
  void WaitForGpu();
  // The screen's frame period: without a working wait for the screen, the loop sleeps to it
  // rather than draw frames nobody sees.
  std::chrono::steady_clock::duration FramePeriod() const;

 private:
  bool started_ = false;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // the SDL_GLContext
};

// The three back ends that draw and sound the game; one that can't start is left out and the
// game runs without it. They go before the window whose context they drew in.
struct WindowOutputs {
  std::unique_ptr<SceneRenderer> scene = std::make_unique<SceneRenderer>();
  std::unique_ptr<UiRenderer> ui = std::make_unique<UiRenderer>();
  std::unique_ptr<Mixer> mixer;  // none until the sound is started

  void StartDrawing();
  void StartSound();
  // The world, then the UI over it, into the window's framebuffer of that size; the sound
  // hears what plays now.
  void Draw(Engine& engine, Vector2 pixels);
};

}  // namespace Stompvale
