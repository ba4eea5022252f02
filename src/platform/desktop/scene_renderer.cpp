#include "platform/desktop/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/gl_mesh_program.h"
#include "platform/desktop/gl_program.h"
#include "platform/desktop/gl_scene_meshes.h"
#include "platform/desktop/gl_scene_particles.h"
#include "platform/desktop/gl_shadow_map.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace Stompvale {

namespace {

// Init builds a mesh for the values 0 to 4 and AddMesh clamps to them, so a sixth primitive would
// draw as the fifth until this is raised.
constexpr int kPrimitiveCount = 5;
// A batch per primitive and winding: a mirroring scale turns a mesh's faces inside out.
constexpr int kBatchCount = kPrimitiveCount * 2;

// The mesh program's attribute slots, and those of the billboard sources below.
constexpr GLuint kPosition = SceneGl::kMeshPosition, kNormal = SceneGl::kMeshNormal,
                 kModel = SceneGl::kMeshModel, kColor = SceneGl::kMeshColor;
// These must match the layout locations written in kBillboardVertex, as nothing looks the
// attributes up by name.
constexpr GLuint kCorner = 0, kCentreSize = 1, kBillboardColor = 2;
// The UI renderer keeps to unit 0, so its binding there never meets the shadow map's.
constexpr GLint kShadowUnit = 1;

// The shadows cover the near world, 80 m from the camera, and fade out over the last fifth of
// it: a longer reach would blur them, and a bigger map costs more than the software renderer can
// spare. Casters up to kCasterReach further towards the sun still count.
constexpr int kShadowMapSize = 1024;
constexpr float kShadowDistance = 80;
// Four fifths of kShadowDistance. Both go to the shader unchanged, even when a nearer far clip
// makes PlaceShadows fit the map to less.
constexpr float kShadowFadeStart = 64;
constexpr float kCasterReach = 150;
// How far a receiving face is pushed out along its normal, in texels, before it is looked up:
// this much where the sun shines straight on it, twice as far where the sun grazes it.
constexpr float kShadowNormalOffset = 1.0f;

// The corners run from -1 to 1, so half the size scales them: a billboard of size 3 spans 1.5 to
// either side of its centre. Building it from the camera's right and up vectors keeps it facing
// the view.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out float vDistance;
void main() {
  float halfSize = aCentreSize.w * 0.5;
  vec3 world = aCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * halfSize;
  vCorner = aCorner;
  vColor = aColor;
  vDistance = distance(world, uCameraPosition);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A soft round blob from the square's corners: puffs and flames without a texture.
const char* const kBillboardFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vDistance;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
  float alpha = vColor.a * (1.0 - smoothstep(0.35, 1.0, length(vCorner)));
  if (alpha <= 0.004) discard;
  float fog = clamp((vDistance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(vColor.rgb, uFogColor, fog), alpha);
}
)";

// Copied to the GPU byte for byte: four matrix columns, then the colour, 80 bytes with no gaps.
// DrawBatches computes its attribute offsets from this layout, so change the two together.
struct Instance {
  float model[16];
  float color[4];
};

// The sort key stays beside the instance and is left out of the upload, which keeps one layout in
// the instance buffer for both opaque and see-through parts.
struct DepthInstance {
  float depth;  // along the camera's forward axis: farthest is drawn first
  Instance instance;
};

// The fourth float of centreSize is the full width, which the vertex shader halves. Init's
// attribute pointers follow this layout.
struct GpuBillboard {
  float centreSize[4];
  float color[4];
};

// The radius is unscaled and measured from the mesh's own origin, because AddMesh centres its
// sphere on the model's position.
struct Mesh {
  GLuint vao = 0;
  GLuint vertices = 0;
  GLsizei vertexCount = 0;
  float radius = 0;
};

// A point p is on the inner side when Dot(normal, p) + offset is 0 or more. The normal has unit
// length, so that sum is a distance in world units.
struct FrustumPlane {
  Vector3 normal;
  float offset = 0;
};

// Where a batch's instances lie in the frame's instance buffer.
struct BatchRange {
  // Counted in instances, not bytes; DrawBatches multiplies by sizeof(Instance).
  std::size_t first = 0;
  std::size_t count = 0;
};
using BatchRanges = std::array<BatchRange, kBatchCount>;

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer.
const void* BufferOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

// False with `error` set when the context is older than what the shaders are written for.
bool HasSceneGl(std::string& error) {
  const int version = epoxy_gl_version();
  if (epoxy_is_desktop_gl() ? version >= 33 : version >= 30) return true;
  error = "the scene needs OpenGL 3.3 or OpenGL ES 3.0; this context has version " +
          std::to_string(version / 10) + "." + std::to_string(version % 10);
  return false;
}

// World to the camera's view space, which is the engine's own left-handed frame; scale on the
// camera's object does not change what it sees.
Matrix4x4 ViewMatrix(const Transform& camera) {
  const Vector3 eye = camera.Position();
  const Quaternion q = camera.Rotation();
  const Vector3 x = q * Vector3::right, y = q * Vector3::up, z = q * Vector3::forward;
  Matrix4x4 view;
  // The rows are the camera's axes and the last column moves the eye to the origin. An unrotated
  // camera at (0, 0, -10) gets the third row (0, 0, 1, 10), which puts the world's origin 10 in
  // front of it.
  view.SetRow(0, {x, -Vector3::Dot(x, eye)});
  view.SetRow(1, {y, -Vector3::Dot(y, eye)});
  view.SetRow(2, {z, -Vector3::Dot(z, eye)});
  return view;
}

// The six planes bounding what a view-projection shows, normals pointing in.
std::array<FrustumPlane, 6> FrustumPlanes(const Matrix4x4& viewProjection) {
  const Vector4 w = viewProjection.GetRow(3);
  std::array<FrustumPlane, 6> planes;
  for (int axis = 0; axis < 3; ++axis) {
    const Vector4 row = viewProjection.GetRow(axis);
    for (int side = 0; side < 2; ++side) {
      // A point is shown while -w <= x <= w in clip space, and likewise for y and z, so w + row
      // and w - row are both 0 or more inside. The order is left, right, bottom, top, near, far.
      const Vector4 p = side == 0 ? w + row : w - row;
      const float length = p.XYZ().Magnitude();
      // Normal and offset are divided by the same length, which leaves the plane where it is but
      // makes its distances comparable with a radius.
      planes[std::size_t(axis * 2 + side)] = {p.XYZ() / length, p.w / length};
    }
  }
  return planes;
}

// Errs towards visible: a sphere beyond a corner of the frustum can pass all six planes. With a
// radius of 1, a centre 0.5 outside a plane stays and one 1.5 outside is dropped.
bool SphereVisible(const std::array<FrustumPlane, 6>& planes, Vector3 centre, float radius) {
  for (const FrustumPlane& plane : planes) {
    if (Vector3::Dot(plane.normal, centre) + plane.offset < -radius) return false;
  }
  return true;
}

// A matrix column's length is the scale along that axis. Taking the largest keeps the sphere
// around a stretched mesh: scales of 1, 3 and 2 give 3.
float LargestAxisScale(const Matrix4x4& m) {
  return Mathf::Max(m.GetColumn(0).XYZ().Magnitude(),
                    Mathf::Max(m.GetColumn(1).XYZ().Magnitude(), m.GetColumn(2).XYZ().Magnitude()));
}

// The triple product is the determinant's sign. A scale of (-1, 1, 1) mirrors, while (-1, -1, 1)
// is just a half turn and doesn't; a flattened mesh gives 0 and counts as unmirrored.
bool Mirrors(const Matrix4x4& m) {
  const Vector3 c0 = m.GetColumn(0).XYZ(), c1 = m.GetColumn(1).XYZ(), c2 = m.GetColumn(2).XYZ();
  return Vector3::Dot(c0, Vector3::Cross(c1, c2)) < 0;
}

void SetColorUniform(GLint location, Color c) {
  glUniform3f(location, c.r, c.g, c.b);
}

void SetVectorUniform(GLint location, Vector3 v) {
  glUniform3f(location, v.x, v.y, v.z);
}

// Grows a buffer to hold `bytes` and fills it; a fresh store each frame lets the driver keep
// drawing from last frame's copy meanwhile.
void Upload(GLuint buffer, const void* data, std::size_t bytes) {
  // The buffer stays bound afterwards, and DrawBatches relies on that for the instance buffer.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
}

}  // namespace

