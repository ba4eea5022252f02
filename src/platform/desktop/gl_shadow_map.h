#pragma once
// The sun's shadow map: where it lies (a square around what the camera sees near it, moved only
// by whole texels so that shadow edges stay put while the camera moves) and the depth texture the
// opaque parts are drawn into, seen from the sun. Used by the scene renderer.

#include <epoxy/gl.h>

#include <string>

#include "platform/math.h"

namespace Stompvale::SceneGl {

// What the camera sees, as far as the shadows need to know.
struct CameraView {
  Vector3 position;
  Quaternion rotation;
  float fieldOfView = 60;  // vertical, degrees
  float aspect = 16.0f / 9.0f;
  float nearClip = 0.3f;
};

struct ShadowView {
  Matrix4x4 viewProjection;  // world to the map's clip space, -1 to 1 on every axis
  Matrix4x4 toTexture;       // world to the map's texture coordinates and depth, 0 to 1
  float texelSize = 0;       // metres across one texel
};

// A map of `mapSize` texels a side that holds every point the camera sees up to `distance`
// away, and whatever stands between those points and the sun up to `reach` beyond them. Its
// size depends only on the camera's field and the distance, so it never grows or shrinks as
// the camera turns. `towardSun` must not be zero.
ShadowView FitShadowView(Vector3 towardSun, const CameraView& camera, float distance, float reach,
                         int mapSize);

// The depth texture and its framebuffer, and the program that draws instanced parts into it.
class ShadowMap {
 public:
  ShadowMap() = default;
  // Deletes its GL objects, so the context it was initialised in must still be current.
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // False with `error` set when GL can't make it.
  bool Init(int size, std::string& error);
  int Size() const { return size_; }
  GLuint Texture() const { return texture_; }

  // Makes the map the framebuffer, cleared, with the depth program current for `view`: the
  // casters are drawn next, with the mesh attribute layout.
  void BeginCasters(const ShadowView& view);
  // Back to drawing into `framebuffer`, `width` by `height` pixels.
  void EndCasters(GLuint framebuffer, int width, int height);

 private:
  int size_ = 0;
  GLuint texture_ = 0, framebuffer_ = 0, program_ = 0;
  GLint viewProjection_ = -1;
};

}  // namespace Stompvale::SceneGl
