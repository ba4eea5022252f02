#pragma once
// The game's one seeded random generator, so that tests and replays are exact.
//
// Random's static functions draw from one process-wide stream (main thread only), seeded with
// Random::kDefaultSeed until Random::Seed is called. Code that wants a stream of its own (a
// background thread, a tool, a test) makes a RandomStream.
//
// The generator is xoshiro256** seeded through splitmix64; integer ranges are unbiased
// (Lemire's multiply-and-reject) and every draw is worked out with integer arithmetic or
// correctly rounded IEEE operations only, so a seed gives the same values with every compiler,
// standard library and machine. Each Value() and Range(float, float) takes one 64-bit output;
// Range(int, int) takes one, rarely more; the vector and rotation draws take a few.

#include <cstdint>
#include <type_traits>

#include "platform/math.h"

namespace Stompvale {

class RandomStream {
 public:
  // The full generator state, to save and restore (replays, tests).
  struct State {
    uint64_t s[4];
    bool operator==(const State&) const = default;
  };

  static constexpr uint64_t kDefaultSeed = 1;

  RandomStream() : RandomStream(kDefaultSeed) {}
  explicit RandomStream(uint64_t seed) { Seed(seed); }

  void Seed(uint64_t seed);
  State GetState() const { return state_; }
  void SetState(const State& state) { state_ = state; }

  // The next raw 64 bits.
  uint64_t NextBits();
  // A uniform integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= it.
  int Range(int minInclusive, int maxExclusive);
  // A uniform float in [min, max], both ends included (reversed bounds are fine: the result lies
  // between them). min itself when they are equal.
  float Range(float min, float max);
  // Mixed arguments with a floating-point one (Range(1, 1.25f), Range(0.75, 1.25)) mean the
  // float range, as they read.
  template <class A, class B>
  requires Detail::MixedFloatArgs<A, B>
  float Range(A min, B max) { return Range(static_cast<float>(min), static_cast<float>(max)); }
  // A uniform float in [0, 1], both ends included (on a grid of 2^24 − 1 steps).
  float Value();
  // A uniform point in the disc of radius 1 (boundary included).
  Vector2 InsideUnitCircle();
  // A uniform point in the ball of radius 1 (boundary included).
  Vector3 InsideUnitSphere();
  // A uniform direction (a point on the sphere of radius 1).
  Vector3 OnUnitSphere();
  // A uniformly distributed rotation (unit quaternion).
  Quaternion RotationUniform();

 private:
  // A uniform integer in [0, n), n > 0.
  uint32_t Below(uint32_t n);
  // A uniform integer in [-2^24, 2^24], for the lattice behind the vector draws.
  int64_t LatticeCoordinate();

  State state_;
};

struct Random {
  static constexpr uint64_t kDefaultSeed = RandomStream::kDefaultSeed;

  // Restarts the process-wide stream from seed.
  static void Seed(uint64_t seed) { Stream().Seed(seed); }
  static RandomStream::State GetState() { return Stream().GetState(); }
  static void SetState(const RandomStream::State& state) { Stream().SetState(state); }

  static int Range(int minInclusive, int maxExclusive) {
    return Stream().Range(minInclusive, maxExclusive);
  }
  static float Range(float min, float max) { return Stream().Range(min, max); }
  template <class A, class B>
  requires Detail::MixedFloatArgs<A, B>
  static float Range(A min, B max) {
    return Stream().Range(static_cast<float>(min), static_cast<float>(max));
  }
  static float Value() { return Stream().Value(); }
  static Vector2 InsideUnitCircle() { return Stream().InsideUnitCircle(); }
  static Vector3 InsideUnitSphere() { return Stream().InsideUnitSphere(); }
  static Vector3 OnUnitSphere() { return Stream().OnUnitSphere(); }
  static Quaternion RotationUniform() { return Stream().RotationUniform(); }

  // The process-wide stream itself.
  static RandomStream& Stream();
};

}  // namespace Stompvale
