// The crowd manager's frame on the real engine, beside the same arithmetic over plain arrays:
// every pedestrian's walk, every car's drive and every pedestrian's reaction check, at a street's
// 200 people and 40 cars and at the 5,000, 10,000 and 20,000 of a synthetic city. The goal is at
// most three times the bare loop, and a cost that grows with the crowd and no faster.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "bare_crowd.h"
#include "population_street.h"

namespace Stompvale {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCars = 40;
constexpr float kFrame = float(PopulationStreet::kFrame);
constexpr int kBareWarmUpFrames = 20;
constexpr std::chrono::milliseconds kBareTiming{20};

// One frame of the crowd as the game runs it: the crowd manager's two loops, then the check that
// each pedestrian makes on every physics step.
void CrowdFrame(AI::GameAIHandler& crowd) {
  crowd.HumansMovement();
  crowd.CarsMovement();
  // By index: a check that ends a life takes its pedestrian off the list.
  for (std::size_t i = 0; i < crowd.allAIHumans.size(); ++i) {
    if (AI::AIController* pedestrian = crowd.allAIHumans[i].Get()) pedestrian->OnPhysicsStep();
  }
}

// The bare loop's cost per frame on the same counts, warmed up and timed for long enough to
// read beside the game's.
double NanosPerBareFrame(int pedestrians, int cars) {
  BareCrowd bare(pedestrians, cars);
  for (int i = 0; i < kBareWarmUpFrames; ++i)
    bare.Frame(kFrame);
  int64_t frames = 0;
  const Clock::time_point began = Clock::now();
  Clock::duration spent{};
  while (spent < kBareTiming) {
    bare.Frame(kFrame);
    benchmark::ClobberMemory();
    ++frames;
    spent = Clock::now() - began;
  }
  return double(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count()) /
         double(frames);
}

void BM_CrowdFrame(benchmark::State& state) {
  PopulationStreet street(int(state.range(0)), kCars);
  AI::GameAIHandler& crowd = PopulationStreet::Crowd();
  const Clock::time_point began = Clock::now();
  for (auto _ : state)
    CrowdFrame(crowd);
  const double nanos =
      double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - began).count()) /
      double(state.iterations());
  const int pedestrians = int(crowd.allAIHumans.size());
  const int cars = int(crowd.allAICars.size());
  const double bare = NanosPerBareFrame(pedestrians, cars);
  state.SetComplexityN(pedestrians);
  state.counters["pedestrians"] = pedestrians;
  state.counters["cars"] = cars;
  state.counters["frame_us"] = nanos / 1000;
  state.counters["bare_us"] = bare / 1000;
  state.counters["x_bare"] = nanos / bare;
  state.counters["ns_per_pedestrian"] = nanos / pedestrians;
}
// Fixed frame counts: the street takes far longer to build than its frames take to run, and a
// count of its own would have it built again for every estimate.
BENCHMARK(BM_CrowdFrame)->Arg(200)->Iterations(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdFrame)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_CrowdFrameBare(benchmark::State& state) {
  BareCrowd bare(int(state.range(0)), kCars);
  for (auto _ : state) {
    bare.Frame(kFrame);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(state.range(0));
  state.counters["ns_per_pedestrian"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdFrameBare)
    ->Arg(200)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace Stompvale
