#pragma once
// Draws a scene's 3D world with OpenGL 3.3 core (kept to what GLES 3.0 has): the primitive
// meshes, lit by the current environment's sun (with its shadows), ambient light and fog, and
// particle billboards, from the enabled camera with the highest depth. Used by the window only;
// the GL context is current when it is called.

#include <memory>
#include <string>

namespace Stompvale {

class Engine;

class SceneRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int triangles = 0;
    int objectsCulled = 0;  // mesh renderers and particle effects outside the view
    // Drawing the opaque parts into the shadow map, apart from the view's own counts.
    int shadowDrawCalls = 0;
    int shadowTriangles = 0;
  };

  SceneRenderer();
  // Deletes its GL objects, so the context it was initialised in must still be current.
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Compiles the shaders and makes the meshes; false with `error` set when GL can't.
  bool Init(std::string& error);
  // Clears to the sky colour and draws the world of the engine's loaded scenes into the
  // framebuffer bound now, of that size in pixels. Without a camera only the sky is drawn. The
  // light is Environment::Current()'s, or a default Environment's when there is none.
  void Draw(Engine& engine, int width, int height);
  const Stats& LastStats() const;

  // The sun's shadows are on unless turned off.
  void SetShadows(bool on);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Stompvale
