#include "platform/desktop/gl_shadow_map.h"

#include <cmath>

#include "platform/desktop/gl_mesh_program.h"

namespace Stompvale::SceneGl {

namespace {

// Depth bias that grows with the slope of a face as the sun sees it: a face the sun grazes
// would otherwise shadow itself in stripes. The receivers' normal offset does the rest.
constexpr float kSlopeBias = 2.0f, kConstantBias = 2.0f;

}  // namespace

ShadowView FitShadowView(Vector3 towardSun, const CameraView& camera, float distance, float reach,
                         int mapSize) {
  // The smallest sphere around the view out to `distance` has its centre on the view's axis;
  // a sphere's size doesn't change as the camera turns, so neither do the texels.
  const float tanHalf = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
  const float spread = tanHalf * tanHalf * (1 + camera.aspect * camera.aspect);
  const float n = Mathf::Min(camera.nearClip, distance * 0.5f), f = distance;
  const float along = Mathf::Min(f, 0.5f * (f + n) * (1 + spread));
  const float radius = std::sqrt(Mathf::Max((f - along) * (f - along) + spread * f * f,
                                            (along - n) * (along - n) + spread * n * n));
  const Vector3 centre = camera.position + camera.rotation * Vector3::forward * along;

  const Vector3 fromSun = -towardSun.Normalized();
  const Vector3 up = Mathf::Abs(fromSun.y) > 0.99f ? Vector3::forward : Vector3::up;
  const Quaternion light = Quaternion::LookRotation(fromSun, up);
  const Vector3 x = light * Vector3::right, y = light * Vector3::up, z = light * Vector3::forward;
  ShadowView view;
  view.texelSize = 2 * radius / float(mapSize);
  // The map moves across the world in whole texels: every texel keeps covering the same ground.
  const auto snapped = [&](Vector3 axis) {
    return std::round(Vector3::Dot(axis, centre) / view.texelSize) * view.texelSize;
  };
  Matrix4x4 fromWorld;
  fromWorld.SetRow(0, {x, -snapped(x)});
  fromWorld.SetRow(1, {y, -snapped(y)});
  fromWorld.SetRow(2, {z, -Vector3::Dot(z, centre)});
  view.viewProjection =
      Matrix4x4::Ortho(-radius, radius, -radius, radius, -radius - reach, radius) * fromWorld;
  Matrix4x4 toTexture;
  for (int axis = 0; axis < 3; ++axis) {
    toTexture(axis, axis) = 0.5f;
    toTexture(axis, 3) = 0.5f;
  }
  view.toTexture = toTexture * view.viewProjection;
  return view;
}

ShadowMap::~ShadowMap() {
  if (!program_) return;
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
  glDeleteProgram(program_);
}

bool ShadowMap::Init(int size, std::string& error) {
  program_ = LinkMeshDepthProgram(error);
  if (!program_) return false;
  viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  size_ = size;

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Linear filtering of a compared depth blends the four nearest comparisons: soft edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map's framebuffer is incomplete (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

void ShadowMap::BeginCasters(const ShadowView& view) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Only the faces the sun sees: half the work, and a lit face is what a receiver must clear.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kSlopeBias, kConstantBias);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, view.viewProjection.Data());
}

void ShadowMap::EndCasters(GLuint framebuffer, int width, int height) {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
}

}  // namespace Stompvale::SceneGl
