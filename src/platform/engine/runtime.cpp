// The frame loop and the lifecycle: which callback runs when, and the destruction flush.

#include "platform/runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/engine/micros.h"
#include "platform/engine/type_name.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"

namespace Stompvale {

// Runs the engine's frame and decides when each component callback fires. Refresh turns the
// active, enabled and destroying flags into OnCreate, OnEnable and OnDisable. A component then
// waits in the start queue for OnStart and after that is called from up to three ordered lists,
// which Walk goes through. Destroy and LoadScene only record a request; the work is done at the
// end of the frame, so pointers held by running callbacks stay good until then. Objects made while
// building wait until their whole tree exists before any of their callbacks run.
std::atomic<Engine*> Engine::current_{nullptr};

namespace {

// One physics step is 20,000 microseconds of game time, so 50 steps make one game second.
constexpr int64_t kPhysicsStepMicros = 20000;
// The lists are numbered 0 physics, 1 frame, 2 after frame. The same number is the bit position in
// notOverridden_ and the kind passed to Walk, so all three must stay in step.
constexpr int kListCount = 3;

// A failing callback is logged and contained, so one broken component can't take the game down.
template <class F>
void Guarded(const Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error("{}.{} on '{}' failed: {}", TypeName(c), what, c.Owner().Path(), e.what());
  } catch (...) {
    Log::Error("{}.{} on '{}' failed", TypeName(c), what, c.Owner().Path());
  }
}

template <class F>
void Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error("{} failed: {}", what, e.what());
  } catch (...) {
    Log::Error("{} failed", what);
  }
}

// Into goes on to the children, Past skips them but continues with the next sibling, and Stop ends
// the whole walk.
enum class Visit { Into, Past, Stop };

// Walks objects parent first in sibling order; false when the visitor stopped the walk.
template <class F>
bool WalkTree(GameObject& o, F& visit) {
  const Visit v = visit(o);
  if (v == Visit::Stop) return false;
  if (v == Visit::Into) {
    // This iterates the live child list, so a visitor must not add, remove or move objects. Work
    // that can do so has to collect its targets first, as SetAppPaused does.
    for (const auto& child : o.Children()) {
      if (!WalkTree(*child, visit)) return false;
    }
  }
  return true;
}

template <class F>
bool WalkScene(const Scene& scene, F&& visit) {
  for (const auto& root : scene.Roots()) {
    if (!WalkTree(*root, visit)) return false;
  }
  return true;
}

}  // namespace

// ---- ComponentList ----

void ComponentList::Add(Component* c) {
  if (c->listIndex_[kind_] != -1) return;
  pending_.push_back(c);
  // One number encodes where the component is: -1 is nowhere, 0 and up is a place in items_, and
  // -2 or lower is a pending slot. The first pending component gets -2 and the third gets -2 - 2 =
  // -4; Remove turns -4 back into slot 2.
  c->listIndex_[kind_] = -2 - static_cast<int32_t>(pending_.size() - 1);
}

void ComponentList::Remove(Component* c) {
  const int32_t index = c->listIndex_[kind_];
  if (index == -1) return;
  if (index >= 0) {
    // The slot is emptied and not erased, because a Walk over this list may be in progress and
    // erasing would shift the components it has yet to reach.
    items_[static_cast<std::size_t>(index)] = nullptr;
    ++holes_;
  } else {
    pending_[static_cast<std::size_t>(-2 - index)] = nullptr;
  }
  c->listIndex_[kind_] = -1;
}

// Merges the pending components and closes the holes. It moves entries about, so it runs at the
// start of a Walk, before the first callback.
void ComponentList::Settle() {
  if (pending_.empty() && holes_ == 0) return;
  if (holes_ > 0) {
    std::erase(items_, nullptr);
    holes_ = 0;
  }
  // Components removed before they were ever merged left nulls here. They must go before the sort,
  // whose comparison reads order_ through the pointer.
  std::erase(pending_, nullptr);
  auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
  std::sort(pending_.begin(), pending_.end(), byOrder);
  for (Component* c : pending_) {
    // New components come last in creation order; re-enabled ones go back to their place.
    if (items_.empty() || items_.back()->order_ < c->order_) {
      items_.push_back(c);
    } else {
      items_.insert(std::upper_bound(items_.begin(), items_.end(), c, byOrder), c);
    }
  }
  pending_.clear();
  // Erasing and inserting shift places, and merged components still carry their negative pending
  // number, so every index is written again. Remove would otherwise clear the wrong slot.
  for (std::size_t i = 0; i < items_.size(); ++i)
    items_[i]->listIndex_[kind_] = int32_t(i);
}

