#pragma once
// A hidden window with a GL 3.3 core context, current while it lives, for the tests that draw.
// One a test, so that no other test's use of SDL can pull a shared one away.

#include <SDL.h>

#include <string>

namespace Stompvale {

class GlWindow {
 public:
  GlWindow(int width, int height) {
    // The video subsystem stays up to the end of the test process: shutting it down unloads
    // the GL driver, whose memory the leak checker then takes for leaked.
    static const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoUp) {
      failure_ = std::string("no display: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow("test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                               height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) failure_ = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
  }
  ~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
  }
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Empty when the context is there; else why not, for the skip message.
  const std::string& Failure() const { return failure_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string failure_;
};

}  // namespace Stompvale
