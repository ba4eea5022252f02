#include "platform/desktop/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/gl_program.h"
#include "platform/desktop/gl_scene_meshes.h"
#include "platform/desktop/gl_scene_particles.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace Stompvale {

namespace {

constexpr int kPrimitiveCount = 5;
// A batch per primitive and winding: a mirroring scale turns a mesh's faces inside out.
constexpr int kBatchCount = kPrimitiveCount * 2;

// Attribute slots shared by the sources and the buffer layouts below.
constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2, kColor = 6;
constexpr GLuint kCorner = 0, kCentreSize = 1, kBillboardColor = 2;

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec3 vNormal;
out vec4 vColor;
out float vDistance;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The cofactors are the inverse transpose up to the determinant, whose sign keeps the normal
  // outside under a mirroring scale; no per-instance inverse needed.
  vec3 c0 = aModel0.xyz, c1 = aModel1.xyz, c2 = aModel2.xyz;
  mat3 cofactors = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
  vNormal = cofactors * aNormal * sign(dot(c0, cross(c1, c2)));
  vColor = aColor;
  vDistance = distance(world.xyz, uCameraPosition);
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in float vDistance;
uniform vec3 uTowardSun;
uniform vec3 uSun;
uniform vec3 uAmbientAbove;
uniform vec3 uAmbientBelow;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 ambient = mix(uAmbientBelow, uAmbientAbove, n.y * 0.5 + 0.5);
  vec3 lit = vColor.rgb * (ambient + uSun * max(dot(n, uTowardSun), 0.0));
  float fog = clamp((vDistance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, fog), vColor.a);
}
)";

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

struct Instance {
  float model[16];
  float color[4];
};

struct DepthInstance {
  float depth;  // along the camera's forward axis: farthest is drawn first
  Instance instance;
};

struct GpuBillboard {
  float centreSize[4];
  float color[4];
};

struct Mesh {
  GLuint vao = 0;
  GLuint vertices = 0;
  GLsizei vertexCount = 0;
  float radius = 0;
};

struct FrustumPlane {
  Vector3 normal;
  float offset = 0;
};

const void* BufferOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

// World to the camera's view space, which is the engine's own left-handed frame; scale on the
// camera's object does not change what it sees.
Matrix4x4 ViewMatrix(const Transform& camera) {
  const Vector3 eye = camera.Position();
  const Quaternion q = camera.Rotation();
  const Vector3 x = q * Vector3::right, y = q * Vector3::up, z = q * Vector3::forward;
  Matrix4x4 view;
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
      const Vector4 p = side == 0 ? w + row : w - row;
      const float length = p.XYZ().Magnitude();
      planes[std::size_t(axis * 2 + side)] = {p.XYZ() / length, p.w / length};
    }
  }
  return planes;
}

bool SphereVisible(const std::array<FrustumPlane, 6>& planes, Vector3 centre, float radius) {
  for (const FrustumPlane& plane : planes) {
    if (Vector3::Dot(plane.normal, centre) + plane.offset < -radius) return false;
  }
  return true;
}

float LargestAxisScale(const Matrix4x4& m) {
  return Mathf::Max(m.GetColumn(0).XYZ().Magnitude(),
                    Mathf::Max(m.GetColumn(1).XYZ().Magnitude(), m.GetColumn(2).XYZ().Magnitude()));
}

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
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
}

}  // namespace

struct SceneRenderer::State {
  Palette palette;
  Stats stats;
  bool ready = false;

  GLuint meshProgram = 0;
  GLint meshViewProjection = -1, meshCamera = -1, towardSun = -1, sun = -1, ambientAbove = -1,
        ambientBelow = -1, meshFogColor = -1, meshFog = -1;
  GLuint billboardProgram = 0;
  GLint billboardViewProjection = -1, billboardCamera = -1, cameraRight = -1, cameraUp = -1,
        billboardFogColor = -1, billboardFog = -1;

  std::array<Mesh, kPrimitiveCount> meshes;
  GLuint instanceBuffer = 0;
  GLuint quadVao = 0, quadVertices = 0, billboardBuffer = 0;

  // Kept across frames so that drawing allocates nothing once they have grown.
  std::array<std::vector<Instance>, kBatchCount> opaque;
  std::array<std::vector<DepthInstance>, kBatchCount> transparent;
  std::vector<Instance> upload;
  std::vector<SceneGl::Billboard> billboards;
  std::vector<GpuBillboard> billboardUpload;
  std::vector<float> billboardDepths;
  std::vector<std::size_t> billboardOrder;

  // Per frame.
  std::array<FrustumPlane, 6> frustum;
  Vector3 cameraPosition, cameraForward;
  double gameTime = 0;