// ---- Engine: construction ----

Engine::Engine(EngineSettings settings) : settings_(settings) {
  if (current_.load() != nullptr) Log::Error("A second engine was started; the first is replaced");
  current_.store(this);
  Random::Seed(settings_.seed);
  persistent_ = std::make_unique<Scene>("KeptAcrossLoads");
  active_ = std::make_unique<Scene>("");
}

Engine::~Engine() {
  DestroyScene(active_);
  DestroyScene(persistent_);
  if (staged_) DestroyScene(staged_);
  // Callbacks run by the scene teardown may have queued more objects. Entries whose target is
  // already freed resolve to null and are skipped.
  FlushDestroyed();
  for (RoutineSlot& slot : routines_) {
    if (slot.handle) slot.handle.destroy();
  }
  systems_.clear();
  ownedSystems_.clear();
  Engine* self = this;
  // Clears the pointer only if it still names this engine; one that has since replaced it stays
  // current.
  current_.compare_exchange_strong(self, nullptr);
}

// ---- scenes ----

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  // Registering a name again replaces its earlier builder.
  builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
  return builders_.contains(name);
}

bool Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("There is no scene named '{}'", name);
    return false;
  }
  // Only the name is stored, so the calling scene lives on until the end of the frame. If several
  // loads are asked for in one frame, the last one wins.
  pendingLoad_ = name;
  return true;
}

// Loads at once instead of at the end of the frame. The active scene's objects are freed during
// the call, so it must not be made from one of their callbacks.
bool Engine::StartWith(std::string_view name) {
  if (!LoadScene(name)) return false;
  ApplySceneChange();
  return true;
}

std::shared_ptr<const SceneLoad> Engine::LoadSceneInBackground(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("There is no scene named '{}'", name);
    return nullptr;
  }
  // Only one background load exists at a time: a new request discards the scene already staged and
  // takes the older request's place.
  if (staged_) DestroyScene(staged_);
  backgroundLoad_ = std::make_shared<SceneLoad>();
  backgroundLoad_->sceneName = name;
  return backgroundLoad_;
}

std::unique_ptr<Scene> Engine::BuildScene(std::string_view name) {
  auto scene = std::make_unique<Scene>(std::string(name));
  Scene* outer = building_;
  building_ = scene.get();
  ++buildDepth_;
  // The name must be registered, as the iterator isn't checked. Both load functions test HasScene
  // before they store a name.
  const auto& builder = builders_.find(name)->second;
  // A builder that throws doesn't cancel the load: the scene is returned with whatever was built
  // up to then.
  Guarded("Building scene", [&] { builder(*scene); });
  --buildDepth_;
  building_ = outer;
  // The scene's objects wait for the scene to become active; only roots of other scenes remain.
  std::erase_if(buildRoots_,
                [&](const Ref<GameObject>& r) { return !r || &r->OwnerScene() == scene.get(); });
  return scene;
}

void Engine::ActivateScene(Scene& scene) {
  // Callbacks can add or destroy roots, so the walk uses a copy made of handles. A root that is
  // gone by its turn reads as null.
  std::vector<Ref<GameObject>> roots;
  for (const auto& root : scene.roots_)
    roots.emplace_back(root.get());
  for (auto& root : roots) {
    if (GameObject* r = root.Get()) FinishBuild(*r);
  }
}

void Engine::DestroyScene(std::unique_ptr<Scene>& scene) {
  if (!scene) return;
  // DestroyNow takes the root out of roots_, so the front is a different one each time. Looping
  // until the list is empty also catches roots that callbacks add during the teardown.
  while (!scene->roots_.empty())
    DestroyNow(*scene->roots_.front());
  scene.reset();
}

