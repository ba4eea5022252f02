#pragma once
// The engine that runs the game: clocks, the frame loop, scenes, the scheduler of timed calls and
// routines, and the main-thread queue. Created by the app's runners, the tests and the benchmarks.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"

namespace Stompvale {

// A subsystem that the frame loop drives (the physics world, the renderer).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // First thing in a frame, before its time is scaled: where keys become the controls they
  // stand in for, so that the whole frame sees them.
  virtual void BeginFrame(double /*realSeconds*/) {}
  // After the components' physics-step callbacks: step the world, then deliver its events.
  virtual void PhysicsStep(float /*step*/) {}
  // Once every system has stepped: the step is over.
  virtual void AfterPhysicsStep() {}
  // After the components' frame callbacks, before timed calls and routines.
  virtual void Frame() {}
  // After the after-frame callbacks, before the destruction flush.
  virtual void EndFrame() {}
  // After the destruction flush, once per frame.
  virtual void Draw() {}
};

using SceneBuilder = std::function<void(Scene&)>;

struct EngineSettings {
  uint64_t seed = 1;
  double maxFrameSeconds = 0.25;  // a stall longer than this counts as this long
  int maxPhysicsStepsPerFrame = 8;
};

// The visited components of one periodic callback, kept in creation order. Entries added while
// the list is walked wait in `pending_`; removed ones leave holes; both are settled before a walk.
class ComponentList {
 public:
  explicit ComponentList(int kind) : kind_(kind) {}
  void Add(Component* c);
  void Remove(Component* c);
  void Settle();
  std::size_t Size() const { return items_.size(); }
  Component* At(std::size_t i) const { return items_[i]; }

 private:
  int kind_;
  std::vector<Component*> items_;
  std::vector<Component*> pending_;
  std::size_t holes_ = 0;
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that game code talks to; one at a time per process.
  static Engine* Current() { return current_.load(std::memory_order_relaxed); }

  // ---- scenes ----
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  bool LoadScene(std::string_view name);
  // Loads the first scene before the first frame; not for use from inside a callback.
  bool StartWith(std::string_view name);
  std::shared_ptr<const SceneLoad> LoadSceneInBackground(std::string_view name);
  Scene& ActiveScene() { return *active_; }
  Scene& PersistentScene() { return *persistent_; }