struct SceneRenderer::State {
  const Environment defaultEnvironment;
  Stats stats;
  // Set as Init's last step. Until then Draw does no more than clear to the sky, and the
  // destructor makes no GL calls.
  bool ready = false;
  // The caller's wish; castShadows below is the decision for the current frame, which also needs a
  // sun direction.
  bool shadowsOn = true;

  SceneGl::MeshProgram plainMeshes, shadowedMeshes;
  GLuint billboardProgram = 0;
  // GL ignores a uniform set at location -1, so a uniform the shader compiler dropped does no
  // harm.
  GLint billboardViewProjection = -1, billboardCamera = -1, cameraRight = -1, cameraUp = -1,
        billboardFogColor = -1, billboardFog = -1;

  std::array<Mesh, kPrimitiveCount> meshes;
  GLuint instanceBuffer = 0;
  GLuint quadVao = 0, quadVertices = 0, billboardBuffer = 0;
  SceneGl::ShadowMap shadowMap;

  // Kept across frames so that drawing allocates nothing once they have grown.
  std::array<std::vector<Instance>, kBatchCount> opaque;
  std::array<std::vector<DepthInstance>, kBatchCount> transparent;
  std::array<std::vector<Instance>, kBatchCount> casters;
  // Every mesh of the loaded scenes by primitive, on or off, counted again when the scenes' roots
  // change: the lists are kept that large, so a crowd walking into view, or more of it coming out
  // of the pools, finds room.
  std::array<std::size_t, kPrimitiveCount> meshCounts{};
  std::size_t countedRoots = 0;
  std::vector<Instance> upload;
  std::vector<SceneGl::Billboard> billboards;
  std::vector<GpuBillboard> billboardUpload;
  std::vector<float> billboardDepths;
  std::vector<std::size_t> billboardOrder;

