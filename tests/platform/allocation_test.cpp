// Steady play must not touch the heap: frames, timed calls, routines, tweens, pooled objects going
// in and out of use and a running level all reuse their memory. The malloc family replaced with a
// counting one checks it exactly, operator new and the libraries included; three libraries' own
// calls are counted apart and shown.

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string_view>
#include <utility>
#include <vector>

#include <link.h>

#include "dinosaur/player_controller.h"
#include "hostiles/armed_vehicles.h"
#include "hostiles/army.h"
#include "hostiles/bullet.h"
#include "hostiles/object_pools.h"
#include "level/level_fixture.h"
#include "platform/animation.h"
#include "platform/desktop/game_window.h"
#include "platform/joystick.h"
#include "platform/recorder.h"
#include "population/ai_controller.h"
#include "population/car_controller.h"
#include "population/game_ai_handler.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

// Some libraries' own malloc calls are counted apart and shown rather than failed on: Bullet's, as
// the physics world still makes and drops bodies, shapes and broadphase nodes when colliders come
// and go; the GL driver's, which allocates inside draw calls and buffer uploads; and the window
// system's, whose every reply from the display server comes in a block of its own.
enum Apart { kBullet, kDriver, kWindowSystem, kApartKinds };
constexpr const char* kApartNames[kApartKinds] = {"Bullet", "the GL driver", "the window system"};
constexpr std::pair<const char*, Apart> kApartFiles[] = {
    {"libLinearMath", kBullet}, {"libBullet", kBullet},   {"_dri.so", kDriver},
    {"libgallium", kDriver},    {"libLLVM", kDriver},     {"libGLX_mesa", kDriver},
    {"libX11", kWindowSystem},  {"libxcb", kWindowSystem}};
struct CodeRange {
  std::uintptr_t from = 0, to = 0;
  Apart library = kBullet;
};
std::array<CodeRange, 16> apartCode;
std::size_t apartRanges = 0;
std::atomic<long> apartCalls[kApartKinds];

// Notes where each library counted apart lies in memory.
int NoteApartLibrary(dl_phdr_info* info, std::size_t, void*) {
  const std::string_view file = info->dlpi_name ? info->dlpi_name : "";
  for (const auto& [part, library] : kApartFiles) {
    if (file.find(part) == std::string_view::npos || apartRanges == apartCode.size()) continue;
    CodeRange range{UINTPTR_MAX, 0, library};
    for (int i = 0; i < info->dlpi_phnum; ++i) {
      const ElfW(Phdr)& segment = info->dlpi_phdr[i];
      if (segment.p_type != PT_LOAD) continue;
      range.from = std::min<std::uintptr_t>(range.from, info->dlpi_addr + segment.p_vaddr);
      range.to =
          std::max<std::uintptr_t>(range.to, info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
    }
    apartCode[apartRanges++] = range;
  }
  return 0;
}
}  // namespace

