#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace Stompvale {
namespace {

TEST(RandomTest, GeneratorIsXoshiro256StarStarSeededBySplitMix64) {
  // Reference outputs worked out independently from the published algorithms.
  RandomStream one(1);
  EXPECT_EQ(one.NextBits(), 0xb3f2af6d0fc710c5ULL);
  EXPECT_EQ(one.NextBits(), 0x853b559647364ceaULL);
  EXPECT_EQ(one.NextBits(), 0x92f89756082a4514ULL);
  EXPECT_EQ(one.NextBits(), 0x642e1c7bc266a3a7ULL);
  EXPECT_EQ(one.NextBits(), 0xb27a48e29a233673ULL);
  RandomStream other(12345);
  EXPECT_EQ(other.NextBits(), 0xbe6a36374160d49bULL);
  EXPECT_EQ(other.NextBits(), 0x214aaa0637a688c6ULL);
  // Lemire's bounded integers on seed 42 (also worked out independently).
  RandomStream r(42);
  const int expected[] = {-5, -2, 1, 4, 4, 2, 2, 3, 2, 0, 1, -3};
  for (int e : expected)
    EXPECT_EQ(r.Range(-5, 5), e);
}

TEST(RandomTest, DefaultSeedIsFixed) {
  RandomStream a, b(RandomStream::kDefaultSeed);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(a.NextBits(), b.NextBits());
  EXPECT_EQ(Random::kDefaultSeed, 1u);
}

TEST(RandomTest, SameSeedSameSequence) {
  auto draw = [] {
    std::vector<float> values;
    for (int i = 0; i < 50; ++i) {
      values.push_back(static_cast<float>(Random::Range(0, 1000)));
      values.push_back(Random::Range(-3.0f, 7.0f));
      values.push_back(Random::Value());
      Vector3 s = Random::OnUnitSphere();
      values.push_back(s.x);
      values.push_back(Random::InsideUnitCircle().y);
      values.push_back(Random::InsideUnitSphere().z);
      values.push_back(Random::RotationUniform().w);
    }
    return values;
  };
  Random::Seed(2024);
  std::vector<float> first = draw();
  Random::Seed(2024);
  std::vector<float> second = draw();
  EXPECT_EQ(first, second);
  Random::Seed(2025);
  EXPECT_NE(first, draw());

  // The static functions and a stream of the same seed agree.
  Random::Seed(7);
  RandomStream stream(7);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Random::Range(0, 100), stream.Range(0, 100));
    EXPECT_EQ(Random::Value(), stream.Value());
  }
}

TEST(RandomTest, StateSavesAndRestores) {
  RandomStream r(99);
  r.Range(0, 10);
  RandomStream::State saved = r.GetState();
  std::vector<int> after;
  for (int i = 0; i < 10; ++i)
    after.push_back(r.Range(0, 1000));
  r.SetState(saved);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(r.Range(0, 1000), after[i]);
  EXPECT_EQ(RandomStream(99).GetState(), RandomStream(99).GetState());
  EXPECT_FALSE(RandomStream(99).GetState() == saved);  // r had moved on

  Random::Seed(5);
  RandomStream::State s = Random::GetState();
  float v = Random::Value();
  Random::SetState(s);
  EXPECT_EQ(Random::Value(), v);
}