  // Per frame.
  const Environment* environment = nullptr;
  Matrix4x4 viewProjection;
  std::array<FrustumPlane, 6> frustum;
  Vector3 cameraPosition, cameraForward;
  double gameTime = 0;
  bool castShadows = false;
  // This and shadowFrustum are refreshed only when castShadows is true and otherwise hold an
  // earlier frame's values, so test castShadows before reading them.
  SceneGl::ShadowView shadowView;
  std::array<FrustumPlane, 6> shadowFrustum;
  BatchRanges opaqueRanges, transparentRanges, casterRanges;

  ~State();
  bool Init(std::string& error);
  // The mesh and particle programs and the shadow map; on failure none of the programs is kept.
  bool LinkPrograms(std::string& error);
  // A vertex array per primitive, its vertices and the shared instance buffer's attributes.
  void MakeMeshes();
  // The one quad every particle billboard is drawn from, and the buffer of their instances.
  void MakeBillboardQuad();
  // What the camera sees and what may shadow it, uploaded; false when there is no mesh.
  bool Gather(Engine& engine, const Camera& camera, float aspect);
  void Collect(const GameObject& object);
  void AddMesh(const MeshRenderer& renderer);
  void AddEffect(const ParticleEffect& effect);
  // Empties the lists for a new frame, with room for every mesh of the loaded scenes.
  void KeepRoom(Engine& engine);
  void CountMeshes(const GameObject& object);
  void PlaceShadows(const SceneGl::CameraView& view, float farClip);
  bool UploadInstances();
  void DrawShadows(int width, int height);
  void DrawMeshes();
  void DrawBillboards(Vector3 right, Vector3 up);
  void DrawBatches(const BatchRanges& ranges, int& drawCalls, int& triangles);
};