// A direct load goes ahead of a background one, which then waits for a later call. A background
// load takes two calls: the first builds the scene and reports 0.9, the second swaps it in and
// reports 1.
void Engine::ApplySceneChange() {
  if (!pendingLoad_.empty()) {
    // The name is cleared before any callback runs, so a LoadScene made by the new scene's
    // OnCreate is kept for the next change.
    const std::string name = std::exchange(pendingLoad_, {});
    DestroyScene(active_);
    // An empty scene stands in while the builder runs, because DestroyScene left active_ null and
    // Find dereferences it.
    active_ = std::make_unique<Scene>("");
    active_ = BuildScene(name);
    ActivateScene(*active_);
    return;
  }
  if (!backgroundLoad_) return;
  if (!staged_) {
    staged_ = BuildScene(backgroundLoad_->sceneName);
    backgroundLoad_->progress = 0.9f;
    return;
  }
  DestroyScene(active_);
  active_ = std::move(staged_);
  ActivateScene(*active_);
  backgroundLoad_->progress = 1;
  backgroundLoad_->isDone = true;
  backgroundLoad_.reset();
}

// ---- objects ----

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  // A child always joins its parent's scene; the target scene matters only for new roots.
  Scene& scene = parent ? parent->Owner().OwnerScene() : TargetScene();
  std::unique_ptr<GameObject> owned(new GameObject(scene, std::move(name)));
  GameObject& object = *owned;
  object.awaitingActivation_ = Building();
  if (parent) {
    object.parent_ = &parent->Owner();
    object.activeInHierarchy_ = object.parent_->activeInHierarchy_;
    object.parent_->children_.push_back(std::move(owned));
  } else {
    object.activeInHierarchy_ = true;
    scene.roots_.push_back(std::move(owned));
  }
  // Only the topmost waiting object is queued, since FinishBuild reaches the rest through its
  // children. A new object with two children adds one entry, not three.
  if (object.awaitingActivation_ && !(object.parent_ && object.parent_->awaitingActivation_)) {
    buildRoots_.push_back(&object);
  }
  return object;
}

GameObject& Engine::Instantiate(const Template& tmpl, Transform* parent, std::optional<Pose> pose) {
  // The raised depth holds back callbacks while the template builds. A nested Instantiate leaves
  // the activation to the outermost call, and one inside a scene builder leaves it to
  // ActivateScene. The pose is set before the build, so OnCreate already sees it.
  ++buildDepth_;
  GameObject& root = CreateObject(tmpl.name, parent);
  if (pose) root.Tf().SetPositionAndRotation(pose->position, pose->rotation);
  if (tmpl.build) Guarded("Building a template", [&] { tmpl.build(root); });
  --buildDepth_;
  if (buildDepth_ == 0) FinishBuilds();
  return root;
}

void Engine::FinishBuilds() {
  while (!buildRoots_.empty()) {
    buildRootsRunning_.swap(buildRoots_);
    for (auto& root : buildRootsRunning_) {
      if (GameObject* r = root.Get(); r && r->awaitingActivation_) FinishBuild(*r);
    }
    buildRootsRunning_.clear();
  }
}

// Works in two passes: the flag is cleared on the whole tree first, then the components are
// refreshed, parents before children. An OnCreate can therefore rely on the objects below it being
// complete.
void Engine::FinishBuild(GameObject& root) {
  std::vector<GameObject*>& tree = AcquireScratch();
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->awaitingActivation_) continue;
    o->awaitingActivation_ = false;
    tree.push_back(o);
    // Children are pushed in reverse because the stack hands back the last one first: pushing B
    // then A visits A before B.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
      stack.push_back(it->get());
    }
  }
  for (GameObject* o : tree) {
    // A callback may add components to this object, which can move the vector's storage, so the
    // loop uses an index and reads the size again each time.
    for (std::size_t i = 0; i < o->components_.size(); ++i)
      Refresh(*o->components_[i]);
  }
  ReleaseScratch();
}

std::vector<GameObject*>& Engine::AcquireScratch() {
  // Each nesting depth has its own vector, so a callback that starts another tree walk doesn't
  // overwrite its caller's list. Every call must be matched by ReleaseScratch once the list is no
  // longer used.
  if (scratchDepth_ == static_cast<int>(scratch_.size())) scratch_.emplace_back();
  auto& scratch = scratch_[static_cast<std::size_t>(scratchDepth_++)];
  scratch.clear();
  return scratch;
}

void Engine::Destroy(GameObject& object) {
  // The flag keeps an object from being queued twice. The queue holds handles because destroying a
  // parent earlier in the flush may already have freed this target.
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.push_back(Ref<EngineObject>(&object));
}

