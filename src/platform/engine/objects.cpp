// Game objects, transforms, components and scenes: the parts of the object model that live on the
// objects themselves. The engine in runtime.cpp drives their lifecycle.

#include <algorithm>

#include "platform/engine/type_name.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace Stompvale {
namespace {

// Needs a running engine: the pointer is used unchecked, so the operations that come through here
// must not be called before one exists. The static lookups by name or tag test Engine::Current()
// themselves and return an empty result instead.
Engine& TheEngine() {
  return *Engine::Current();
}

// Splits "A/B/C" into its first name and the rest.
std::pair<std::string_view, std::string_view> SplitPath(std::string_view path) {
  // "Canvas/Page/Start" gives "Canvas" and "Page/Start". A plain name gives an empty rest, which
  // the searches take as the end of the path; "Canvas/" therefore reads the same as "Canvas".
  const auto slash = path.find('/');
  if (slash == std::string_view::npos) return {path, {}};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

// Depth first, parents before children. The first name may match at any depth, but the rest must
// follow directly below that match. An inactive object closes off its whole branch.
GameObject* FindActive(const GameObject& object, std::string_view first, std::string_view rest) {
  if (!object.ActiveInHierarchy()) return nullptr;
  if (object.Name() == first) {
    if (rest.empty()) return const_cast<GameObject*>(&object);
    // Transform::Find also returns inactive objects, so the one it reaches is checked again here.
    // When that fails, the search goes on among the children.
    if (Transform* t = object.Tf().Find(rest); t && t->Owner().ActiveInHierarchy()) {
      return &t->Owner();
    }
  }
  for (const auto& child : object.Children()) {
    if (GameObject* found = FindActive(*child, first, rest)) return found;
  }
  return nullptr;
}

}  // namespace

// ---- Transform ----

Transform* Transform::Parent() const {
  return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

// Walks up to the root on each call, with nothing cached, so the cost grows with depth. The
// parent's matrix stands on the left because the local one applies first.
Matrix4x4 Transform::LocalToWorld() const {
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  const Transform* parent = Parent();
  return parent ? parent->LocalToWorld() * local : local;
}

Vector3 Transform::Position() const {
  const Transform* parent = Parent();
  // The parent's matrix is enough: an object's own rotation and scale don't move its origin.
  return parent ? parent->LocalToWorld().MultiplyPoint3x4(localPosition_) : localPosition_;
}

Quaternion Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

// Multiplies scales axis by axis and ignores rotations: 2 on the parent and 3 on the child give 6.
// Under a rotated parent with uneven scale this is only an approximation.
Vector3 Transform::LossyScale() const {
  const Transform* parent = Parent();
  return parent ? Vector3::Scale(parent->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 p) {
  const Transform* parent = Parent();
  localPosition_ = parent ? parent->WorldToLocal().MultiplyPoint3x4(p) : p;
}

void Transform::SetRotation(Quaternion r) {
  const Transform* parent = Parent();
  // Solves parent * local = r for the local rotation, so the inverse has to be on the left.
  localRotation_ = parent ? Quaternion::Inverse(parent->Rotation()) * r : r;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
  SetPosition(p);
  SetRotation(r);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  const Vector3 forward = worldPoint - Position();
  // A point closer than about a millionth of a unit gives no usable direction, so the rotation
  // stays as it was.
  if (forward.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(forward, up));
}

int Transform::ChildCount() const {
  return static_cast<int>(owner_->children_.size());
}

Transform& Transform::Child(int index) const {
  // A bad index throws std::out_of_range; a negative one becomes a huge unsigned number and throws
  // too.
  return owner_->children_.at(static_cast<std::size_t>(index))->transform_;
}

int Transform::SiblingIndex() const {
  const auto& siblings = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == owner_) return static_cast<int>(i);
  }
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots_;
  const int from = SiblingIndex();
  // Out-of-range indices go to the nearest end: with four siblings, 9 becomes 3 and -1 becomes 0.
  const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from < 0 || from == to) return;
  auto moved = std::move(siblings[static_cast<std::size_t>(from)]);
  siblings.erase(siblings.begin() + from);
  // The index counts in the list after removal, so the object ends up exactly there: moving A to 2
  // in A B C D leaves B C D, then gives B C A D.
  siblings.insert(siblings.begin() + to, std::move(moved));
}