SceneRenderer::State::~State() {
  if (!ready) return;
  for (Mesh& mesh : meshes) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertices);
  }
  glDeleteVertexArrays(1, &quadVao);
  const GLuint buffers[] = {instanceBuffer, quadVertices, billboardBuffer};
  glDeleteBuffers(3, buffers);
  glDeleteProgram(plainMeshes.id);
  glDeleteProgram(shadowedMeshes.id);
  glDeleteProgram(billboardProgram);
}

bool SceneRenderer::State::Init(std::string& error) {
  if (!HasSceneGl(error) || !LinkPrograms(error)) return false;
  MakeMeshes();
  MakeBillboardQuad();
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  ready = true;
  return true;
}

bool SceneRenderer::State::LinkPrograms(std::string& error) {
  if (plainMeshes.Link(false, error) && shadowedMeshes.Link(true, error)) {
    billboardProgram = Gl::LinkProgram("particle", kBillboardVertex, kBillboardFragment, error);
  }
  if (!billboardProgram || !shadowMap.Init(kShadowMapSize, error)) {
    for (GLuint program : {plainMeshes.id, shadowedMeshes.id, billboardProgram})
      glDeleteProgram(program);
    return false;
  }
  billboardViewProjection = glGetUniformLocation(billboardProgram, "uViewProjection");
  billboardCamera = glGetUniformLocation(billboardProgram, "uCameraPosition");
  cameraRight = glGetUniformLocation(billboardProgram, "uCameraRight");
  cameraUp = glGetUniformLocation(billboardProgram, "uCameraUp");
  billboardFogColor = glGetUniformLocation(billboardProgram, "uFogColor");
  billboardFog = glGetUniformLocation(billboardProgram, "uFog");
  return true;
}

void SceneRenderer::State::MakeMeshes() {
  glGenBuffers(1, &instanceBuffer);
  for (int p = 0; p < kPrimitiveCount; ++p) {
    const std::vector<SceneGl::MeshVertex> vertices = SceneGl::BuildMesh(Primitive(p));
    Mesh& mesh = meshes[std::size_t(p)];
    mesh.vertexCount = GLsizei(vertices.size());
    mesh.radius = SceneGl::BoundingRadius(vertices);
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(SceneGl::MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    constexpr GLsizei kStride = sizeof(SceneGl::MeshVertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, kStride, BufferOffset(0));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, kStride, BufferOffset(sizeof(Vector3)));
    // The per-instance attributes are pointed into the instance buffer at each draw.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint slot = kModel; slot <= kColor; ++slot) {
      glEnableVertexAttribArray(slot);
      glVertexAttribDivisor(slot, 1);
      glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), BufferOffset(0));
    }
  }
}

void SceneRenderer::State::MakeBillboardQuad() {
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &quadVao);
  glBindVertexArray(quadVao);
  glGenBuffers(1, &quadVertices);
  glBindBuffer(GL_ARRAY_BUFFER, quadVertices);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(kCorner);
  glVertexAttribPointer(kCorner, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), BufferOffset(0));
  glGenBuffers(1, &billboardBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer);
  for (GLuint slot : {kCentreSize, kBillboardColor}) {
    glEnableVertexAttribArray(slot);
    glVertexAttribDivisor(slot, 1);
  }
  glVertexAttribPointer(kCentreSize, 4, GL_FLOAT, GL_FALSE, sizeof(GpuBillboard),
                        BufferOffset(offsetof(GpuBillboard, centreSize)));
  glVertexAttribPointer(kBillboardColor, 4, GL_FLOAT, GL_FALSE, sizeof(GpuBillboard),
                        BufferOffset(offsetof(GpuBillboard, color)));
}

