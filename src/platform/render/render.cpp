// The drawable data's few behaviours: effects that stop by themselves and the cameras' geometry.

#include "platform/render.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace Stompvale {

namespace {
// The enabled components of one kind in the engine, in the order they were enabled.
template <class T>
class EnabledList : public EngineSystem {
 public:
  std::vector<T*> items;
};

// Null while no engine is current. Otherwise the list belongs to that engine, which makes it on
// first use, so it starts empty with each new engine.
template <class T>
std::vector<T*>* EnabledOf() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<EnabledList<T>>().items : nullptr;
}
}  // namespace

void ParticleEffect::Play() {
  startedAt_ = Time::GameTime();
}

void ParticleEffect::Stop() {
  startedAt_ = -1;
}

bool ParticleEffect::IsPlaying() const {
  // Disabling hides the effect but leaves startedAt_ alone, so with playOnEnable off, re-enabling
  // within the duration shows it again.
  if (startedAt_ < 0 || !IsActiveAndEnabled()) return false;
  // With duration 2 and a start at 10, it plays up to but not including 12; startedAt_ then stays
  // 10 until Play or Stop.
  return duration <= 0 || Time::GameTime() - startedAt_ < double(duration);
}

void ParticleEffect::OnEnable() {
  if (playOnEnable) Play();
}

const Environment* Environment::Current() {
  const std::vector<Environment*>* enabled = EnabledOf<Environment>();
  return enabled && !enabled->empty() ? enabled->back() : nullptr;
}

void Environment::OnEnable() {
  if (auto* enabled = EnabledOf<Environment>()) enabled->push_back(this);
}

void Environment::OnDisable() {
  // Erasing keeps the order of the rest, so Current falls back to the one enabled most recently
  // before.
  if (auto* enabled = EnabledOf<Environment>()) std::erase(*enabled, this);
}

Camera* Camera::Main() {
  const std::vector<Camera*>* enabled = EnabledOf<Camera>();
  if (!enabled) return nullptr;
  Camera* best = nullptr;
  for (Camera* camera : *enabled) {
    // On equal depth the camera enabled later wins.
    if (!best || camera->depth >= best->depth) best = camera;
  }
  return best;
}

float Camera::Aspect() const {
  const Vector2 screen = Ui::ScreenSize();
  return screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
}

Ray Camera::ViewportPointToRay(Vector3 viewportPoint) const {
  // At 60 degrees tanHalf is about 0.577, so the top edge (y = 1) gives local y 0.577 at z 1.
  const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  const float x = (viewportPoint.x * 2 - 1) * tanHalf * Aspect();
  const float y = (viewportPoint.y * 2 - 1) * tanHalf;
  const Vector3 local = Vector3(x, y, 1).Normalized();
  // The ray starts nearClip along its own direction, so off-centre origins lie slightly nearer
  // than the near plane.
  const Vector3 origin = Tf().Position() + Tf().TransformDirection(local) * nearClip;
  return Ray{origin, Tf().TransformDirection(local)};
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPoint) const {
  const Vector3 local = Tf().InverseTransformDirection(worldPoint - Tf().Position());
  // Dividing by z would fail at 0 and mirror points behind, so these get the centre; callers must
  // check z.
  if (local.z <= 0) return {0.5f, 0.5f, local.z};
  const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  const float x = local.x / (local.z * tanHalf * Aspect());
  const float y = local.y / (local.z * tanHalf);
  return {(x + 1) * 0.5f, (y + 1) * 0.5f, local.z};
}

void Camera::OnEnable() {
  if (auto* enabled = EnabledOf<Camera>()) enabled->push_back(this);
}

void Camera::OnDisable() {
  if (auto* enabled = EnabledOf<Camera>()) std::erase(*enabled, this);
}

}  // namespace Stompvale
