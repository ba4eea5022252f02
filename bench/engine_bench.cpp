// The engine's own costs: a frame with many behaviours beside a bare loop of virtual calls,
// timed calls, routine resumes, and instantiating and destroying a template.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace Stompvale {
namespace {

constexpr double kFrame = 1.0 / 60;

struct Spinner : Component {
  float angle = 0;
  void OnFrame() override { angle += 90 * Time::Delta(); }
};

// The bare baseline: the same work behind one virtual call per object, nothing else.
struct BareBase {
  virtual ~BareBase() = default;
  virtual void Tick(float dt) = 0;
};
struct BareSpinner final : BareBase {
  float angle = 0;
  void Tick(float dt) override { angle += 90 * dt; }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  for (int64_t i = 0; i < state.range(0); ++i)
    CreateObject("s").AddComponent<Spinner>();
  engine.Frame(kFrame);
  for (auto _ : state)
    engine.Frame(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(1000)->Arg(10000);

void BM_BareVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<BareBase>> objects;
  for (int64_t i = 0; i < state.range(0); ++i)
    objects.push_back(std::make_unique<BareSpinner>());
  for (auto _ : state) {
    for (auto& o : objects)
      o->Tick(float(kFrame));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareVirtualLoop)->Arg(1000)->Arg(10000);

struct Caller : Component {
  int calls = 0;
  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(Caller, Hit))
  void Hit() { ++calls; }
};

// Scheduling and firing one timed call by name.
void BM_TimedCall(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  std::vector<Caller*> callers;
  for (int i = 0; i < 1000; ++i)
    callers.push_back(&CreateObject("c").AddComponent<Caller>());
  engine.Frame(kFrame);
  for (auto _ : state) {
    for (Caller* c : callers)
      c->Invoke("Hit", 0);
    engine.Frame(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TimedCall);

// Resuming a routine that waits for the next frame, 1000 of them per frame.
void BM_RoutineResume(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  for (int i = 0; i < 1000; ++i) {
    CreateObject("r").AddComponent<Caller>().StartRoutine([]() -> Routine {
      for (;;)
        co_await NextFrame();
    }());
  }
  engine.Frame(kFrame);
  for (auto _ : state)
    engine.Frame(kFrame);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume);

// A 20-object template with a component on each, made and destroyed (flushed by the frame).
void BM_InstantiateDestroy20(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  Template tmpl{"Car", [](GameObject& root) {
                  root.AddComponent<Spinner>();
                  for (int i = 0; i < 19; ++i) {
                    CreateObject("part", &root.Tf()).AddComponent<Caller>();
                  }
                }};
  for (auto _ : state) {
    Destroy(Instantiate(tmpl));
    engine.FrameMicros(0);
  }
}
BENCHMARK(BM_InstantiateDestroy20);

}  // namespace
}  // namespace Stompvale