void SceneRenderer::State::Collect(const GameObject& object) {
  // Returning here skips the children as well, so an inactive object hides its whole subtree.
  if (!object.ActiveInHierarchy()) return;
  for (const std::unique_ptr<Component>& component : object.Components()) {
    if (!component->IsActiveAndEnabled()) continue;
    if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
      AddMesh(*renderer);
    } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(component.get())) {
      if (effect->IsPlaying()) AddEffect(*effect);
    }
  }
  for (const std::unique_ptr<GameObject>& child : object.Children())
    Collect(*child);
}

void SceneRenderer::State::AddMesh(const MeshRenderer& renderer) {
  const Color color = renderer.color;
  if (color.a <= 0) return;  // nothing to see, and nothing to hide behind it
  const int primitive = Mathf::Clamp(int(renderer.mesh), 0, kPrimitiveCount - 1);
  const Matrix4x4 model = renderer.Tf().LocalToWorld();
  const std::size_t batch = std::size_t(primitive * 2 + (Mirrors(model) ? 1 : 0));
  const Vector3 centre = model.GetPosition();
  const float radius = meshes[std::size_t(primitive)].radius * LargestAxisScale(model);
  const bool seen = SphereVisible(frustum, centre, radius);
  // Only solid parts cast: a see-through one would throw a shadow as dark as a wall's.
  const bool casts = castShadows && color.a >= 1 && SphereVisible(shadowFrustum, centre, radius);
  if (!seen) ++stats.objectsCulled;
  if (!seen && !casts) return;
  Instance instance;
  std::copy(model.m, model.m + 16, instance.model);
  instance.color[0] = color.r;
  instance.color[1] = color.g;
  instance.color[2] = color.b;
  instance.color[3] = Mathf::Min(color.a, 1.0f);
  if (casts) casters[batch].push_back(instance);
  if (!seen) return;
  if (color.a < 1) {
    transparent[batch].push_back({Vector3::Dot(centre - cameraPosition, cameraForward), instance});
  } else {
    opaque[batch].push_back(instance);
  }
}

void SceneRenderer::State::AddEffect(const ParticleEffect& effect) {
  SceneGl::EffectMoment moment;
  moment.kind = effect.kind;
  moment.position = effect.Tf().Position();
  moment.size = effect.size;
  // Subtracted as doubles and narrowed afterwards. After 100000 seconds a float moves in steps of
  // about 0.008 s, which would make the particles stutter.
  moment.age = float(gameTime - effect.StartedAt());
  moment.duration = effect.duration;
  moment.seed = effect.HandleSlot();
  // Tested as one sphere before the effect is expanded, so an effect out of view adds no
  // billboards to sort or upload.
  if (!SphereVisible(frustum, moment.position, SceneGl::EffectReach(moment))) {
    ++stats.objectsCulled;
    return;
  }
  SceneGl::AppendBillboards(moment, billboards);
}

// The caller chooses the program and the counters, which keeps the shadow pass apart in the
// statistics. The instance buffer must still be bound to GL_ARRAY_BUFFER, since the attribute
// pointers below capture whatever is bound there.
void SceneRenderer::State::DrawBatches(const BatchRanges& ranges, int& drawCalls, int& triangles) {
  for (int batch = 0; batch < kBatchCount; ++batch) {
    const BatchRange& range = ranges[std::size_t(batch)];
    if (range.count == 0) continue;
    const Mesh& mesh = meshes[std::size_t(batch / 2)];
    // Odd batches hold the mirrored instances, whose front faces wind the other way; without the
    // switch, face culling would remove their outsides.
    glFrontFace(batch % 2 ? GL_CW : GL_CCW);
    glBindVertexArray(mesh.vao);
    // GL 3.3 and ES 3.0 can't start a draw at a later instance, so the pointers are moved instead.
    // For first = 10 the base is 800 bytes, the third column starts at 832 and the colour at 864.
    const std::size_t base = range.first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
      glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            BufferOffset(base + column * 4 * sizeof(float)));
    }
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          BufferOffset(base + offsetof(Instance, color)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, GLsizei(range.count));
    ++drawCalls;
    // The vertices are an unindexed triangle list: 36 of them drawn for 10 instances count as 120
    // triangles.
    triangles += mesh.vertexCount / 3 * int(range.count);
  }
}