// glibc lets a program replace its allocator: these take every malloc-family call of the game, of
// the C++ runtime's operator new and of every library, count it and hand it on to glibc's own, so
// memory from any of them may be released by any free.
namespace {
void CountCall(const void* caller) {
  if (!counting.load()) return;
  const auto address = reinterpret_cast<std::uintptr_t>(caller);
  for (std::size_t i = 0; i < apartRanges; ++i) {
    if (address >= apartCode[i].from && address < apartCode[i].to) {
      apartCalls[apartCode[i].library].fetch_add(1, std::memory_order_relaxed);
      return;
    }
  }
  allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) noexcept {
  CountCall(__builtin_return_address(0));
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  CountCall(__builtin_return_address(0));
  return __libc_calloc(count, size);
}
// Even a shrink in place takes the allocator's lock and walks its lists, so every call counts.
void* realloc(void* p, std::size_t size) noexcept {
  CountCall(__builtin_return_address(0));
  return __libc_realloc(p, size);
}
void free(void* p) noexcept {
  __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  CountCall(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  CountCall(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  CountCall(__builtin_return_address(0));
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}

namespace Stompvale {
namespace {

struct Walker : Component {
  Vector3 velocity{1, 0, 0.5f};
  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(Walker, Think))
  void Think() { velocity = velocity * -1.0f; }
  void OnPhysicsStep() override { Tf().SetPosition(Tf().Position() + velocity * Time::Delta()); }
  void OnFrame() override { Tf().Rotate({0, 90 * Time::Delta(), 0}); }
};

struct Spawner : Component {
  std::vector<Ref<GameObject>> pool;
  int frame = 0;
  void OnFrame() override {
    // A pool's object leaves and rejoins the game every few frames.
    if (++frame % 3 == 0) {
      GameObject& o = *pool[std::size_t(frame / 3) % pool.size()];
      o.SetActive(!o.ActiveSelf());
    }
  }
};

struct Stepper : Component {
  int steps = 0;
  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(Stepper, Step))
  void Step(int foot) { steps += foot; }
};

// A walking model: a looping clip swinging a leg, with a footstep event.
Animator& AddWalker() {
  auto clip = std::make_shared<AnimationClip>(
      AnimationClip{"Walk",
                    0.5f,
                    true,
                    {{"Leg",
                      TrackProperty::LocalEulerAngles,
                      {{0, {-20, 0, 0}}, {0.25f, {20, 0, 0}}, {0.5f, {-20, 0, 0}}}}},
                    {{0.1f, "Step", 1}, {0.35f, "Step", 2}}});
  GameObject& walker = CreateObject("Animated");
  CreateObject("Leg", &walker.Tf());
  walker.AddComponent<Stepper>();
  Animator& animator = walker.AddComponent<Animator>();
  animator.controller =
      std::make_shared<AnimatorController>(AnimatorController{{}, {{"Walk", clip}}, {}});
  return animator;
}

class AllocationTest : public EngineTest {};

// Heap allocations made over `frames` calls of `frame` in steady play, but for the libraries'
// counted apart, which are shown beside.
long AllocationsOver(int frames, const std::function<void()>& frame) {
  apartRanges = 0;
  dl_iterate_phdr(NoteApartLibrary, nullptr);
  allocations = 0;
  for (auto& calls : apartCalls)
    calls = 0;
  counting = true;
  for (int i = 0; i < frames; ++i)
    frame();
  counting = false;
  for (int kind = 0; kind < kApartKinds; ++kind) {
    const long calls = apartCalls[kind].load();
    if (calls > 0) std::cout << kApartNames[kind] << " allocated " << calls << " times\n";
    ::testing::Test::RecordProperty(kApartNames[kind], int(calls));
  }
  return allocations.load();
}

long AllocationsIn(Engine& engine, int frames) {
  return AllocationsOver(frames, [&engine] { engine.Frame(kFrame); });
}

// Touches the heap one way each frame.
struct HeapToucher : Component {
  std::function<void()> touch;
  void OnFrame() override { touch(); }
};

// Volatile pointers keep the optimiser from pairing an allocation with its release and dropping
// both.
void* volatile taken = nullptr;
char* volatile made = nullptr;
void Release(void* p) {
  taken = p;
  std::free(taken);
}

// The counter must see every way to the heap, or the tests of steady play prove nothing.
TEST_F(AllocationTest, EveryWayToTheHeapIsCounted) {
  HeapToucher& toucher = CreateObject("Toucher").AddComponent<HeapToucher>();
  toucher.touch = [] {};
  for (int i = 0; i < 30; ++i)
    engine.Frame(kFrame);  // warm up: the engine's lists grow to the new component
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"malloc", [] { Release(std::malloc(24)); }},
      {"calloc", [] { Release(std::calloc(3, 8)); }},
      {"realloc", [] { Release(std::realloc(nullptr, 24)); }},
      {"aligned_alloc", [] { Release(std::aligned_alloc(64, 64)); }},
      {"operator new",
       [] {
         made = new char[24];
         delete[] made;
       }},
      {"the C library's own", [] { Release(::strdup("a copy")); }},
  };
  for (const auto& [way, touch] : ways) {
    toucher.touch = touch;
    EXPECT_EQ(AllocationsIn(engine, 10), 10) << way;
  }
}

TEST_F(AllocationTest, SteadyPlayAllocatesNothing) {
  Template walker{"Walker", [](GameObject& root) {
                    root.AddComponent<Walker>();
                    CreateObject("Body", &root.Tf()).AddComponent<Walker>();
                  }};
  auto& spawner = CreateObject("Spawner").AddComponent<Spawner>();
  Stepper& stepper = *AddWalker().GetComponent<Stepper>();
  for (int i = 0; i < 200; ++i) {
    GameObject& w = Instantiate(walker);
    w.GetComponent<Walker>()->InvokeRepeating("Think", 0.1 + i * 0.001, 0.5);
    if (i % 10 == 0) spawner.pool.emplace_back(&w);
    w.GetComponent<Walker>()->StartRoutine([]() -> Routine {
      for (;;) {
        co_await WaitSeconds(0.2);
        co_await NextFrame();
      }
    }());
  }
  for (int i = 0; i < 120; ++i)
    engine.Frame(kFrame);  // warm up: lists, heaps and pools grow

  EXPECT_EQ(AllocationsIn(engine, 600), 0);
  EXPECT_GT(stepper.steps, 0);
}

// Fires a pooled bullet every few frames, which leaves a pooled impact where it lands, and walks
// a ring of pooled waypoints the way pedestrians take and drop theirs.
struct Gunner : Component {
  Ref<GameObject> waypoints[4];
  int frame = 0;
  void OnFrame() override {
    if (++frame % 3 != 0) return;
    if (GameObject* shot = Pooling::ObjectPooler::Instance->GetPooledObject("Bullet")) {
      shot->SetActive(true);
      shot->Tf().SetPosition(Vector3::zero);
      Bullet& bullet = *shot->GetComponent<Bullet>();
      bullet.Speed = 30;
      bullet.Direction = {0, 0, 4};
    }
    Ref<GameObject>& slot = waypoints[std::size_t(frame / 3) % 4];
    if (slot) slot->SetActive(false);
    slot = Pooling::PoolManager::Instance->InstantiateHumanAIWayPoint();
    slot->SetActive(true);
  }
};

TEST_F(AllocationTest, PooledShotsImpactsAndWaypointsAllocateNothing) {
  Instantiate({"Pools", [](GameObject& root) {
                 Template bullet{"Bullet", [](GameObject& o) { o.AddComponent<Bullet>(); }};
                 Template impact{"Impact", [](GameObject& o) {
                                   o.AddComponent<BulletImpact>().timeSpan = 0.2f;
                                 }};
                 root.AddComponent<Pooling::ObjectPooler>().itemsToPool = {
                     {2, bullet, true, "Bullet"}, {2, impact, true, "BulletImpact"}};
                 root.AddComponent<Pooling::PoolManager>()._prefabAIHumanWayPoint = {
                     "WayPoint", [](GameObject&) {}};
               }});
  CreateObject("Gunner").AddComponent<Gunner>();
  for (int i = 0; i < 120; ++i)
    engine.Frame(kFrame);  // warm up: the pools grow to what the shooting needs
  const std::size_t pooled = Pooling::ObjectPooler::Instance->pooledObjects.size();

  EXPECT_EQ(AllocationsIn(engine, 600), 0);
  EXPECT_EQ(Pooling::ObjectPooler::Instance->pooledObjects.size(), pooled);
  EXPECT_EQ(Pooling::PoolManager::Instance->humanAIWayPoints.size(), 4u);
}

class LevelAllocationTest : public LevelFixture {};

TEST_F(LevelAllocationTest, ARunningLevelAllocatesNothing) {
  Play(1, false);  // the tutorial's first level: the clock ticks and the help arrow swings
  StartRun();
  Seconds(2);
  EXPECT_EQ(AllocationsIn(*engine, 600), 0);
  EXPECT_EQ(Clock().TimerText->text, "2:47");

  // The dinosaur walks the streets: mover, animator, triggers, cameras, people running from it
  // and traffic taking corners on curves.
  Play(4);
  GameObject* cars = engine->Find("ParkedCars");
  ASSERT_NE(cars, nullptr);
  cars->SetActive(false);  // a car in reach would stop the walk for its buttons' sake
  StartRun();
  VirtualInput::SetAxis("Vertical", 1);
  Seconds(1);
  const Vector3 from = PlayerController::Instance->Tf().Position();
  std::vector<std::pair<const AI::AICarController*, float>> headings;
  for (const auto& car : AI::GameAIHandler::Instance->allAICars)
    headings.emplace_back(car.Get(), car->Tf().EulerAngles().y);
  EXPECT_EQ(AllocationsIn(*engine, 300), 0);
  EXPECT_GT((PlayerController::Instance->Tf().Position() - from).Magnitude(), 20);
  int turned = 0;
  for (const auto& [car, yaw] : headings)
    turned += std::abs(Mathf::DeltaAngle(yaw, car->Tf().EulerAngles().y)) > 60 ? 1 : 0;
  EXPECT_GE(turned, 2) << "cars took corners";
  int running = 0;
  for (const auto& person : AI::GameAIHandler::Instance->allAIHumans)
    running += person->Owner().ActiveInHierarchy() && !person->isWalking ? 1 : 0;
  EXPECT_GE(running, 1) << "people ran from the dinosaur";
}

// The latest shot of any spawned soldier or armed vehicle, in game time, and how many of each
// are out fighting.
struct Fighting {
  float lastShot = 0;
  int soldiers = 0, vehicles = 0;
};
Fighting EnemiesFighting() {
  Fighting seen;
  for (const auto& pool : TargetManager::Instance->AllAIPrefabs) {
    for (const Ref<GameObject>& enemy : pool) {
      if (!enemy || !enemy->ActiveInHierarchy()) continue;
      if (const Army* soldier = enemy->GetComponent<Army>()) {
        seen.lastShot = std::max(seen.lastShot, soldier->lastShot);
        ++seen.soldiers;
      } else if (const ArmedVehicle* vehicle = enemy->GetComponent<ArmedVehicle>()) {
        seen.lastShot = std::max(seen.lastShot, vehicle->lastShot);
        ++seen.vehicles;
      }
    }
  }
  return seen;
}

// Soldiers, jeeps and tanks spawned, marching and driving on the dinosaur and firing at it, their
// bullets flying and landing: the pools and the crowd have grown in the warm-up.
TEST_F(LevelAllocationTest, SoldiersFiringAndVehiclesChasingAllocateNothing) {
  Play(19);
  StartRun();
  // It stands and takes the fire: a death would open the revive page mid-count.
  PlayerController::Instance->Health = 1e6f;
  Seconds(10);
  const Fighting before = EnemiesFighting();
  ASSERT_GT(before.soldiers, 0);
  ASSERT_GT(before.vehicles, 0);
  const float health = PlayerController::Instance->Health;
  EXPECT_EQ(AllocationsIn(*engine, 360), 0);
  EXPECT_GT(EnemiesFighting().lastShot, before.lastShot) << "no enemy fired while counted";
  EXPECT_LT(PlayerController::Instance->Health, health) << "no shot reached the dinosaur";
}

// The window's half of a frame: the world with its shadows and the HUD, drawn as the dinosaur
// walks; every buffer has grown to its size during the warm-up.
TEST_F(LevelAllocationTest, DrawingARunningLevelAllocatesNothing) {
  SdlWindow window;
  std::string error;
  if (!window.Open(false, true, error)) GTEST_SKIP() << error;
  WindowOutputs outputs;
  outputs.StartDrawing();
  ASSERT_TRUE(outputs.scene && outputs.ui);
  Play(4);
  engine->Find("ParkedCars")->SetActive(false);
  StartRun();
  VirtualInput::SetAxis("Vertical", 1);
  const auto frame = [&] {
    engine->Frame(kFrame);
    outputs.Draw(*engine, window.Pixels());
    window.Present();
  };
  for (int i = 0; i < 120; ++i)
    frame();
  EXPECT_EQ(AllocationsOver(300, frame), 0);
  EXPECT_GT(outputs.scene->LastStats().shadowDrawCalls, 0);
}

}  // namespace
}  // namespace Stompvale
