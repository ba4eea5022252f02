#pragma once
// The engine's object model: scenes, game objects with transforms, components and their lifecycle,
// timed calls by name, routines and templates. Every game folder builds on this header.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace Stompvale {

class Component;
class Engine;
class GameObject;
class Scene;

// Physics types, defined by the physics layer; declared here so components can receive its events.
class Collider;
struct Contact;
struct MoverHit;

// The one argument an operation called by name may take: animation events pass an int, a float
// or a string; timed calls pass none, which an operation taking one reads as 0 or "".
using CallArg = std::variant<std::monostate, int, float, std::string>;

// An operation that a component lets be called by name (timed calls, animation events, buttons).
struct NamedCall {
  std::string_view name;
  void (*invoke)(Component&, const CallArg&);
};

namespace Detail {
// An int, a float or a string argument from whatever was passed: numbers convert, nothing is 0.
template <class A>
A ArgAs(const CallArg& arg) {
  if constexpr (std::is_same_v<A, std::string>) {
    const std::string* text = std::get_if<std::string>(&arg);
    return text ? *text : std::string();
  } else {
    if (const int* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
    if (const float* f = std::get_if<float>(&arg)) return static_cast<A>(*f);
    return A{};
  }
}

// The member pointer is a run-time argument, not a template one: a template instantiated on a
// pointer to a member of a class in an unnamed namespace gets a weak symbol from the compiler, so
// two such classes of one name in two files would share each other's calls.
template <class C, class R>
void CallMember(Component& component, R (C::*operation)(), const CallArg&) {
  (static_cast<C&>(component).*operation)();
}
template <class C, class R, class A>
void CallMember(Component& component, R (C::*operation)(A), const CallArg& arg) {
  (static_cast<C&>(component).*operation)(ArgAs<std::remove_cvref_t<A>>(arg));
}
}  // namespace Detail

// Inside a component class: STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(Class, ShowLevelComplete), ...).
// The operation takes nothing, or one int, float or string.
#define STOMPVALE_CALL(Class, Operation)                                                    \
  ::Stompvale::NamedCall {                                                                  \
#Operation,                                                                             \
        [](::Stompvale::Component & component,                                              \
           const ::Stompvale::CallArg&                                                      \
               arg) { ::Stompvale::Detail::CallMember(component, &Class::Operation, arg); } \
  }
#define STOMPVALE_NAMED_CALLS(...)                                         \
  std::span<const ::Stompvale::NamedCall> NamedCalls() const override {    \
    static constexpr ::Stompvale::NamedCall kNamedCalls[] = {__VA_ARGS__}; \
    return kNamedCalls;                                                    \
  }

// Position, rotation and scale of an object relative to its parent, and the hierarchy itself.
class Transform {
 public:
  GameObject& Owner() const { return *owner_; }

  Vector3 LocalPosition() const { return localPosition_; }
  Quaternion LocalRotation() const { return localRotation_; }
  Vector3 LocalScale() const { return localScale_; }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  void SetLocalRotation(Quaternion r) { localRotation_ = r; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }
  void SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }

  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  Vector3 LossyScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion r);
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion r);

  Vector3 Forward() const { return Rotation() * Vector3::forward; }
  Vector3 Right() const { return Rotation() * Vector3::right; }
  Vector3 Up() const { return Rotation() * Vector3::up; }
  void SetForward(Vector3 forward) { SetRotation(Quaternion::LookRotation(forward)); }
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up);
  void Translate(Vector3 worldOffset) { SetPosition(Position() + worldOffset); }
  void Rotate(Vector3 localEulerDegrees) {
    localRotation_ = localRotation_ * Quaternion::Euler(localEulerDegrees);
  }

  Matrix4x4 LocalToWorld() const;
  Matrix4x4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint3x4(local); }
  Vector3 InverseTransformPoint(Vector3 world) const {
    return WorldToLocal().MultiplyPoint3x4(world);
  }
  // Turns a direction from the local frame into world space (rotation only, no scale).
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const {
    return Quaternion::Inverse(Rotation()) * world;
  }

  Transform* Parent() const;
  // Keeps the world pose by default; with keepWorldPose false the local values stay as they are.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  int ChildCount() const;
  Transform& Child(int index) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Looks down the hierarchy by a path of child names ("Panel/Start"), inactive ones included.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class GameObject;
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* owner_;
  Vector3 localPosition_ = Vector3::zero;
  Quaternion localRotation_ = Quaternion::identity;
  Vector3 localScale_ = Vector3::one;
};