bool SceneRenderer::State::Gather(Engine& engine, const Camera& camera, float aspect) {
  const float nearClip = Mathf::Max(camera.nearClip, 0.01f);
  const float farClip = Mathf::Max(camera.farClip, nearClip * 2);
  const float fieldOfView = Mathf::Clamp(camera.fieldOfView, 1.0f, 179.0f);
  viewProjection =
      Matrix4x4::Perspective(fieldOfView, aspect, nearClip, farClip) * ViewMatrix(camera.Tf());
  frustum = FrustumPlanes(viewProjection);
  cameraPosition = camera.Tf().Position();
  cameraForward = camera.Tf().Forward();
  gameTime = double(engine.GetClock().gameMicros) * 1e-6;
  PlaceShadows({cameraPosition, camera.Tf().Rotation(), fieldOfView, aspect, nearClip}, farClip);
  KeepRoom(engine);
  billboards.clear();
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
    for (const std::unique_ptr<GameObject>& root : scene->Roots())
      Collect(*root);
  }
  return UploadInstances();
}

void SceneRenderer::State::KeepRoom(Engine& engine) {
  for (std::size_t b = 0; b < kBatchCount; ++b) {
    opaque[b].clear();
    transparent[b].clear();
    casters[b].clear();
  }
  const std::array<Scene*, 2> scenes = {&engine.ActiveScene(), &engine.PersistentScene()};
  std::size_t roots = 0;
  for (const Scene* scene : scenes)
    roots += scene->Roots().size();
  if (roots == countedRoots) return;
  countedRoots = roots;
  meshCounts.fill(0);
  for (const Scene* scene : scenes) {
    for (const std::unique_ptr<GameObject>& root : scene->Roots())
      CountMeshes(*root);
  }
  std::size_t all = 0;
  for (std::size_t b = 0; b < kBatchCount; ++b) {
    // A mesh may be mirrored or not, so either batch of its primitive may hold all of them.
    const std::size_t room = meshCounts[b / 2];
    all += room;
    opaque[b].reserve(room);
    transparent[b].reserve(room);
    casters[b].reserve(room);
  }
  upload.reserve(all);
}

void SceneRenderer::State::CountMeshes(const GameObject& object) {
  for (const std::unique_ptr<Component>& component : object.Components()) {
    if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get()))
      ++meshCounts[std::size_t(Mathf::Clamp(int(renderer->mesh), 0, kPrimitiveCount - 1))];
  }
  for (const std::unique_ptr<GameObject>& child : object.Children())
    CountMeshes(*child);
}

void SceneRenderer::State::PlaceShadows(const SceneGl::CameraView& view, float farClip) {
  const Vector3 towardSun = environment->towardSun.Normalized();
  // Without a direction to the sun there is no view to fit, so the frame goes unshadowed and uses
  // the plain program.
  castShadows = shadowsOn && towardSun != Vector3::zero;
  if (!castShadows) return;
  // With a far clip of 50 the map covers 50 instead of 80, so its texels aren't spent on ground
  // the camera can't show.
  const float distance = Mathf::Min(kShadowDistance, farClip);
  shadowView = SceneGl::FitShadowView(towardSun, view, distance, kCasterReach, kShadowMapSize);
  shadowFrustum = FrustumPlanes(shadowView.viewProjection);
}