TEST(RandomTest, IntRangeIsHalfOpenAndCoversEveryValue) {
  RandomStream r(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(-5, 5);
    ASSERT_GE(v, -5);
    ASSERT_LT(v, 5);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);
  // A range of one value.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(r.Range(7, 8), 7);
  // Empty and reversed ranges give the minimum.
  EXPECT_EQ(r.Range(3, 3), 3);
  EXPECT_EQ(r.Range(5, 2), 5);
  // The widest range does not overflow.
  for (int i = 0; i < 1000; ++i) {
    int v = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
  // Roughly uniform: each of 10 values within 10% of its share of 100 000 draws.
  int counts[10] = {};
  for (int i = 0; i < 100000; ++i)
    ++counts[r.Range(0, 10)];
  for (int c : counts) {
    EXPECT_GT(c, 9000);
    EXPECT_LT(c, 11000);
  }
}

TEST(RandomTest, FloatRangeIsClosed) {
  RandomStream r(11);
  float lo = 10, hi = -10;
  for (int i = 0; i < 100000; ++i) {
    float v = r.Range(1.0f, 1.25f);
    ASSERT_GE(v, 1.0f);
    ASSERT_LE(v, 1.25f);
    lo = std::fmin(lo, v);
    hi = std::fmax(hi, v);
  }
  EXPECT_LT(lo, 1.001f);
  EXPECT_GT(hi, 1.249f);
  // Reversed bounds: between them.
  for (int i = 0; i < 1000; ++i) {
    float v = r.Range(2.0f, -2.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 2.0f);
  }
  EXPECT_EQ(r.Range(3.5f, 3.5f), 3.5f);
  // Mixed arguments mean the float range.
  for (int i = 0; i < 1000; ++i) {
    float v = Random::Range(1, 1.25f);
    ASSERT_GE(v, 1.0f);
    ASSERT_LE(v, 1.25f);
    double d = Random::Range(0.75, 1.25);
    ASSERT_GE(d, 0.75);
    ASSERT_LE(d, 1.25);
  }
}

// A state whose next 64-bit output is `bits`: xoshiro256** outputs rotl(s[1] * 5, 7) * 9, and
// 5 and 9 are invertible modulo 2^64.
RandomStream::State StateGiving(uint64_t bits) {
  auto inverse = [](uint64_t a) {
    uint64_t x = a;  // Newton's iteration doubles the correct low bits each step
    for (int i = 0; i < 6; ++i)
      x *= 2 - a * x;
    return x;
  };
  uint64_t rotated = bits * inverse(9);
  uint64_t s1 = ((rotated >> 7) | (rotated << 57)) * inverse(5);
  return {{0x0123456789abcdefULL, s1, 0xfedcba9876543210ULL, 0x0f1e2d3c4b5a6978ULL}};
}

TEST(RandomTest, FloatRangeAndValueReachBothEnds) {
  RandomStream r;
  r.SetState(StateGiving(0x1234));  // top 24 bits all zero
  EXPECT_EQ(r.GetState().s[1], StateGiving(0x1234).s[1]);
  RandomStream check;
  check.SetState(StateGiving(0x1234));
  EXPECT_EQ(check.NextBits(), 0x1234u);

  r.SetState(StateGiving(0x1234));
  EXPECT_EQ(r.Range(-0.3f, 0.7f), -0.3f);
  r.SetState(StateGiving(0x1234));
  EXPECT_EQ(r.Value(), 0.0f);
  r.SetState(StateGiving(0xFFFFFF0000001234ULL));  // top 24 bits all one
  EXPECT_EQ(r.Range(-0.3f, 0.7f), 0.7f);
  r.SetState(StateGiving(0xFFFFFF0000001234ULL));
  EXPECT_EQ(r.Value(), 1.0f);
  r.SetState(StateGiving(0xFFFFFF0000001234ULL));
  EXPECT_EQ(r.Range(5.0f, 2.0f), 2.0f);  // reversed: the second bound at the top
  // Just inside the ends.
  r.SetState(StateGiving(0x0000010000000000ULL));
  float low = r.Range(-0.3f, 0.7f);
  EXPECT_GT(low, -0.3f);
  EXPECT_LT(low, -0.2999f);
  r.SetState(StateGiving(0xFFFFFE0000000000ULL));
  float high = r.Range(-0.3f, 0.7f);
  EXPECT_LT(high, 0.7f);
  EXPECT_GT(high, 0.6999f);
}

TEST(RandomTest, ValueAndVectorDraws) {
  RandomStream r(17);
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  EXPECT_NEAR(sum / 20000, 0.5, 0.02);

  Vector3 sphereSum, ballSum;
  Vector2 discSum;
  for (int i = 0; i < 20000; ++i) {
    Vector2 c = r.InsideUnitCircle();
    ASSERT_LE(c.SqrMagnitude(), 1.0f);
    discSum += c;
    Vector3 b = r.InsideUnitSphere();
    ASSERT_LE(b.SqrMagnitude(), 1.0f);
    ballSum += b;
    Vector3 s = r.OnUnitSphere();
    ASSERT_NEAR(s.Magnitude(), 1.0f, 1e-6f);
    sphereSum += s;
    Quaternion q = r.RotationUniform();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
  }
  // Centred on the origin.
  EXPECT_LT((discSum / 20000).Magnitude(), 0.02f);
  EXPECT_LT((ballSum / 20000).Magnitude(), 0.02f);
  EXPECT_LT((sphereSum / 20000).Magnitude(), 0.02f);
  // A uniform ball has mean radius 3/4; a uniform disc, 2/3.
  double ballRadius = 0, discRadius = 0;
  for (int i = 0; i < 20000; ++i) {
    ballRadius += r.InsideUnitSphere().Magnitude();
    discRadius += r.InsideUnitCircle().Magnitude();
  }
  EXPECT_NEAR(ballRadius / 20000, 0.75, 0.01);
  EXPECT_NEAR(discRadius / 20000, 2.0 / 3.0, 0.01);
  // Uniform rotations send forward everywhere evenly: mean of the turned forward is ~zero.
  Vector3 turned;
  for (int i = 0; i < 20000; ++i)
    turned += r.RotationUniform() * Vector3::forward;
  EXPECT_LT((turned / 20000).Magnitude(), 0.02f);
}

}  // namespace
}  // namespace Stompvale
