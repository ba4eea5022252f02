#pragma once
// Draws a scene's 3D world with OpenGL 3.3 core (kept to what GLES 3.0 has): the primitive
// meshes, one sun with ambient light and fog, particle billboards, from the enabled camera with
// the highest depth. Used by the window only; the GL context is current when it is called.

#include <memory>
#include <string>

#include "platform/color.h"
#include "platform/math.h"

namespace Stompvale {

class Engine;

class SceneRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int triangles = 0;
    int objectsCulled = 0;  // mesh renderers and particle effects outside the view
  };

  // The light and air of a level; each theme has its own.
  struct Palette {
    Color sky = Color::Hex(0x9fcbe8);        // the clear colour, and what the fog fades to
    Vector3 towardSun{0.35f, 0.85f, -0.4f};  // world direction to the sun, any length
    Color sun = Color::Hex(0xf2e4c8);
    Color ambientAbove = Color::Hex(0x8494ab);  // light on faces turned to the sky
    Color ambientBelow = Color::Hex(0x544b42);  // light on faces turned to the ground
    float fogStart = 80;                        // metres from the camera where the fog begins
    float fogEnd = 450;                         // metres from the camera where only sky is left
  };

  SceneRenderer();
  // Deletes its GL objects, so the context it was initialised in must still be current.
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Compiles the shaders and makes the meshes; false with `error` set when GL can't.
  bool Init(std::string& error);
  // Clears to the sky colour and draws the world of the engine's loaded scenes into the
  // framebuffer bound now, of that size in pixels. Without a camera only the sky is drawn.
  void Draw(Engine& engine, int width, int height);
  const Stats& LastStats() const;

  void SetPalette(const Palette& palette);
  const Palette& CurrentPalette() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Stompvale