// A node of a scene: name, tag, layer, active flag, transform, children and components.
class GameObject final : public EngineObject {
 public:
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Created and enabled callbacks run inside this call when the object becomes active.
  void SetActive(bool active);

  Transform& Tf() { return transform_; }
  const Transform& Tf() const { return transform_; }
  Scene& OwnerScene() const { return *scene_; }
  GameObject* Parent() const { return parent_; }
  std::span<const std::unique_ptr<GameObject>> Children() const { return children_; }
  // Full path from the root, "Canvas/MissionPage/Start": what the automation script clicks.
  std::string Path() const;
  bool IsDestroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  std::span<const std::unique_ptr<Component>> Components() const { return components_; }

  // Searches every loaded scene for an active object by name or by a path ("Page/Start").
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out);

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Component;
  GameObject(Scene& scene, std::string name);
  Component& AttachComponent(std::unique_ptr<Component> component);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool awaitingActivation_ = false;  // built by a template or scene that hasn't finished yet
  bool destroyPending_ = false;
  bool destroying_ = false;
  bool keptAcrossLoads_ = false;
  Scene* scene_;
  GameObject* parent_ = nullptr;
  Transform transform_{this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Base of everything attached to an object. The engine calls the On... operations at the moments
// the lifecycle names; a component overrides the ones it needs and the engine visits only those.
class Component : public EngineObject {
 public:
  ~Component() override;

  GameObject& Owner() const { return *owner_; }
  Transform& Tf() const { return owner_->Tf(); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return live_; }
  bool IsStarted() const { return started_; }

  template <class T>
  T* GetComponent() const {
    return owner_->GetComponent<T>();
  }

  // Timed calls by name, on game time. They survive deactivation and die with the component.
  void Invoke(std::string_view operation, double delaySeconds);
  void InvokeRepeating(std::string_view operation, double delaySeconds, double intervalSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view operation) const;
  // Calls a named operation at once; false when the component has none of that name.
  bool CallByName(std::string_view operation, const CallArg& arg = {});

  // Routines run until they end, are stopped, or their object is deactivated or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  virtual std::span<const NamedCall> NamedCalls() const { return {}; }

  // The lifecycle. Frame, after-frame and physics-step are visited only where overridden;
  // an override must not call these base versions.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnPhysicsStep();
  virtual void OnFrame();
  virtual void OnAfterFrame();
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnContactEnter(const Contact&) {}
  virtual void OnContactStay(const Contact&) {}
  virtual void OnContactExit(const Contact&) {}
  virtual void OnMoverHit(const MoverHit&) {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 protected:
  Component() = default;

 private:
  friend class Engine;
  friend class GameObject;
  friend class ComponentList;

  const NamedCall* FindCall(std::string_view operation) const;

  GameObject* owner_ = nullptr;
  uint64_t order_ = 0;  // creation order: the order in which the engine visits components
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;  // enabled callback delivered and not yet matched by a disabled one
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  bool destroyed_ = false;
  uint8_t notOverridden_ = 0;  // periodic callbacks found to be the base no-ops
  int32_t listIndex_[3] = {-1, -1, -1};
  std::vector<uint32_t> routines_;  // engine routine slots owned by this component
};

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

// A function that builds an object tree; instantiating runs it under a fresh root object.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
};

// Makes objects in the scene being built, or else in the active scene. Created and enabled
// callbacks of the whole tree run when the build has finished, so the template can set fields.
GameObject& CreateObject(std::string name, Transform* parent = nullptr);
GameObject& Instantiate(const Template& tmpl, Transform* parent = nullptr);
GameObject& Instantiate(const Template& tmpl, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// Destruction happens at the end of the frame; until then the object is still there.
void Destroy(GameObject& object);
void Destroy(Component& component);
// Moves a root object into the scene that survives every scene load.
void KeepAcrossLoads(GameObject& object);

// ---- template definitions ----

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T&>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
  }
  for (const auto& child : children_)
    child->GetComponentsInChildren(out, includeInactive);
}

}  // namespace Stompvale
