// The seeded generator (platform/random.h): xoshiro256** (Blackman and Vigna) seeded through
// splitmix64, Lemire's unbiased bounded integers, and lattice rejection sampling for the vector
// draws so that nothing depends on the standard library's sin, cos or distributions.

#include "platform/random.h"

#include <cmath>

namespace Stompvale {

namespace {

constexpr uint64_t kMax24 = (uint64_t{1} << 24) - 1;  // Value() grid: k / kMax24, k in [0, kMax24]
constexpr int64_t kLattice = int64_t{1} << 24;  // lattice coordinates in [-kLattice, kLattice]

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

void RandomStream::Seed(uint64_t seed) {
  // splitmix64 never gives four zero words in a row, so the state is never all zero.
  for (uint64_t& word : state_.s)
    word = SplitMix64(seed);
}

uint64_t RandomStream::NextBits() {
  uint64_t* s = state_.s;
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

uint32_t RandomStream::Below(uint32_t n) {
  // Lemire, "Fast random integer generation in an interval" (2019): the high half of a 32×32
  // product, rejecting the few low halves that would make some results more likely.
  uint64_t m = (NextBits() >> 32) * uint64_t{n};
  uint32_t low = static_cast<uint32_t>(m);
  if (low < n) {
    uint32_t threshold = (0u - n) % n;  // 2^32 mod n
    while (low < threshold) {
      m = (NextBits() >> 32) * uint64_t{n};
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32);
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint32_t span = static_cast<uint32_t>(int64_t{maxExclusive} - int64_t{minInclusive});
  return static_cast<int>(int64_t{minInclusive} + int64_t{Below(span)});
}

float RandomStream::Value() {
  uint64_t k = NextBits() >> 40;
  return static_cast<float>(k) / static_cast<float>(kMax24);
}

float RandomStream::Range(float min, float max) {
  uint64_t k = NextBits() >> 40;
  if (k == 0 || min == max) return min;
  if (k == kMax24) return max;
  double t = static_cast<double>(k) / static_cast<double>(kMax24);
  // An explicit fused multiply-add: the same rounding whether or not the machine has one.
  double r = std::fma(double{max} - double{min}, t, double{min});
  float f = static_cast<float>(r);
  float lo = min < max ? min : max;
  float hi = min < max ? max : min;
  return f < lo ? lo : (f > hi ? hi : f);
}

int64_t RandomStream::LatticeCoordinate() {
  return int64_t{Below(static_cast<uint32_t>(2 * kLattice + 1))} - kLattice;
}

Vector2 RandomStream::InsideUnitCircle() {
  constexpr float kScale = 1.0f / static_cast<float>(kLattice);  // a power of two: exact
  for (;;) {
    int64_t a = LatticeCoordinate(), b = LatticeCoordinate();
    if (a * a + b * b <= kLattice * kLattice)
      return {static_cast<float>(a) * kScale, static_cast<float>(b) * kScale};
  }
}

Vector3 RandomStream::InsideUnitSphere() {
  constexpr float kScale = 1.0f / static_cast<float>(kLattice);
  for (;;) {
    int64_t a = LatticeCoordinate(), b = LatticeCoordinate(), c = LatticeCoordinate();
    if (a * a + b * b + c * c <= kLattice * kLattice)
      return {static_cast<float>(a) * kScale, static_cast<float>(b) * kScale,
              static_cast<float>(c) * kScale};
  }
}

Vector3 RandomStream::OnUnitSphere() {
  // Points of a spherical shell have uniform directions; the inner quarter of the radius is left
  // out so that no direction comes from a coarse part of the lattice.
  for (;;) {
    int64_t a = LatticeCoordinate(), b = LatticeCoordinate(), c = LatticeCoordinate();
    int64_t n2 = a * a + b * b + c * c;
    if (n2 > kLattice * kLattice || n2 * 16 < kLattice * kLattice) continue;
    double n = std::sqrt(static_cast<double>(n2));
    return {static_cast<float>(static_cast<double>(a) / n),
            static_cast<float>(static_cast<double>(b) / n),
            static_cast<float>(static_cast<double>(c) / n)};
  }
}

Quaternion RandomStream::RotationUniform() {
  // A uniform point of the 4-sphere of unit quaternions is a uniform rotation.
  for (;;) {
    int64_t a = LatticeCoordinate(), b = LatticeCoordinate(), c = LatticeCoordinate(),
            d = LatticeCoordinate();
    int64_t n2 = a * a + b * b + c * c + d * d;
    if (n2 > kLattice * kLattice || n2 * 16 < kLattice * kLattice) continue;
    double n = std::sqrt(static_cast<double>(n2));
    return {static_cast<float>(static_cast<double>(a) / n),
            static_cast<float>(static_cast<double>(b) / n),
            static_cast<float>(static_cast<double>(c) / n),
            static_cast<float>(static_cast<double>(d) / n)};
  }
}

RandomStream& Random::Stream() {
  static RandomStream stream(kDefaultSeed);
  return stream;
}

}  // namespace Stompvale