Transform* Transform::Find(std::string_view path) const {
  const auto [first, rest] = SplitPath(path);
  for (const auto& child : owner_->children_) {
    if (child->name_ != first) continue;
    if (rest.empty()) return &child->transform_;
    // Siblings may share a name, so a match without the rest of the path below it doesn't end the
    // search.
    if (Transform* found = child->transform_.Find(rest)) return found;
  }
  return nullptr;
}

// An object counts as a child of itself here, which is how SetParent also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const GameObject* o = owner_; o; o = o->parent_) {
    if (&o->transform_ == &ancestor) return true;
  }
  return false;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  GameObject& self = *owner_;
  if (parent == Parent()) return;
  if (parent && parent->IsChildOf(*this)) {
    Log::Warn("Can't put '{}' under its own descendant '{}'", self.Path(), parent->owner_->Path());
    return;
  }
  // Taken before the links change, since all three are worked out through the current parent.
  const Vector3 worldPosition = Position();
  const Quaternion worldRotation = Rotation();
  const Vector3 worldScale = LossyScale();

  auto& from = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &self; });
  // The list owns the object, so ownership has to be taken out before the erase, which would
  // otherwise destroy the whole subtree.
  std::unique_ptr<GameObject> moved = std::move(*it);
  from.erase(it);

  // An object detached to the root stays in the scene it was in.
  Scene& scene = parent ? *parent->owner_->scene_ : *self.scene_;
  self.parent_ = parent ? parent->owner_ : nullptr;
  (parent ? parent->owner_->children_ : scene.roots_).push_back(std::move(moved));
  // Each object holds its own scene pointer, so the whole subtree has to be updated along with its
  // top.
  if (&scene != self.scene_) {
    std::vector<GameObject*> stack{&self};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      o->scene_ = &scene;
      for (auto& c : o->children_)
        stack.push_back(c.get());
    }
  }

  if (keepWorldPose) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::one;
    // World scale 6 under a parent scale of 2 gives a local 3. On an axis where the parent's scale
    // is 0 no local value can restore it, so the world value is kept as it is.
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
  }
  // Comes last, when the links, scene and pose are final, because the new parent can change
  // whether the object is active.
  TheEngine().RefreshHierarchy(self);
}

// ---- GameObject ----

GameObject::GameObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  TheEngine().RefreshHierarchy(*this);
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const GameObject* o = parent_; o; o = o->parent_)
    path = o->name_ + "/" + path;
  return path;
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  c.order_ = TheEngine().NextOrder();
  // Owner and order are set and the component is in the list before the refresh, so code run from
  // there can already find it. The reference stays good because the list holds pointers, not the
  // components themselves.
  components_.push_back(std::move(component));
  TheEngine().Refresh(c);
  return c;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine* engine = Engine::Current();
  return engine ? engine->Find(nameOrPath) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  if (Engine* engine = Engine::Current()) engine->FindAllWithTag(tag, found, true);
  return found.empty() ? nullptr : found.front();
}

void GameObject::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) {
  if (Engine* engine = Engine::Current()) engine->FindAllWithTag(tag, out, false);
}

// ---- Component ----

Component::~Component() = default;

// The base versions mark themselves as not overridden, and the engine stops visiting them.
void Component::OnPhysicsStep() {
  // An override that called this would set the bit as well and lose its own visits. Each of the
  // three periodic callbacks has its own bit.
  notOverridden_ |= 1u << 0;
}
void Component::OnFrame() {
  notOverridden_ |= 1u << 1;
}
void Component::OnAfterFrame() {
  notOverridden_ |= 1u << 2;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  TheEngine().Refresh(*this);
}

