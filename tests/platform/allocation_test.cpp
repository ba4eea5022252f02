// Steady play must not touch the heap: frames, timed calls, routines, tweens, pooled objects going
// in and out of use and a running level all reuse their memory. A counting global allocator
// checks it exactly.

#include <atomic>
#include <cstdlib>
#include <new>

#include "level/level_fixture.h"
#include "platform/recorder.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Under the address sanitizer its own allocator must stay in charge, so nothing is counted there.
#ifndef __SANITIZE_ADDRESS__
#define STOMPVALE_COUNT_ALLOCATIONS 1

// The replacement pair hands out malloc's memory, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
#pragma GCC diagnostic pop
#endif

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

class AllocationTest : public EngineTest {};

TEST_F(AllocationTest, SteadyPlayAllocatesNothing) {
#ifndef STOMPVALE_COUNT_ALLOCATIONS
  GTEST_SKIP() << "allocations are not counted under the address sanitizer";
#endif
  Template walker{"Walker", [](GameObject& root) {
                    root.AddComponent<Walker>();
                    CreateObject("Body", &root.Tf()).AddComponent<Walker>();
                  }};
  auto& spawner = CreateObject("Spawner").AddComponent<Spawner>();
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

  allocations = 0;
  counting = true;
  for (int i = 0; i < 600; ++i)
    engine.Frame(kFrame);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

class LevelAllocationTest : public LevelFixture {};

TEST_F(LevelAllocationTest, ARunningLevelAllocatesNothing) {
#ifndef STOMPVALE_COUNT_ALLOCATIONS
  GTEST_SKIP() << "allocations are not counted under the address sanitizer";
#endif
  Play(1, false);  // the tutorial's first level: the clock ticks and the help arrow swings
  StartRun();
  Seconds(2);

  allocations = 0;
  counting = true;
  Seconds(10);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_EQ(Clock().TimerText->text, "2:47");
}

}  // namespace
}  // namespace Stompvale