  // ---- objects ----
  GameObject& CreateObject(std::string name, Transform* parent);
  // The pose, in world space, is set before the tree's created callbacks first look at it.
  GameObject& Instantiate(const Template& tmpl, Transform* parent, std::optional<Pose> pose);
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void KeepAcrossLoads(GameObject& object);
  GameObject* Find(std::string_view nameOrPath) const;
  void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out, bool firstOnly) const;

  // ---- running ----
  // One frame of the loop, `realSeconds` after the previous one.
  void Frame(double realSeconds);
  void FrameMicros(int64_t realMicros);
  // The app going to the background (true) or coming back (false).
  void SetAppPaused(bool paused);
  bool AppPaused() const { return appPaused_; }
  // The app asks to close: the window's loop and the headless run end after the frame under way
  // and then close the app as they always do.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // The app is closing: the paused event, then every scene is destroyed with its callbacks.
  void Shutdown();
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);
  // The engine's own instance of a system (tweens, audio, UI), made on first use and destroyed
  // after the scenes, so components may still reach it from their destroyed callbacks.
  template <class T>
  T& System();

  // ---- clocks (read through Time) ----
  struct Clock {
    int64_t realMicros = 0;
    int64_t gameMicros = 0;
    int64_t physicsMicros = 0;  // game time of the last physics step
    int64_t frameRealMicros = 0;
    int64_t frameGameMicros = 0;
    float scale = 1;
    uint64_t frames = 0;
    bool inPhysicsStep = false;
  };
  const Clock& GetClock() const { return clock_; }
  // Wall time the last frame spent, for the frame-time overlay and the benchmarks: the physics
  // steps (their callbacks and the world) and everything else of the frame but drawing.
  struct FrameCost {
    int64_t physicsMicros = 0;
    int64_t logicMicros = 0;
  };
  const FrameCost& LastFrameCost() const { return cost_; }
  void SetTimeScale(float scale);

  // ---- scheduler (used by Component) ----
  void ScheduleCall(Component& c, const NamedCall& call, double delay, double interval);
  void CancelCalls(const Component& c, const NamedCall* call);
  bool HasCalls(const Component& c, const NamedCall* call) const;
  RoutineId StartRoutine(Component& c, Routine routine);
  void StopRoutine(Component& c, RoutineId id);
  void StopRoutines(Component& c);
  void Post(std::function<void()> work);

  // ---- lifecycle (used by GameObject and Component) ----
  void Refresh(Component& c);
  void RefreshHierarchy(GameObject& root);
  bool Building() const { return buildDepth_ > 0; }
  uint64_t NextOrder() { return ++order_; }

  // Counters for tests and benchmarks.
  std::size_t PendingTimers() const { return timers_.size() + stagedTimers_.size(); }
  std::size_t LiveRoutines() const { return routines_.size() - freeRoutines_.size(); }

 private:
  struct Timer {
    int64_t due;
    uint64_t seq;
    Ref<Component> target;
    const NamedCall* call;  // null: resume the routine
    int64_t interval;       // repeating calls: micros between calls, else 0
    RoutineId routine;
    bool cancelled = false;
  };
  struct TimerLater {
    bool operator()(const Timer& a, const Timer& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };
  struct RoutineSlot {
    Routine::Handle handle;
    Component* owner = nullptr;
    uint32_t generation = 1;
    uint32_t parent = 0;  // slot + 1 of the routine awaiting this one, 0 for none
    uint32_t child = 0;   // slot + 1 of the routine this one awaits, 0 for none
    bool running = false;
    bool stopRequested = false;  // stopped while running: the frame goes when it suspends
  };

  void StartComponents();
  void PhysicsSteps();
  void Walk(ComponentList& list, int kind);
  void RunTimers();
  void RunTimerHeap(std::vector<Timer>& heap, int64_t now);
  void FireCall(Component& c, const Timer& timer);
  void RunRoutineLists();
  void DrainPosted();
  void FlushDestroyed();
  void ApplySceneChange();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  void DestroyScene(std::unique_ptr<Scene>& scene);
  std::unique_ptr<Scene> BuildScene(std::string_view name);
  void ActivateScene(Scene& scene);
  void FinishBuild(GameObject& root);
  static void CollectActivityChanges(GameObject& o, bool parentActive,
                                     std::vector<GameObject*>& changed);
  void FinishBuilds();
  void AddToLists(Component& c);
  void RemoveFromLists(Component& c);
  std::vector<GameObject*>& AcquireScratch();
  void ReleaseScratch() { --scratchDepth_; }
  Scene& TargetScene() const { return building_ ? *building_ : *active_; }

  void ResumeRoutine(uint32_t slot);
  void AfterSuspend(uint32_t slot);
  void FreeRoutine(uint32_t slot);
  void PushTimer(Timer timer, bool realTime);
  bool RoutineAlive(RoutineId id) const;

  static std::atomic<Engine*> current_;
  static std::size_t NextSystemType();
  template <class T>
  static std::size_t SystemType() {
    static const std::size_t type = NextSystemType();
    return type;
  }

  EngineSettings settings_;
  Clock clock_;
  FrameCost cost_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  Scene* building_ = nullptr;
  int buildDepth_ = 0;
  uint64_t order_ = 0;

  std::string pendingLoad_;
  std::shared_ptr<SceneLoad> backgroundLoad_;
  std::unique_ptr<Scene> staged_;

  std::vector<Ref<GameObject>> buildRoots_, buildRootsRunning_;
  std::deque<std::vector<GameObject*>> scratch_;
  int scratchDepth_ = 0;

  std::vector<Ref<Component>> startQueue_;
  ComponentList physicsList_{0};
  ComponentList frameList_{1};
  ComponentList afterFrameList_{2};

  std::vector<Timer> timers_;      // game time, a heap
  std::vector<Timer> realTimers_;  // real time, a heap
  std::vector<Timer> stagedTimers_;
  std::vector<Timer> stagedRealTimers_;
  bool inTimerPhase_ = false;
  const Timer* firing_ = nullptr;
  bool firingCancelled_ = false;
  uint64_t timerSeq_ = 0;

  std::vector<RoutineSlot> routines_;
  std::vector<uint32_t> freeRoutines_;
  std::vector<RoutineId> nextFrame_, nextFrameRunning_;
  std::vector<RoutineId> waitingConditions_, conditionsRunning_;

  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_, postedRunning_;

  std::vector<Ref<EngineObject>> destroyQueue_, destroyRunning_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;  // by SystemType
  bool appPaused_ = false;
  bool shutDown_ = false;
  bool quitRequested_ = false;
};

// The app as game code closes it.
struct Application {
  // Closes the running engine's app after this frame; without an engine nothing happens.
  static void Quit() {
    if (Engine* engine = Engine::Current()) engine->RequestQuit();
  }
};

template <class T>
T& Engine::System() {
  static_assert(std::is_base_of_v<EngineSystem, T>);
  const std::size_t type = SystemType<T>();
  if (type >= ownedSystems_.size()) ownedSystems_.resize(type + 1);
  if (!ownedSystems_[type]) {
    ownedSystems_[type] = std::make_unique<T>();
    AddSystem(ownedSystems_[type].get());
  }
  return static_cast<T&>(*ownedSystems_[type]);
}

}  // namespace Stompvale