// One buffer for the frame: the opaque batches, the see-through ones far to near, then the
// shadow casters. Sorting is within a batch only; the see-through parts of a scene are few and
// apart. False when there is nothing to draw.
bool SceneRenderer::State::UploadInstances() {
  upload.clear();
  for (int b = 0; b < kBatchCount; ++b) {
    const std::vector<Instance>& list = opaque[std::size_t(b)];
    // Recorded before the append, so upload.size() is the batch's first index: batches of 3 and 2
    // give {0, 3} and {3, 2}. Empty batches are written too, or DrawBatches would reuse last
    // frame's range.
    opaqueRanges[std::size_t(b)] = {upload.size(), list.size()};
    upload.insert(upload.end(), list.begin(), list.end());
  }
  for (int b = 0; b < kBatchCount; ++b) {
    std::vector<DepthInstance>& list = transparent[std::size_t(b)];
    std::sort(list.begin(), list.end(),
              [](const DepthInstance& a, const DepthInstance& c) { return a.depth > c.depth; });
    transparentRanges[std::size_t(b)] = {upload.size(), list.size()};
    for (const DepthInstance& d : list)
      upload.push_back(d.instance);
  }
  for (int b = 0; b < kBatchCount; ++b) {
    const std::vector<Instance>& list = casters[std::size_t(b)];
    casterRanges[std::size_t(b)] = {upload.size(), list.size()};
    upload.insert(upload.end(), list.begin(), list.end());
  }
  // Casters count here as well, so true can mean that the frame has shadows to draw but no mesh in
  // view.
  if (upload.empty()) return false;
  Upload(instanceBuffer, upload.data(), upload.size() * sizeof(Instance));
  return true;
}

void SceneRenderer::State::DrawShadows(int width, int height) {
  GLint target = 0;
  // The caller's framebuffer need not be 0, so its name is read here and handed to EndCasters with
  // the size to return to.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  // Draw turns the depth test off at the end of a frame and enables it again only after this pass,
  // so the pass enables it itself.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  shadowMap.BeginCasters(shadowView);
  DrawBatches(casterRanges, stats.shadowDrawCalls, stats.shadowTriangles);
  shadowMap.EndCasters(GLuint(target), width, height);
}

void SceneRenderer::State::DrawMeshes() {
  const Environment& light = *environment;
  const SceneGl::MeshProgram& program = castShadows ? shadowedMeshes : plainMeshes;
  glUseProgram(program.id);
  glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, viewProjection.Data());
  SetVectorUniform(program.camera, cameraPosition);
  SetVectorUniform(program.towardSun, light.towardSun.Normalized());
  SetColorUniform(program.sun, light.sun);
  SetColorUniform(program.ambientAbove, light.ambientAbove);
  SetColorUniform(program.ambientBelow, light.ambientBelow);
  // Fog takes the sky colour that Draw clears to, so distant meshes melt into the background.
  SetColorUniform(program.fogColor, light.sky);
  glUniform2f(program.fog, light.fogStart, light.fogEnd);
  if (castShadows) {
    glUniformMatrix4fv(program.shadowMatrix, 1, GL_FALSE, shadowView.toTexture.Data());
    // The offset is a number of texels, turned into world units here so that it follows the map's
    // resolution and fit.
    glUniform1f(program.shadowOffset, kShadowNormalOffset * shadowView.texelSize);
    glUniform2f(program.shadowFade, kShadowFadeStart, kShadowDistance);
    glUniform1i(program.shadowMap, kShadowUnit);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap.Texture());
    // Back to unit 0, so that later texture calls don't touch the shadow map's unit.
    glActiveTexture(GL_TEXTURE0);
  }

  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  DrawBatches(opaqueRanges, stats.drawCalls, stats.triangles);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through parts are still tested against the opaque depths but write none, so they can't cut
  // out other see-through parts or the billboards drawn later.
  glDepthMask(GL_FALSE);
  DrawBatches(transparentRanges, stats.drawCalls, stats.triangles);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