void Engine::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  destroyQueue_.push_back(Ref<EngineObject>(&component));
}

void Engine::KeepAcrossLoads(GameObject& object) {
  // The whole tree moves, starting from the topmost parent, even when the call names a deep child.
  GameObject* root = &object;
  while (root->parent_)
    root = root->parent_;
  if (&root->OwnerScene() == persistent_.get()) return;
  auto& roots = root->scene_->roots_;
  auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == root; });
  if (it == roots.end()) return;
  // Ownership moves to the persistent scene before the erase, which then removes only an empty
  // pointer.
  persistent_->roots_.push_back(std::move(*it));
  roots.erase(it);
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = persistent_.get();
    o->keptAcrossLoads_ = true;
    for (auto& c : o->children_)
      stack.push_back(c.get());
  }
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
  if (GameObject* found = active_->Find(nameOrPath)) return found;
  return persistent_->Find(nameOrPath);
}

void Engine::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out,
                            bool firstOnly) const {
  for (const Scene* scene : {active_.get(), persistent_.get()}) {
    const bool stopped = !WalkScene(*scene, [&](GameObject& o) {
      // Nothing below an inactive object can be active, so its whole branch is skipped. Matches
      // are appended to out, which is not cleared first.
      if (!o.activeInHierarchy_) return Visit::Past;
      if (o.tag_ == tag) {
        out.push_back(&o);
        if (firstOnly) return Visit::Stop;
      }
      return Visit::Into;
    });
    if (stopped) return;
  }
}

// ---- lifecycle ----

void Engine::AddToLists(Component& c) {
  ComponentList* lists[kListCount] = {&physicsList_, &frameList_, &afterFrameList_};
  for (int k = 0; k < kListCount; ++k) {
    // A set bit means the component has no callback of that kind, so it stays out of that list.
    if (!(c.notOverridden_ & (1u << k))) lists[k]->Add(&c);
  }
}

void Engine::RemoveFromLists(Component& c) {
  physicsList_.Remove(&c);
  frameList_.Remove(&c);
  afterFrameList_.Remove(&c);
}