  ~State();
  bool Init(std::string& error);
  void Collect(const GameObject& object);
  void AddMesh(const MeshRenderer& renderer);
  void AddEffect(const ParticleEffect& effect);
  void DrawMeshes(const Matrix4x4& viewProjection);
  void DrawBillboards(const Matrix4x4& viewProjection, Vector3 right, Vector3 up);
  void DrawBatch(int batch, std::size_t firstInstance, std::size_t count);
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
  glDeleteProgram(meshProgram);
  glDeleteProgram(billboardProgram);
}

bool SceneRenderer::State::Init(std::string& error) {
  const int version = epoxy_gl_version();
  if (epoxy_is_desktop_gl() ? version < 33 : version < 30) {
    error = "the scene needs OpenGL 3.3 or OpenGL ES 3.0; this context has version " +
            std::to_string(version / 10) + "." + std::to_string(version % 10);
    return false;
  }
  meshProgram = Gl::LinkProgram("scene mesh", kMeshVertex, kMeshFragment, error);
  if (!meshProgram) return false;
  billboardProgram = Gl::LinkProgram("particle", kBillboardVertex, kBillboardFragment, error);
  if (!billboardProgram) {
    glDeleteProgram(meshProgram);
    return false;
  }
  meshViewProjection = glGetUniformLocation(meshProgram, "uViewProjection");
  meshCamera = glGetUniformLocation(meshProgram, "uCameraPosition");
  towardSun = glGetUniformLocation(meshProgram, "uTowardSun");
  sun = glGetUniformLocation(meshProgram, "uSun");
  ambientAbove = glGetUniformLocation(meshProgram, "uAmbientAbove");
  ambientBelow = glGetUniformLocation(meshProgram, "uAmbientBelow");
  meshFogColor = glGetUniformLocation(meshProgram, "uFogColor");
  meshFog = glGetUniformLocation(meshProgram, "uFog");
  billboardViewProjection = glGetUniformLocation(billboardProgram, "uViewProjection");
  billboardCamera = glGetUniformLocation(billboardProgram, "uCameraPosition");
  cameraRight = glGetUniformLocation(billboardProgram, "uCameraRight");
  cameraUp = glGetUniformLocation(billboardProgram, "uCameraUp");
  billboardFogColor = glGetUniformLocation(billboardProgram, "uFogColor");
  billboardFog = glGetUniformLocation(billboardProgram, "uFog");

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
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  ready = true;
  return true;
}

void SceneRenderer::State::Collect(const GameObject& object) {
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
  const Vector3 centre = model.GetPosition();
  const float radius = meshes[std::size_t(primitive)].radius * LargestAxisScale(model);
  if (!SphereVisible(frustum, centre, radius)) {
    ++stats.objectsCulled;
    return;
  }
  Instance instance;
  std::copy(model.m, model.m + 16, instance.model);
  instance.color[0] = color.r;
  instance.color[1] = color.g;
  instance.color[2] = color.b;
  instance.color[3] = Mathf::Min(color.a, 1.0f);
  const std::size_t batch = std::size_t(primitive * 2 + (Mirrors(model) ? 1 : 0));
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
  moment.age = float(gameTime - effect.StartedAt());
  moment.duration = effect.duration;
  moment.seed = effect.HandleSlot();
  if (!SphereVisible(frustum, moment.position, SceneGl::EffectReach(moment))) {
    ++stats.objectsCulled;
    return;
  }
  SceneGl::AppendBillboards(moment, billboards);
}

void SceneRenderer::State::DrawBatch(int batch, std::size_t firstInstance, std::size_t count) {
  const Mesh& mesh = meshes[std::size_t(batch / 2)];
  glFrontFace(batch % 2 ? GL_CW : GL_CCW);
  glBindVertexArray(mesh.vao);
  const std::size_t base = firstInstance * sizeof(Instance);
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          BufferOffset(base + column * 4 * sizeof(float)));
  }
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        BufferOffset(base + offsetof(Instance, color)));
  glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, GLsizei(count));
  ++stats.drawCalls;
  stats.triangles += mesh.vertexCount / 3 * int(count);
}