void SceneRenderer::State::DrawBillboards(Vector3 right, Vector3 up) {
  if (billboards.empty()) return;
  // Far to near, so the blended puffs cover each other the way they stand.
  billboardDepths.clear();
  billboardOrder.clear();
  for (std::size_t i = 0; i < billboards.size(); ++i) {
    billboardDepths.push_back(Vector3::Dot(billboards[i].centre - cameraPosition, cameraForward));
    billboardOrder.push_back(i);
  }
  // Sorts indices and looks the depths up, so the billboards themselves stay put. Depth runs along
  // the view direction, the same measure as for see-through meshes.
  std::sort(billboardOrder.begin(), billboardOrder.end(), [this](std::size_t a, std::size_t b) {
    return billboardDepths[a] > billboardDepths[b];
  });
  billboardUpload.clear();
  for (std::size_t i : billboardOrder) {
    const SceneGl::Billboard& b = billboards[i];
    billboardUpload.push_back({{b.centre.x, b.centre.y, b.centre.z, b.size},
                               {b.color.r, b.color.g, b.color.b, b.color.a}});
  }
  // Replaces the instance buffer as the bound array buffer, so the mesh batches must already be
  // drawn.
  Upload(billboardBuffer, billboardUpload.data(), billboardUpload.size() * sizeof(GpuBillboard));

  glUseProgram(billboardProgram);
  glUniformMatrix4fv(billboardViewProjection, 1, GL_FALSE, viewProjection.Data());
  SetVectorUniform(billboardCamera, cameraPosition);
  SetVectorUniform(cameraRight, right);
  SetVectorUniform(cameraUp, up);
  SetColorUniform(billboardFogColor, environment->sky);
  glUniform2f(billboardFog, environment->fogStart, environment->fogEnd);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(quadVao);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(billboardUpload.size()));
  ++stats.drawCalls;
  stats.triangles += 2 * int(billboardUpload.size());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

SceneRenderer::SceneRenderer() : state_(std::make_unique<State>()) {}

SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(std::string& error) {
  // After a success, further calls return at once and create nothing twice.
  if (state_->ready) return true;
  return state_->Init(error);
}

void SceneRenderer::Draw(Engine& engine, int width, int height) {
  State& s = *state_;
  // Reset before the early return, so a frame that draws nothing reports zeros and not the
  // previous counts.
  s.stats = {};
  // This also protects the aspect ratio below from a height of 0.
  if (width <= 0 || height <= 0) return;  // a minimised window
  const Environment* current = Environment::Current();
  s.environment = current ? current : &s.defaultEnvironment;
  // Without a successful Init the camera is treated as missing, so the frame is still cleared to
  // the sky.
  const Camera* camera = s.ready ? Camera::Main() : nullptr;
  const bool anyMesh = camera && s.Gather(engine, *camera, float(width) / float(height));
  // Into the shadow map first, so that the frame's own framebuffer is cleared and drawn once.
  if (anyMesh && s.castShadows) s.DrawShadows(width, height);

  const Color sky = s.environment->sky;
  glViewport(0, 0, width, height);
  // glClear obeys the depth mask, so with writing left off the old depths would survive the clear.
  glDepthMask(GL_TRUE);
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  if (anyMesh) s.DrawMeshes();
  s.DrawBillboards(camera->Tf().Right(), camera->Tf().Up());
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
}

// The reference stays valid for the renderer's lifetime, but the next Draw overwrites what it
// shows.
const SceneRenderer::Stats& SceneRenderer::LastStats() const {
  return state_->stats;
}

// Takes effect at the next Draw. Init links both mesh programs, so switching compiles nothing.
void SceneRenderer::SetShadows(bool on) {
  state_->shadowsOn = on;
}

}  // namespace Stompvale