// The first entry wins if a name appears twice. STOMPVALE_NAMED_CALLS keeps its table in static
// storage, so the returned pointer can outlive this call.
const NamedCall* Component::FindCall(std::string_view operation) const {
  for (const NamedCall& call : NamedCalls()) {
    if (call.name == operation) return &call;
  }
  return nullptr;
}

void Component::Invoke(std::string_view operation, double delaySeconds) {
  // An interval of 0 marks a call that isn't repeated.
  InvokeRepeating(operation, delaySeconds, 0);
}

void Component::InvokeRepeating(std::string_view operation, double delaySeconds,
                                double intervalSeconds) {
  if (destroyed_) return;
  const NamedCall* call = FindCall(operation);
  if (!call) {
    Log::Warn("{} has no operation '{}' to call by name", TypeName(*this), operation);
    return;
  }
  TheEngine().ScheduleCall(*this, *call, delaySeconds, intervalSeconds);
}

void Component::CancelInvoke() {
  TheEngine().CancelCalls(*this, nullptr);
}

void Component::CancelInvoke(std::string_view operation) {
  // The null check matters: a null call stands for every operation, so passing on an unknown name
  // would cancel them all.
  if (const NamedCall* call = FindCall(operation)) TheEngine().CancelCalls(*this, call);
}

bool Component::IsInvoking() const {
  return TheEngine().HasCalls(*this, nullptr);
}

bool Component::IsInvoking(std::string_view operation) const {
  const NamedCall* call = FindCall(operation);
  // Same here: an unknown name must answer false, not ask about all calls.
  return call && TheEngine().HasCalls(*this, call);
}

bool Component::CallByName(std::string_view operation, const CallArg& arg) {
  const NamedCall* call = FindCall(operation);
  if (!call) return false;
  // Runs before this returns, and the argument is converted to what the operation takes: 2.7
  // reaches an int operation as 2, a string reaches it as 0.
  call->invoke(*this, arg);
  return true;
}

RoutineId Component::StartRoutine(Routine routine) {
  return TheEngine().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  TheEngine().StopRoutine(*this, id);
}

void Component::StopAllRoutines() {
  TheEngine().StopRoutines(*this);
}

// ---- Scene ----

Scene::~Scene() = default;

GameObject* Scene::Find(std::string_view nameOrPath) const {
  const auto [first, rest] = SplitPath(nameOrPath);
  // Roots are tried in order, so among equal names the earlier root's tree wins.
  for (const auto& root : roots_) {
    if (GameObject* found = FindActive(*root, first, rest)) return found;
  }
  return nullptr;
}

bool Scenes::Load(std::string_view name) {
  Engine* engine = Engine::Current();
  return engine && engine->LoadScene(name);
}

std::shared_ptr<const SceneLoad> Scenes::LoadInBackground(std::string_view name) {
  Engine* engine = Engine::Current();
  return engine ? engine->LoadSceneInBackground(name) : nullptr;
}

bool Scenes::Exists(std::string_view name) {
  Engine* engine = Engine::Current();
  return engine && engine->HasScene(name);
}

std::string Scenes::ActiveName() {
  Engine* engine = Engine::Current();
  return engine ? engine->ActiveScene().Name() : std::string();
}

// ---- object functions of game code ----

GameObject& CreateObject(std::string name, Transform* parent) {
  return TheEngine().CreateObject(std::move(name), parent);
}

GameObject& Instantiate(const Template& tmpl, Transform* parent) {
  // No pose is given here, unlike in the overload below, which passes one even for a zero
  // position.
  return TheEngine().Instantiate(tmpl, parent, std::nullopt);
}

GameObject& Instantiate(const Template& tmpl, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  return TheEngine().Instantiate(tmpl, parent, Pose{position, rotation});
}

void Destroy(GameObject& object) {
  TheEngine().Destroy(object);
}

void Destroy(Component& component) {
  TheEngine().Destroy(component);
}

void KeepAcrossLoads(GameObject& object) {
  TheEngine().KeepAcrossLoads(object);
}

}  // namespace Stompvale