// Brings a component in line with its flags and may be called at any time; with nothing to change
// it does nothing. Each flag is set before its callback, so a callback that leads back here
// doesn't run the same one twice.
void Engine::Refresh(Component& c) {
  GameObject& object = *c.owner_;
  if (c.destroyed_ || object.awaitingActivation_) return;
  // OnCreate depends only on the object being active, so a disabled component gets it too.
  if (object.activeInHierarchy_ && !c.created_) {
    c.created_ = true;
    Guarded(c, "OnCreate", [&] { c.OnCreate(); });
  }
  // Worked out after OnCreate, which may have disabled the component or deactivated its object.
  const bool wanted = c.enabled_ && object.activeInHierarchy_ && !object.destroying_;
  if (wanted && !c.live_) {
    c.live_ = true;
    // A component that has already started rejoins its lists at once. A new one goes through the
    // start queue first, and startQueued_ prevents a second entry when it is switched off and on
    // before its start.
    if (c.started_) {
      AddToLists(c);
    } else if (!c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(&c);
    }
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!wanted && c.live_) {
    c.live_ = false;
    RemoveFromLists(c);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

// Collects, parent first, the objects whose active-in-hierarchy flag flips.
void Engine::CollectActivityChanges(GameObject& o, bool parentActive,
                                    std::vector<GameObject*>& changed) {
  const bool active = parentActive && o.activeSelf_;
  // If this object's state doesn't change, neither does that of anything below it. A child that
  // was switched off itself is already inactive when its parent goes inactive, so its branch is
  // left alone.
  if (active == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = active;
  changed.push_back(&o);
  for (const auto& child : o.children_)
    CollectActivityChanges(*child, active, changed);
}

void Engine::RefreshHierarchy(GameObject& root) {
  std::vector<GameObject*>& changed = AcquireScratch();
  const bool parentActive = root.parent_ ? root.parent_->activeInHierarchy_ : true;
  CollectActivityChanges(root, parentActive, changed);
  for (GameObject* o : changed) {
    // FinishBuild will refresh these later and will find the flag already updated.
    if (o->awaitingActivation_) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // Refresh doesn't stop routines, so deactivating an object does it here, before OnDisable.
      if (!o->activeInHierarchy_) StopRoutines(c);
      Refresh(c);
    }
  }
  ReleaseScratch();
}

void Engine::SetAppPaused(bool paused) {
  appPaused_ = paused;
  // The services kept across loads hear it first, then the scene, each parent before its children.
  std::vector<Ref<Component>> targets;
  for (const Scene* scene : {persistent_.get(), active_.get()}) {
    WalkScene(*scene, [&](GameObject& o) {
      for (auto& c : o.components_) {
        if (c->live_) targets.emplace_back(c.get());
      }
      return Visit::Into;
    });
  }
  for (auto& target : targets) {
    // An earlier target's callback may have destroyed or disabled this one since the list was
    // made.
    if (Component* c = target.Get(); c && c->live_) {
      Guarded(*c, "OnAppPause", [&] { c->OnAppPause(paused); });
    }
  }
}

void Engine::Shutdown() {
  if (shutDown_) return;
  if (!appPaused_) SetAppPaused(true);
  FlushDestroyed();
  DestroyScene(active_);
  // Empty scenes replace the destroyed ones, so lookups after the shutdown still have something to
  // search.
  active_ = std::make_unique<Scene>("");
  DestroyScene(persistent_);
  persistent_ = std::make_unique<Scene>("KeptAcrossLoads");
  FlushDestroyed();
  shutDown_ = true;
}

void Engine::AddSystem(EngineSystem* system) {
  // The bare pointer is kept, so a system must be removed before it is freed.
  systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
  std::erase(systems_, system);
}

std::size_t Engine::NextSystemType() {
  static std::size_t next = 0;
  return next++;
}

void Engine::SetTimeScale(float scale) {
  // Negative scales become 0, and so does not-a-number, because std::max returns its first
  // argument when the comparison is false. At 0 game time stands still and no physics steps come
  // due.
  clock_.scale = std::max(0.0f, scale);
}

// ---- the frame ----

void Engine::Frame(double realSeconds) {
  FrameMicros(ToMicros(realSeconds));
}

void Engine::FrameMicros(int64_t realMicros) {
  const int64_t real = std::clamp<int64_t>(realMicros, 0, ToMicros(settings_.maxFrameSeconds));
  for (std::size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->BeginFrame(double(real) * 1e-6);
  // Rounded to whole microseconds each frame: 16,667 real microseconds at scale 0.5 give 8,333.5,
  // which becomes 8,334.
  const int64_t game = static_cast<int64_t>(std::llround(double(real) * clock_.scale));
  clock_.realMicros += real;
  clock_.frameRealMicros = real;
  clock_.gameMicros += game;
  clock_.frameGameMicros = game;
  ++clock_.frames;

  using Steady = std::chrono::steady_clock;
  const auto began = Steady::now();
  StartComponents();
  const auto physicsBegan = Steady::now();
  PhysicsSteps();
  const auto physicsEnded = Steady::now();
  Walk(frameList_, 1);
  for (std::size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->Frame();
  RunTimers();
  RunRoutineLists();
  DrainPosted();
  Walk(afterFrameList_, 2);
  for (std::size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->EndFrame();
  FlushDestroyed();
  // Comes after the flush, once all the frame's callbacks are done. The new scene gets OnCreate
  // and OnEnable here and is drawn this frame, but its OnStart waits for the next one.
  ApplySceneChange();
  const auto ended = Steady::now();
  const auto micros = [](auto d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
  };
  cost_.physicsMicros = micros(physicsEnded - physicsBegan);
  // Everything timed that isn't physics, including starts, destruction and scene changes.
  // BeginFrame and Draw fall outside the measured span.
  cost_.logicMicros = micros(ended - began) - cost_.physicsMicros;
  for (std::size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->Draw();
}

void Engine::StartComponents() {
  // The size is read again each time, so components enabled by an OnStart are started in this same
  // pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].Get();
    if (!c) continue;
    c->startQueued_ = false;
    // One that was disabled while waiting is dropped; with startQueued_ cleared, Refresh queues it
    // again when it is next enabled.
    if (!c->live_ || c->started_) continue;
    c->started_ = true;
    Guarded(*c, "OnStart", [&] { c->OnStart(); });
    // OnStart may have disabled the component. If it was also enabled again there, Refresh has
    // already listed it and Add ignores the repeat.
    if (c->live_) AddToLists(*c);
  }
  startQueue_.clear();
}

void Engine::PhysicsSteps() {
  // Steps are taken only for game time that has fully passed. At 50,000 microseconds from zero,
  // two steps bring physics to 40,000 and the remaining 10,000 carry over.
  for (int n = 0; n < settings_.maxPhysicsStepsPerFrame &&
                  clock_.physicsMicros + kPhysicsStepMicros <= clock_.gameMicros;
       ++n) {
    clock_.physicsMicros += kPhysicsStepMicros;
    clock_.inPhysicsStep = true;
    Walk(physicsList_, 0);
    for (std::size_t i = 0; i < systems_.size(); ++i)
      systems_[i]->PhysicsStep(Time::kPhysicsStep);
    clock_.inPhysicsStep = false;
    for (std::size_t i = 0; i < systems_.size(); ++i)
      systems_[i]->AfterPhysicsStep();
  }
  // After a stall, drop the steps we couldn't take instead of snowballing into the next frames.
  const int64_t behind = clock_.gameMicros - clock_.physicsMicros;
  // Only whole steps are dropped, so the step rhythm is kept: 70,000 microseconds behind skips
  // 60,000 and leaves 10,000.
  if (behind >= kPhysicsStepMicros) clock_.physicsMicros += behind - behind % kPhysicsStepMicros;
}

void Engine::Walk(ComponentList& list, int kind) {
  list.Settle();
  const uint8_t bit = static_cast<uint8_t>(1u << kind);
  // Components added during the walk go to pending_ and wait for the next Settle, so the size
  // holds. Those removed leave a null, which is why each entry is checked.
  for (std::size_t i = 0, n = list.Size(); i < n; ++i) {
    Component* c = list.At(i);
    if (!c) continue;
    switch (kind) {
      case 0:
        Guarded(*c, "OnPhysicsStep", [&] { c->OnPhysicsStep(); });
        break;
      case 1:
        Guarded(*c, "OnFrame", [&] { c->OnFrame(); });
        break;
      default:
        Guarded(*c, "OnAfterFrame", [&] { c->OnAfterFrame(); });
        break;
    }
    // If the bit is set once the call returns, the component leaves this list, and AddToLists
    // keeps it out while the bit stays set. For kind 1 the bit is 2.
    if (c->notOverridden_ & bit) list.Remove(c);
  }
}

// ---- destruction ----

void Engine::FlushDestroyed() {
  // Each round handles what the callbacks of the round before queued. The limit stops objects that
  // keep making and destroying others from holding up the frame; whatever is left stays queued for
  // the next flush.
  for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
    destroyRunning_.swap(destroyQueue_);
    for (auto& target : destroyRunning_) {
      EngineObject* object = target.Get();
      if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyNow(*go);
      } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*c);
      }
    }
    destroyRunning_.clear();
  }
}

void Engine::DestroyNow(GameObject& root) {
  if (root.destroying_) return;
  std::vector<GameObject*>& tree = AcquireScratch();
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // The whole tree is marked and disabled before the first OnDestroy. The mark makes Refresh see
    // each component as unwanted, whatever its other flags say.
    o->destroying_ = true;
    tree.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
      stack.push_back(it->get());
    }
  }
  for (GameObject* o : tree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      StopRoutines(c);
      Refresh(c);
    }
  }
  for (GameObject* o : tree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // A component that never had OnCreate gets no OnDestroy.
      if (c.created_ && !c.destroyed_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
      c.destroyed_ = true;
      // The lists hold bare pointers, so none may remain when the erase below frees the component.
      RemoveFromLists(c);
    }
  }
  ReleaseScratch();
  auto& siblings = root.parent_ ? root.parent_->children_ : root.scene_->roots_;
  auto it =
      std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &root; });
  if (it != siblings.end()) siblings.erase(it);  // frees the whole tree
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  GameObject& object = *c.owner_;
  StopRoutines(c);
  // Disabled by hand because Refresh looks at enabled_ and the object's flags, which are unchanged
  // here, and would leave the component live.
  if (c.live_) {
    c.live_ = false;
    RemoveFromLists(c);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.created_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  c.destroyed_ = true;
  RemoveFromLists(c);
  std::erase_if(object.components_, [&](auto& p) { return p.get() == &c; });
}

}  // namespace Stompvale