void SceneRenderer::State::DrawMeshes(const Matrix4x4& viewProjection) {
  // One buffer for the frame: the opaque batches, then the see-through ones far to near.
  // Sorting is within a batch only; the see-through parts of a scene are few and apart.
  upload.clear();
  std::array<std::size_t, kBatchCount> opaqueStart{}, transparentStart{};
  for (int b = 0; b < kBatchCount; ++b) {
    opaqueStart[std::size_t(b)] = upload.size();
    upload.insert(upload.end(), opaque[std::size_t(b)].begin(), opaque[std::size_t(b)].end());
  }
  for (int b = 0; b < kBatchCount; ++b) {
    std::vector<DepthInstance>& list = transparent[std::size_t(b)];
    std::sort(list.begin(), list.end(),
              [](const DepthInstance& a, const DepthInstance& c) { return a.depth > c.depth; });
    transparentStart[std::size_t(b)] = upload.size();
    for (const DepthInstance& d : list)
      upload.push_back(d.instance);
  }
  if (upload.empty()) return;
  Upload(instanceBuffer, upload.data(), upload.size() * sizeof(Instance));

  glUseProgram(meshProgram);
  glUniformMatrix4fv(meshViewProjection, 1, GL_FALSE, viewProjection.Data());
  SetVectorUniform(meshCamera, cameraPosition);
  SetVectorUniform(towardSun, palette.towardSun.Normalized());
  SetColorUniform(sun, palette.sun);
  SetColorUniform(ambientAbove, palette.ambientAbove);
  SetColorUniform(ambientBelow, palette.ambientBelow);
  SetColorUniform(meshFogColor, palette.sky);
  glUniform2f(meshFog, palette.fogStart, palette.fogEnd);

  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  for (int b = 0; b < kBatchCount; ++b) {
    if (!opaque[std::size_t(b)].empty())
      DrawBatch(b, opaqueStart[std::size_t(b)], opaque[std::size_t(b)].size());
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (int b = 0; b < kBatchCount; ++b) {
    if (!transparent[std::size_t(b)].empty())
      DrawBatch(b, transparentStart[std::size_t(b)], transparent[std::size_t(b)].size());
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

void SceneRenderer::State::DrawBillboards(const Matrix4x4& viewProjection, Vector3 right,
                                          Vector3 up) {
  if (billboards.empty()) return;
  // Far to near, so the blended puffs cover each other the way they stand.
  billboardDepths.clear();
  billboardOrder.clear();
  for (std::size_t i = 0; i < billboards.size(); ++i) {
    billboardDepths.push_back(Vector3::Dot(billboards[i].centre - cameraPosition, cameraForward));
    billboardOrder.push_back(i);
  }
  std::sort(billboardOrder.begin(), billboardOrder.end(), [this](std::size_t a, std::size_t b) {
    return billboardDepths[a] > billboardDepths[b];
  });
  billboardUpload.clear();
  for (std::size_t i : billboardOrder) {
    const SceneGl::Billboard& b = billboards[i];
    billboardUpload.push_back({{b.centre.x, b.centre.y, b.centre.z, b.size},
                               {b.color.r, b.color.g, b.color.b, b.color.a}});
  }
  Upload(billboardBuffer, billboardUpload.data(), billboardUpload.size() * sizeof(GpuBillboard));

  glUseProgram(billboardProgram);
  glUniformMatrix4fv(billboardViewProjection, 1, GL_FALSE, viewProjection.Data());
  SetVectorUniform(billboardCamera, cameraPosition);
  SetVectorUniform(cameraRight, right);
  SetVectorUniform(cameraUp, up);
  SetColorUniform(billboardFogColor, palette.sky);
  glUniform2f(billboardFog, palette.fogStart, palette.fogEnd);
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
  if (state_->ready) return true;
  return state_->Init(error);
}

void SceneRenderer::Draw(Engine& engine, int width, int height) {
  State& s = *state_;
  s.stats = {};
  if (width <= 0 || height <= 0) return;  // a minimised window
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(s.palette.sky.r, s.palette.sky.g, s.palette.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Camera* camera = Camera::Main();
  if (!s.ready || !camera) return;

  const float nearClip = Mathf::Max(camera->nearClip, 0.01f);
  const float farClip = Mathf::Max(camera->farClip, nearClip * 2);
  const float fieldOfView = Mathf::Clamp(camera->fieldOfView, 1.0f, 179.0f);
  const Matrix4x4 projection =
      Matrix4x4::Perspective(fieldOfView, float(width) / float(height), nearClip, farClip);
  const Matrix4x4 viewProjection = projection * ViewMatrix(camera->Tf());
  s.frustum = FrustumPlanes(viewProjection);
  s.cameraPosition = camera->Tf().Position();
  s.cameraForward = camera->Tf().Forward();
  s.gameTime = double(engine.GetClock().gameMicros) * 1e-6;

  for (auto& batch : s.opaque)
    batch.clear();
  for (auto& batch : s.transparent)
    batch.clear();
  s.billboards.clear();
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
    for (const std::unique_ptr<GameObject>& root : scene->Roots())
      s.Collect(*root);
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  s.DrawMeshes(viewProjection);
  s.DrawBillboards(viewProjection, camera->Tf().Right(), camera->Tf().Up());
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
}

const SceneRenderer::Stats& SceneRenderer::LastStats() const {
  return state_->stats;
}

void SceneRenderer::SetPalette(const Palette& palette) {
  state_->palette = palette;
}

const SceneRenderer::Palette& SceneRenderer::CurrentPalette() const {
  return state_->palette;
}

}  // namespace Stompvale
