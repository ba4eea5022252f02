/*
 * Checks vectors, scalar helpers, quaternions and 4x4 matrices against values worked out by hand.
 * The expected numbers fix one convention: X right, Y up, Z forward, left-handed, with rotation
 * angles in degrees. Results that rounding can disturb go through tolerance helpers, while
 * clamped, degenerate or otherwise exact results are compared with EXPECT_EQ. The later tests
 * build on the earlier ones: rotations are compared by what they do to vectors, and matrices by
 * agreement with quaternions, so one broken basic operation can fail many tests. The tests share
 * no mutable state and can run in any order.
 */
#include "platform/math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Stompvale {
namespace {

// This is an absolute tolerance, also applied to angles in degrees. Neighbouring floats near 180
// are about 1.5e-5 apart, so there it demands the exact value, while near 90 it allows one float
// step either way.
constexpr float kTol = 1e-5f;

// The tolerance applies to each component separately, not to the distance between the vectors.
// EXPECT_NEAR does not stop the test, so one call can report several wrong components.
void ExpectVec(Vector3 actual, Vector3 expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol) << "x";
  EXPECT_NEAR(actual.y, expected.y, tol) << "y";
  EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}
// The expected value is variadic because the preprocessor splits a braced list such as {0, 3, 4}
// at its commas; __VA_ARGS__ joins it again and also carries an optional tolerance. SCOPED_TRACE
// adds the calling line and the expression text, since a failure would otherwise point only into
// the helper. The do/while makes the macro a single statement, so it works under an unbraced loop.
#define EXPECT_VEC(actual, ...)     \
  do {                              \
    SCOPED_TRACE(#actual);          \
    ExpectVec(actual, __VA_ARGS__); \
  } while (0)

// Same rotation: the three axes land on the same directions.
void ExpectSameRotation(Quaternion actual, Quaternion expected, float tol = 1e-5f) {
  ExpectVec(actual * Vector3::right, expected * Vector3::right, tol);
  ExpectVec(actual * Vector3::up, expected * Vector3::up, tol);
  ExpectVec(actual * Vector3::forward, expected * Vector3::forward, tol);
  // q and −q turn vectors alike but have a dot product of −1 with each other, hence the absolute
  // value. A result of 1 also ties the lengths together, which the axis checks alone would not
  // state directly. This tolerance stays fixed whatever tol is.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(actual, expected)), 1.0f, 1e-5f);
}
#define EXPECT_SAME_ROTATION(actual, ...)    \
  do {                                       \
    SCOPED_TRACE(#actual);                   \
    ExpectSameRotation(actual, __VA_ARGS__); \
  } while (0)

// Angle triples compared modulo 360.
void ExpectAngles(Vector3 actual, Vector3 expected, float tol = 1e-3f) {
  // Taking the shortest difference lets 359.9999 match 0. It also lets −30 match 330, so a test
  // that cares about the reported range must compare the numbers directly.
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(Mathf::DeltaAngle(actual[i], expected[i]), 0.0f, tol) << i;
}

// ---------------------------------------------------------------------------------------------
// Vectors
// ---------------------------------------------------------------------------------------------

TEST(Vector3Test, ConstantsAndArithmetic) {
  EXPECT_EQ(Vector3::right, Vector3(1, 0, 0));
  EXPECT_EQ(Vector3::up, Vector3(0, 1, 0));
  EXPECT_EQ(Vector3::forward, Vector3(0, 0, 1));
  // Negating a constant turns its zero components into −0, which compares equal to 0.
  EXPECT_EQ(Vector3::left, -Vector3::right);
  EXPECT_EQ(Vector3::down, -Vector3::up);
  EXPECT_EQ(Vector3::back, -Vector3::forward);
  EXPECT_EQ(Vector3(), Vector3::zero);
  EXPECT_EQ(Vector3(1, 2, 3) + Vector3(4, 5, 6), Vector3(5, 7, 9));
  EXPECT_EQ(Vector3(1, 2, 3) - Vector3(4, 5, 6), Vector3(-3, -3, -3));
  EXPECT_EQ(Vector3(1, 2, 3) * 2, Vector3(2, 4, 6));
  EXPECT_EQ(2 * Vector3(1, 2, 3), Vector3(2, 4, 6));
  EXPECT_EQ(Vector3(2, 4, 6) / 2, Vector3(1, 2, 3));
  Vector3 v{1, 1, 1};
  // The compound operators run in sequence: (1,1,1) becomes (2,3,4), then (2,2,4), then (6,6,12),
  // and finally (3,3,6).
  v += Vector3(1, 2, 3);
  v -= Vector3(0, 1, 0);
  v *= 3;
  v /= 2;
  EXPECT_EQ(v, Vector3(3, 3, 6));
  EXPECT_NE(v, Vector3(3, 3, 6.001f));
  EXPECT_TRUE(Vector3::Approximately(v, Vector3(3, 3, 6.000001f)));
  // The two Approximately checks bracket the tolerance: a gap of about 1e-6 at 6 is accepted and a
  // gap of 1e-3 is not.
  EXPECT_FALSE(Vector3::Approximately(v, Vector3(3, 3, 6.001f)));
  EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(4, 10, 18));
  EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(1, 2, 3));
  EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(4, 5, 6));
  // 9 + 16 + 144 = 169, whose root is 13.
  EXPECT_FLOAT_EQ(Vector3(3, 4, 12).Magnitude(), 13.0f);
  EXPECT_FLOAT_EQ(Vector3(3, 4, 12).SqrMagnitude(), 169.0f);
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)), 5.0f);
  EXPECT_FLOAT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
  // These compile only while the constants, Dot, Cross and the vector comparison stay usable in
  // constant expressions, so dropping constexpr breaks the build rather than a test run.
  static_assert(Vector3::Dot(Vector3::right, Vector3::up) == 0.0f);
  static_assert(Vector3::Cross(Vector3::right, Vector3::up) == Vector3::forward);
}

TEST(Vector3Test, CrossIsLeftHanded) {
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
  EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
  // Swapping the operands flips the sign, so the order of arguments matters to callers.
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::right), Vector3::back);
  // Worked by component: 3·7 − 4·6 = −3, 4·5 − 2·7 = 6, 2·6 − 3·5 = −3. Unequal inputs catch a
  // mixed-up index that unit axes could hide.
  EXPECT_EQ(Vector3::Cross(Vector3(2, 3, 4), Vector3(5, 6, 7)), Vector3(-3, 6, -3));
}

TEST(Vector3Test, NormalizeAndClampMagnitude) {
  EXPECT_VEC(Vector3(0, 3, 4).Normalized(), {0, 0.6f, 0.8f});
  EXPECT_VEC(Vector3::Normalize(Vector3(0, 0, -7)), Vector3::back);
  EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::zero);  // below 1e-5: zero
  EXPECT_EQ(Vector3::Normalize(Vector3::zero), Vector3::zero);
  // Just above the cutoff a tiny vector must still come out with full unit length.
  EXPECT_VEC(Vector3(2e-5f, 0, 0).Normalized(), Vector3::right);
  // The length is 50, so the vector is scaled by 5/50 and keeps its direction. The next check has
  // length 5 under a limit of 10 and must come back unchanged.
  EXPECT_VEC(Vector3::ClampMagnitude(Vector3(0, 30, 40), 5), {0, 3, 4});
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 3, 4), 10), Vector3(0, 3, 4));
  EXPECT_TRUE(Vector2::Approximately(Vector2(3, 4).Normalized() * 10, Vector2(6, 8)));
  EXPECT_EQ(Vector2(1e-6f, 0).Normalized(), Vector2::zero);
}

TEST(Vector3Test, AnglesAndProjections) {
  EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::forward), 90.0f, kTol);
  EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3(1, 1, 0)), 45.0f, kTol);
  EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::left), 180.0f, kTol);
  // Length must not influence the angle, and parallel vectors must give exactly 0 with no rounding
  // residue.
  EXPECT_EQ(Vector3::Angle(Vector3::right, Vector3::right * 5), 0.0f);
  // A zero vector has no direction; the agreed answer is 0 rather than NaN.
  EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::right), 0.0f);
  // Turning right about up (clockwise seen from above) is positive, like Euler yaw.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, kTol);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, kTol);
  // The sign depends on the side the axis points to: the same quarter turn counts as +90 about up
  // and −90 about down.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::down), -90.0f, kTol);

  // The target need not be unit length: the dot product 8 over the squared length 4 gives 2, and 2
  // · (0,2,0) is (0,4,0).
  EXPECT_VEC(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), {0, 4, 0});
  EXPECT_VEC(Vector3::Project(Vector3(1, 1, 0), Vector3(1, 0, 1)), {0.5f, 0, 0.5f});
  // Projecting onto zero would divide by a squared length of 0, so the result is defined as zero.
  EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::zero), Vector3::zero);
  // The normal has length 3 on purpose. Removing the part along it, (0,4,0), leaves (3,0,5).
  EXPECT_VEC(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up * 3), {3, 0, 5});
  // The reflection is v − 2(v·n)n; with v·n = −1 that adds (0,2,0) to (1,−1,0).
  EXPECT_VEC(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), {1, 1, 0});

  EXPECT_NEAR(Vector2::Angle(Vector2::right, Vector2::up), 90.0f, kTol);
  // In 2D the positive direction runs from +X to +Y, which is counterclockwise with Y drawn
  // upward.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, kTol);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, kTol);
}

TEST(Vector3Test, LerpClampsAndLerpUnclampedDoesNot) {
  Vector3 a{0, 0, 0}, b{10, -20, 30};
  EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, -10, 15));
  // Factors outside 0 to 1 are pulled to the nearest end, so the result is the endpoint itself.
  // The unclamped form extends the line: a factor of 2 goes as far beyond b as b is from a.
  EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20, -40, 60));
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, -0.5f), Vector3(-5, 10, -15));
  EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(4, 8), 1.5f), Vector2(4, 8));
  EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(4, 8), -3.0f), Vector2(0, 0));
  EXPECT_EQ(Vector2::LerpUnclamped(Vector2(0, 0), Vector2(4, 8), 1.5f), Vector2(6, 12));
}

TEST(Vector3Test, Slerp) {
  EXPECT_VEC(Vector3::Slerp(Vector3::right, Vector3::forward, 0.5f),
             {std::sqrt(0.5f), 0, std::sqrt(0.5f)});
  // Length interpolates linearly.
  EXPECT_VEC(Vector3::Slerp(Vector3::right, Vector3::forward * 3, 0.5f),
             Vector3{std::sqrt(0.5f), 0, std::sqrt(0.5f)} * 2);
  EXPECT_VEC(Vector3::Slerp(Vector3::right, Vector3::forward, 2.0f), Vector3::forward);
  EXPECT_VEC(Vector3::Slerp(Vector3::right, Vector3::forward, -1.0f), Vector3::right);
  // Without clamping, a factor of 2 doubles the 90° turn from right to forward, ending 180° away
  // at left.
  EXPECT_VEC(Vector3::SlerpUnclamped(Vector3::right, Vector3::forward, 2.0f), Vector3::left);
  // Opposite directions go round a perpendicular axis and keep unit length.
  Vector3 half = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
  // A straight blend halfway between opposite vectors would be zero. Many perpendicular directions
  // are valid here, so the test fixes just the length and the right angle, not which one is
  // chosen.
  EXPECT_NEAR(half.Magnitude(), 1.0f, kTol);
  EXPECT_NEAR(Vector3::Dot(half, Vector3::forward), 0.0f, kTol);
}

TEST(Vector3Test, MoveTowards) {
  EXPECT_VEC(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3), {3, 0, 0});
  // The remaining distance of 1 is less than the step of 3, so the result must equal the target
  // exactly.
  EXPECT_EQ(Vector3::MoveTowards(Vector3(9, 0, 0), Vector3(10, 0, 0), 3), Vector3(10, 0, 0));
  // The distance is 5, so a step of 2.5 covers half of (3,4,0).
  EXPECT_VEC(Vector3::MoveTowards(Vector3(0, 0, 0), Vector3(3, 4, 0), 2.5f), {1.5f, 2, 0});
  // A negative step moves away from the target, here from 1 to 0.
  EXPECT_VEC(Vector3::MoveTowards(Vector3(1, 0, 0), Vector3(10, 0, 0), -1), {0, 0, 0});
  // With start and target equal the distance is 0, so the direction must not be found by dividing
  // by it.
  EXPECT_EQ(Vector3::MoveTowards(Vector3(1, 2, 3), Vector3(1, 2, 3), 0), Vector3(1, 2, 3));
  EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 0), Vector2(0, 10), 4), Vector2(0, 4));
}

TEST(Vector3Test, SmoothDampConverges) {
  // The velocity starts at zero and is updated by each call. It must be kept between calls,
  // because it is the state that makes the motion smooth.
  Vector3 position{0, 0, 0}, target{10, -5, 2}, velocity;
  for (int i = 0; i < 500; ++i)
    position = Vector3::SmoothDamp(position, target, velocity, 0.3f, Mathf::Infinity, 0.02f);
  // The loop covers 500 · 0.02 = 10 seconds, many times the 0.3 s smooth time, so both the
  // position and the leftover speed should have settled.
  EXPECT_VEC(position, target, 1e-3f);
  EXPECT_LT(velocity.Magnitude(), 1e-2f);
}

// ---------------------------------------------------------------------------------------------
// Mathf
// ---------------------------------------------------------------------------------------------

TEST(MathfTest, Constants) {
  EXPECT_FLOAT_EQ(Mathf::PI, 3.14159265f);
  // EXPECT_FLOAT_EQ accepts a difference of up to 4 float steps, which leaves room for rounding in
  // the conversion factor.
  EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
  EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
  EXPECT_GT(Mathf::Epsilon, 0.0f);
  EXPECT_TRUE(std::isinf(Mathf::Infinity));
  EXPECT_GT(Mathf::Infinity, 0.0f);
}

TEST(MathfTest, ClampMinMaxAbsSign) {
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(Mathf::Clamp(0.25f, 0.0f, 1.0f), 0.25f);
  EXPECT_EQ(Mathf::Clamp(7, 1, 5), 5);
  EXPECT_EQ(Mathf::Clamp(-7, 1, 5), 1);
  EXPECT_EQ(Mathf::Clamp(3, 1, 5), 3);
  float f = 0.75f;
  EXPECT_EQ(Mathf::Clamp(f, 0, 1), 0.75f);  // mixed arguments take the float overload
  // A double with two ints must also resolve without ambiguity and keep its fraction until it is
  // clamped.
  EXPECT_EQ(Mathf::Clamp(2.5, 0, 1), 1.0f);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Mathf::Min(2.0f, 3.0f), 2.0f);
  EXPECT_EQ(Mathf::Max(2, 3), 3);
  // The mixed int and float call must not pick the int overload, which would cut 3.5 down to 3.
  EXPECT_EQ(Mathf::Max(2, 3.5f), 3.5f);
  EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
  EXPECT_EQ(Mathf::Abs(-4), 4);
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // Zero counts as positive, and −0 equals 0 in a comparison. A check of the sign bit alone would
  // return −1 here.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

TEST(MathfTest, LerpClampsAndUnclampedDoesNot) {
  EXPECT_EQ(Mathf::Lerp(0, 10, 0.5f), 5.0f);
  EXPECT_EQ(Mathf::Lerp(0, 10, -1.0f), 0.0f);
  EXPECT_EQ(Mathf::Lerp(0, 10, 2.0f), 10.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 2.0f), 20.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0, 10, -1.0f), -10.0f);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, 0), 0.0f);
  // A descending range works too: (12.5 − 20) / (10 − 20) = 0.75.
  EXPECT_EQ(Mathf::InverseLerp(20, 10, 12.5f), 0.75f);
  // Equal ends leave no range to divide by, so the answer is 0 whatever the value is.
  EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, -1.0f), 0.0f);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
  // The curve is 3t² − 2t³; at 0.25 that is 0.1875 − 0.03125 = 0.15625.
  EXPECT_NEAR(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f, 1e-6f);
  // Shortest way around: 350 → 10 goes up through 360.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, kTol);
  // The short difference from 10 to 350 is −20, so half of it lands on 0. The result is the start
  // plus a part of that difference and is not wrapped, which is why the next check gives −10 and
  // not 350.
  EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0.0f, kTol);
  EXPECT_NEAR(Mathf::LerpAngle(10, 350, 2.0f), -10.0f, kTol);  // clamped
}

TEST(MathfTest, DeltaAngle) {
  EXPECT_EQ(Mathf::DeltaAngle(0, 90), 90.0f);
  EXPECT_EQ(Mathf::DeltaAngle(90, 0), -90.0f);
  // The result is target minus current, brought into range: 350 − 10 = 340, less a full turn is
  // −20.
  EXPECT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
  EXPECT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
  EXPECT_EQ(Mathf::DeltaAngle(0, 180), 180.0f);  // (−180, 180]: never −180
  // The raw difference is −180, which lies just outside the half-open range and is reported as
  // +180. Half a turn therefore has the same sign from either side.
  EXPECT_EQ(Mathf::DeltaAngle(180, 0), 180.0f);
  EXPECT_EQ(Mathf::DeltaAngle(0, -180), 180.0f);
  EXPECT_EQ(Mathf::DeltaAngle(0, 540), 180.0f);
  EXPECT_EQ(Mathf::DeltaAngle(720, 0), 0.0f);
  EXPECT_EQ(Mathf::DeltaAngle(-30, 30), 60.0f);
  EXPECT_EQ(Mathf::DeltaAngle(1080, 45), 45.0f);
}

TEST(MathfTest, RepeatAndPingPong) {
  EXPECT_EQ(Mathf::Repeat(5, 3), 2.0f);
  // Negative input wraps upward, −1 + 3 = 2, unlike fmod, which would keep the sign and return −1.
  EXPECT_EQ(Mathf::Repeat(-1, 3), 2.0f);
  // The range is half-open: the length itself maps back to 0.
  EXPECT_EQ(Mathf::Repeat(3, 3), 0.0f);
  EXPECT_EQ(Mathf::Repeat(0, 3), 0.0f);
  EXPECT_EQ(Mathf::Repeat(-0.5f, 1), 0.5f);
  EXPECT_EQ(Mathf::Repeat(370, 360), 10.0f);
  EXPECT_EQ(Mathf::Repeat(-90, 360), 270.0f);
  EXPECT_NEAR(Mathf::Repeat(7.5f, 2.5f), 0.0f, kTol);

  EXPECT_EQ(Mathf::PingPong(0, 2), 0.0f);
  EXPECT_EQ(Mathf::PingPong(0.5f, 2), 0.5f);
  EXPECT_EQ(Mathf::PingPong(1, 2), 1.0f);
  EXPECT_EQ(Mathf::PingPong(2, 2), 2.0f);
  // The value climbs to 2 and falls back over a period of 4, so 3 is one past the peak and gives
  // 1.
  EXPECT_EQ(Mathf::PingPong(3, 2), 1.0f);
  EXPECT_EQ(Mathf::PingPong(3.5f, 2), 0.5f);
  EXPECT_EQ(Mathf::PingPong(4, 2), 0.0f);
  EXPECT_EQ(Mathf::PingPong(5, 2), 1.0f);
  // Negative input wraps before it is folded: −1 becomes 3 within the period of 4, which gives 1.
  EXPECT_EQ(Mathf::PingPong(-1, 2), 1.0f);
}

TEST(MathfTest, MoveTowards) {
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(8, 10, 3), 10.0f);  // no overshoot
  EXPECT_EQ(Mathf::MoveTowards(10, 0, 4), 6.0f);
  EXPECT_EQ(Mathf::MoveTowards(5, 10, -1), 4.0f);  // negative moves away
  EXPECT_EQ(Mathf::MoveTowards(5, 5, 1), 5.0f);
  EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
  // The short difference is 20, less than the step of 30, so the target is returned as it was
  // given, 10 and not 370.
  EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
  // The short way from 10 to 350 goes down, so a step of 5 reaches 5.
  EXPECT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5.0f);
  EXPECT_EQ(Mathf::MoveTowardsAngle(0, 90, 30), 30.0f);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
  float position = 0, velocity = 0;
  float previous = position;
  for (int i = 0; i < 200; ++i) {  // 4 s at 50 Hz, smooth time 0.3 s
    position = Mathf::SmoothDamp(position, 10, velocity, 0.3f, Mathf::Infinity, 0.02f);
    // These two bounds have no tolerance: the value may neither pass the target nor step back at
    // any point, not even by a rounding error close to 10.
    EXPECT_LE(position, 10.0f);
    EXPECT_GE(position, previous);
    previous = position;
  }
  EXPECT_NEAR(position, 10.0f, 1e-3f);
  EXPECT_NEAR(velocity, 0.0f, 1e-2f);
  // Roughly smooth-time paced: after 0.3 s it has covered most, not all, of the way.
  position = 0, velocity = 0;
  // Fifteen steps of 0.02 s make one smooth time. The position and the velocity were both reset,
  // since a leftover velocity would change the curve.
  for (int i = 0; i < 15; ++i)
    position = Mathf::SmoothDamp(position, 10, velocity, 0.3f, Mathf::Infinity, 0.02f);
  // The bounds are loose on purpose: they catch a wrong time scale without fixing the exact curve.
  EXPECT_GT(position, 4.0f);
  EXPECT_LT(position, 9.5f);
  // Downward too.
  position = 10, velocity = 0;
  for (int i = 0; i < 200; ++i)
    position = Mathf::SmoothDamp(position, -10, velocity, 0.5f, Mathf::Infinity, 0.02f);
  EXPECT_NEAR(position, -10.0f, 1e-2f);
}

TEST(MathfTest, SmoothDampRespectsMaxSpeedAndZeroStep) {
  float position = 0, velocity = 0;
  for (int i = 0; i < 50; ++i)  // 1 s
    position = Mathf::SmoothDamp(position, 100, velocity, 0.1f, 2.0f, 0.02f);
  // At a speed limit of 2 per second, one second can cover about 2 units; the extra 0.1 is slack.
  // The lower bound shows that the limit slows the motion but does not stop it.
  EXPECT_LE(position, 2.1f);
  EXPECT_GT(position, 1.0f);
  // The velocity is nonzero so that the check can show a zero time step leaves it alone. Dividing
  // a change in position by that step would give infinity or NaN.
  velocity = 3.0f;
  EXPECT_EQ(Mathf::SmoothDamp(5, 10, velocity, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
  EXPECT_EQ(velocity, 3.0f);
  velocity = 0;
  // Starting at rest on the target is a fixed point: nothing may drift.
  EXPECT_EQ(Mathf::SmoothDamp(10, 10, velocity, 0.3f, Mathf::Infinity, 0.02f), 10.0f);
  EXPECT_EQ(velocity, 0.0f);
  // Angles take the short way: 350 → 10 rises through 360.
  float angle = 350, angleVelocity = 0;
  for (int i = 0; i < 200; ++i)
    angle = Mathf::SmoothDampAngle(angle, 10, angleVelocity, 0.3f, Mathf::Infinity, 0.02f);
  // The angle is not wrapped: it rises by the short difference of 20 from 350 to 370, so it stays
  // continuous from frame to frame. The comparison is direct because ExpectAngles would accept 10
  // as well.
  EXPECT_NEAR(angle, 370.0f, 1e-2f);
}

TEST(MathfTest, Rounding) {
  EXPECT_EQ(Mathf::RoundToInt(0.5f), 0);  // ties to even
  EXPECT_EQ(Mathf::RoundToInt(1.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::RoundToInt(-0.5f), 0);
  // Negative ties also go to the even neighbour, −2 here and −2 again for −2.5, so ties are not
  // simply rounded away from zero.
  EXPECT_EQ(Mathf::RoundToInt(-1.5f), -2);
  EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
  EXPECT_EQ(Mathf::RoundToInt(2.6f), 3);
  EXPECT_EQ(Mathf::RoundToInt(-2.6f), -3);
  EXPECT_EQ(Mathf::RoundToInt(2.4999998f), 2);
  EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
  EXPECT_EQ(Mathf::Round(-3.5f), -4.0f);
  EXPECT_EQ(Mathf::Round(7.25f), 7.0f);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::FloorToInt(2.9f), 2);
  // The ceiling of −0.5 is −0.0 as a float, which becomes plain 0 as an int.
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(2.1f), 3);
  EXPECT_EQ(Mathf::Floor(-1.25f), -2.0f);
  // Converting a float outside the int range is undefined behaviour in C++, so the conversion
  // needs explicit limits to give this result.
  EXPECT_EQ(Mathf::FloorToInt(1e20f), 2147483647);  // saturates
  // The minimum is written as a subtraction because 2147483648 does not fit in an int, so its
  // negation would have a wider type.
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), -2147483647 - 1);
  // NaN has no int value either, and comparisons with a limit are false for it, so it needs its
  // own answer of 0.
  EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(MathfTest, Approximately) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  // The allowed gap grows with the size of the values: about 5e-4 passes at 1000, while 1e-6 next
  // to zero fails below.
  EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0005f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
}

TEST(MathfTest, Trigonometry) {
  // These functions take radians, unlike the rotation calls below. PI is itself rounded to a
  // float, so the results are compared with a tolerance.
  EXPECT_NEAR(Mathf::Sin(Mathf::PI / 2), 1.0f, 1e-6f);
  EXPECT_NEAR(Mathf::Cos(Mathf::PI), -1.0f, 1e-6f);
  EXPECT_NEAR(Mathf::Atan2(1, 1) * Mathf::Rad2Deg, 45.0f, 1e-5f);
  EXPECT_EQ(Mathf::Sqrt(16), 4.0f);
}

// ---------------------------------------------------------------------------------------------
// Quaternion
// ---------------------------------------------------------------------------------------------

TEST(QuaternionTest, EulerExamplesFromTheConventions) {
  // Yaw right, pitch down, roll left-over-right.
  EXPECT_VEC(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
  // Together these checks fix the sign of each axis: a positive X turn takes up to forward, a
  // positive Y turn takes forward to right, and a positive Z turn takes right to up.
  EXPECT_VEC(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down);
  EXPECT_VEC(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);
  EXPECT_VEC(Quaternion::Euler(0, 90, 0) * Vector3::right, Vector3::back);
  EXPECT_VEC(Quaternion::Euler(0, 180, 0) * Vector3::forward, Vector3::back);
  EXPECT_VEC(Quaternion::Euler(0, -90, 0) * Vector3::forward, Vector3::left);
  EXPECT_VEC(Quaternion::Euler(Vector3(90, 0, 0)) * Vector3::up, Vector3::forward);
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  // Z first: right → up; then X 90: up → forward. (X first would leave right alone: right.)
  EXPECT_VEC(Quaternion::Euler(90, 0, 90) * Vector3::right, Vector3::forward);
  // X first: up → forward; then Y 90: forward → right.
  EXPECT_VEC(Quaternion::Euler(90, 90, 0) * Vector3::up, Vector3::right);
  // X first: forward → down; Y leaves down alone.
  EXPECT_VEC(Quaternion::Euler(90, 90, 0) * Vector3::forward, Vector3::down);
  // Z first: right → up; Y leaves up alone.
  EXPECT_VEC(Quaternion::Euler(0, 90, 90) * Vector3::right, Vector3::up);
  // The set mixes an ordinary triple, one with a negative pitch and a yaw beyond 180°, and one at
  // exactly 90° pitch.
  for (Vector3 e : {Vector3(30, 40, 50), Vector3(-70, 200, 15), Vector3(90, 10, 80)}) {
    // In a quaternion product the rightmost factor acts first, so this Y · X · Z product applies
    // Z, then X, then Y. Reordering the factors gives another rotation.
    Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                          Quaternion::AngleAxis(e.x, Vector3::right) *
                          Quaternion::AngleAxis(e.z, Vector3::forward);
    EXPECT_SAME_ROTATION(Quaternion::Euler(e), composed);
  }
}

TEST(QuaternionTest, EulerIsExactAtRightAngles) {
  // The quaternion holds the half angle, 90°. The cosine of that angle in float radians is about
  // −4e-8, not 0, so an exact w of 0 needs more than a plain conversion and cosine call.
  Quaternion q = Quaternion::Euler(0, 180, 0);
  EXPECT_EQ(q.x, 0.0f);
  EXPECT_EQ(q.y, 1.0f);
  EXPECT_EQ(q.z, 0.0f);
  EXPECT_EQ(q.w, 0.0f);
  EXPECT_EQ(Quaternion::Euler(0, 0, 0).w, 1.0f);
  // A full turn has a half angle of 180°, for which w would be −1. Quaternion equality accepts
  // either sign, so this holds whether or not the angle is reduced first.
  EXPECT_EQ(Quaternion::Euler(0, 360, 0), Quaternion::identity);
}

TEST(QuaternionTest, EulerAnglesOfSimpleRotations) {
  ExpectAngles(Quaternion::Euler(0, 90, 0).EulerAngles(), {0, 90, 0});
  ExpectAngles(Quaternion::Euler(-90, 0, 0).EulerAngles(), {270, 0, 0});
  ExpectAngles(Quaternion::Euler(0, -90, 0).EulerAngles(), {0, 270, 0});
  ExpectAngles(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30});
  ExpectAngles(Quaternion::identity.EulerAngles(), {0, 0, 0});
  Vector3 e = Quaternion::Euler(-30, -45, -60).EulerAngles();
  // These compare the numbers directly, because ExpectAngles would accept −30 as well as 330 and
  // so could not prove that the angles come back in the range 0 to 360.
  EXPECT_NEAR(e.x, 330.0f, 1e-3f);
  EXPECT_NEAR(e.y, 315.0f, 1e-3f);
  EXPECT_NEAR(e.z, 300.0f, 1e-3f);
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
  // The table mixes plain angles, pitches at and next to ±90°, pitches beyond 90°, half turns and
  // full turns. Several triples cannot come back unchanged, so the loop compares rotations rather
  // than angles.
  const Vector3 table[] = {
      {0, 0, 0},       {10, 20, 30},    {-10, -20, -30}, {45, 180, 270},  {359, 1, 181},
      {89, 10, 20},    {89.9f, 10, 20}, {90, 0, 0},      {90, 30, 0},     {90, 30, 60},
      {-90, 45, 0},    {-90, 45, 120},  {270, 200, 10},  {91, 20, 30},    {120, 30, 40},
      {180, 0, 0},     {0, 0, 180},     {180, 180, 180}, {-89.99f, 5, 5}, {90.01f, 300, 300},
      {33, 333, 3.3f}, {0, 720, -720},
  };
  for (Vector3 angles : table) {
    SCOPED_TRACE(testing::Message() << angles.x << ", " << angles.y << ", " << angles.z);
    Quaternion q = Quaternion::Euler(angles);
    Vector3 e = q.EulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      // The upper bound is strict. A tiny negative angle plus 360 can round to exactly 360 in
      // float, and that has to be reported as 0.
      EXPECT_LT(e[i], 360.0f);
    }
    // The pitch is reported within −90° to 90°, wrapped to positive numbers. An input of (120, 30,
    // 40) therefore returns as an equal rotation such as (60, 210, 220).
    EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e.x;
    ExpectSameRotation(Quaternion::Euler(e), q, 1e-5f);
    EXPECT_TRUE(Quaternion::Euler(e) == q);
  }
  // Away from gimbal lock and with the pitch in [−90, 90] the angles themselves come back.
  for (Vector3 angles : {Vector3(10, 20, 30), Vector3(-45, 100, 300), Vector3(89, 10, 20)}) {
    // The tolerance is wider because one pitch is 89°. The sine is almost flat there, so a small
    // rounding error in the quaternion becomes a larger error in the angle.
    ExpectAngles(Quaternion::Euler(angles).EulerAngles(), angles, 2e-3f);
  }
  // At ±90° pitch the roll folds into the yaw.
  ExpectAngles(Quaternion::Euler(90, 30, 0).EulerAngles(), {90, 30, 0});
  // The two turns share one axis here, so just their combination survives: 30 − 60 = −30, reported
  // as 330. At −90° pitch they add up instead, 30 + 60 = 90.
  ExpectAngles(Quaternion::Euler(90, 30, 60).EulerAngles(), {90, 330, 0});   // yaw − roll
  ExpectAngles(Quaternion::Euler(-90, 30, 60).EulerAngles(), {270, 90, 0});  // yaw + roll
}

TEST(QuaternionTest, AngleAxisAndToAngleAxis) {
  EXPECT_SAME_ROTATION(Quaternion::AngleAxis(90, Vector3::up), Quaternion::Euler(0, 90, 0));
  // The axis is normalized on the way in. Without that, its length of 5 would leak into the
  // quaternion and it would no longer be a pure rotation.
  EXPECT_SAME_ROTATION(Quaternion::AngleAxis(90, Vector3::up * 5), Quaternion::Euler(0, 90, 0));
  EXPECT_SAME_ROTATION(Quaternion::AngleAxis(-45, Vector3::right), Quaternion::Euler(-45, 0, 0));
  // A zero axis names no rotation, so the angle is ignored.
  EXPECT_SAME_ROTATION(Quaternion::AngleAxis(30, Vector3::zero), Quaternion::identity);
  float angle;
  Vector3 axis;
  Quaternion::AngleAxis(60, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 60.0f, 1e-4f);
  EXPECT_VEC(axis, Vector3(1, 1, 0).Normalized());
  // A turn of −90° about up comes back as +90° about down: the sign moves into the axis.
  Quaternion::Euler(0, -90, 0).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 90.0f, 1e-4f);
  EXPECT_VEC(axis, Vector3::down);
  Quaternion::identity.ToAngleAxis(angle, axis);
  // With no rotation the axis is arbitrary, so the angle alone is checked.
  EXPECT_EQ(angle, 0.0f);
}

TEST(QuaternionTest, CompositionInverseAndEquality) {
  Quaternion a = Quaternion::Euler(10, 20, 30), b = Quaternion::Euler(-40, 50, 60);
  Vector3 v{1, 2, 3};
  // The product applies b first and then a, the same order as the nested calls.
  EXPECT_VEC((a * b) * v, a * (b * v), 1e-4f);
  EXPECT_EQ(Quaternion::identity * v, v);
  EXPECT_SAME_ROTATION(a * Quaternion::Inverse(a), Quaternion::identity);
  EXPECT_VEC(Quaternion::Inverse(a) * (a * v), v, 1e-4f);
  EXPECT_EQ(Quaternion(), Quaternion::identity);
  // −q is the same rotation.
  EXPECT_TRUE(a == Quaternion(-a.x, -a.y, -a.z, -a.w));
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
  // Quaternion equality is approximate, so EXPECT_EQ on rotations is too. In terms of the dot
  // product, 0.01° apart is about 4e-9 below 1, whereas 1° apart is about 4e-5 below.
  EXPECT_TRUE(Quaternion::Euler(0, 90, 0) == Quaternion::Euler(0, 90.01f, 0));
  EXPECT_FALSE(Quaternion::Euler(0, 90, 0) == Quaternion::Euler(0, 91, 0));
  // The length is √8, so each 2 becomes 2/√8, about 0.7071.
  Quaternion n = Quaternion::Normalize(Quaternion(0, 2, 0, 2));
  EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(n.w, std::sqrt(0.5f), 1e-6f);
  // A zero quaternion cannot be scaled to unit length and falls back to identity instead of NaN.
  EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::identity);
}

TEST(QuaternionTest, AngleBetweenRotations) {
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
  // The angle is the short one, 20°, not the 340° between the two yaw numbers.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0)), 20.0f,
              1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 180, 0)), 180.0f, 1e-3f);
  // Exact zero is a strict demand: a dot product one float step below 1 would already come out of
  // acos as roughly 0.04°.
  EXPECT_EQ(Quaternion::Angle(Quaternion::Euler(1, 2, 3), Quaternion::Euler(1, 2, 3)), 0.0f);
}

TEST(QuaternionTest, LookRotation) {
  // +X forward is a yaw of 90°.
  Quaternion q = Quaternion::LookRotation(Vector3::right);
  EXPECT_SAME_ROTATION(q, Quaternion::Euler(0, 90, 0));
  ExpectAngles(q.EulerAngles(), {0, 90, 0});
  // Backward is a yaw of 180°.
  q = Quaternion::LookRotation(Vector3(0, 0, -1));
  EXPECT_SAME_ROTATION(q, Quaternion::Euler(0, 180, 0));
  ExpectAngles(q.EulerAngles(), {0, 180, 0});
  ExpectAngles(Quaternion::LookRotation(Vector3::left).EulerAngles(), {0, 270, 0});
  ExpectAngles(Quaternion::LookRotation(Vector3(1, 0, 1)).EulerAngles(), {0, 45, 0});
  // Looking down 45° is a pitch of +45°; the length of forward does not matter.
  ExpectAngles(Quaternion::LookRotation(Vector3(0, -3, 3)).EulerAngles(), {45, 0, 0});
  // Looking up is a negative pitch, −45°, reported as 315.
  ExpectAngles(Quaternion::LookRotation(Vector3(0, 1, 1)).EulerAngles(), {315, 0, 0});
  // The local axes land where asked.
  Vector3 forward = Vector3(2, 1, -3).Normalized();
  q = Quaternion::LookRotation(forward);
  EXPECT_VEC(q * Vector3::forward, forward);
  EXPECT_NEAR((q * Vector3::right).y, 0.0f, kTol);  // no roll: right stays level
  // A level right axis also fits an upside-down pose, so the up axis must be checked to rule that
  // out.
  EXPECT_GT((q * Vector3::up).y, 0.0f);
  // A custom up rolls the rotation: up = right is a roll of −90°.
  q = Quaternion::LookRotation(Vector3::forward, Vector3::right);
  EXPECT_VEC(q * Vector3::up, Vector3::right);
  // The roll of −90° is reported as 270.
  ExpectAngles(q.EulerAngles(), {0, 0, 270});
  // A zero forward gives identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
  // A forward vector this short counts as zero instead of being scaled up into a direction made of
  // noise.
  EXPECT_EQ(Quaternion::LookRotation(Vector3(1e-7f, 0, 0)), Quaternion::identity);
}

TEST(QuaternionTest, LookRotationAlongUpIsSane) {
  // Forward parallel to up: the smallest turn of +Z onto the asked direction (a pitch of ∓90°).
  Quaternion q = Quaternion::LookRotation(Vector3::up);
  // Parallel vectors have a zero cross product, and normalizing it without care would put NaN into
  // the components.
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
  EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
  EXPECT_VEC(q * Vector3::forward, Vector3::up);
  // Forward alone would leave the spin about it open. A pure pitch keeps the right axis in place,
  // and that settles it.
  EXPECT_VEC(q * Vector3::right, Vector3::right);
  ExpectAngles(q.EulerAngles(), {270, 0, 0});
  q = Quaternion::LookRotation(Vector3::down);
  EXPECT_VEC(q * Vector3::forward, Vector3::down);
  ExpectAngles(q.EulerAngles(), {90, 0, 0});
  // A zero up behaves the same way.
  q = Quaternion::LookRotation(Vector3::right, Vector3::zero);
  EXPECT_VEC(q * Vector3::forward, Vector3::right);
}

TEST(QuaternionTest, FromToRotation) {
  EXPECT_SAME_ROTATION(Quaternion::FromToRotation(Vector3::forward, Vector3::right),
                       Quaternion::Euler(0, 90, 0));
  EXPECT_SAME_ROTATION(Quaternion::FromToRotation(Vector3::right, Vector3::up),
                       Quaternion::Euler(0, 0, 90));
  EXPECT_SAME_ROTATION(Quaternion::FromToRotation(Vector3::up, Vector3::up * 4),
                       Quaternion::identity);
  Vector3 a = Vector3(1, 2, 3), b = Vector3(-4, 0.5f, 2);
  // The inputs have different lengths and the rotation does not scale, so both sides are
  // normalized before they are compared.
  EXPECT_VEC(Quaternion::FromToRotation(a, b) * a.Normalized(), b.Normalized());
  // Opposite: half a turn about up when there is one (a turn-around).
  Quaternion back = Quaternion::FromToRotation(Vector3::forward, Vector3::back);
  EXPECT_VEC(back * Vector3::forward, Vector3::back);
  // Many axes turn forward into back. Requiring up to stay put selects the half turn about it.
  EXPECT_VEC(back * Vector3::up, Vector3::up);
  Quaternion flip = Quaternion::FromToRotation(Vector3::up, Vector3::down);
  // No turn about up can flip up itself, so another axis is needed. The test leaves that choice
  // open and checks just where up lands.
  EXPECT_VEC(flip * Vector3::up, Vector3::down);
  EXPECT_SAME_ROTATION(Quaternion::FromToRotation(Vector3::zero, Vector3::up),
                       Quaternion::identity);
}

TEST(QuaternionTest, SlerpAndLerpClampAndTakeTheShortWay) {
  Quaternion a = Quaternion::identity, b = Quaternion::Euler(0, 90, 0);
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  // Slerp turns at a constant rate, so a quarter of the way is exactly a quarter of the angle.
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0));
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 2.0f), b);
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, -1.0f), a);
  EXPECT_SAME_ROTATION(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
  EXPECT_SAME_ROTATION(Quaternion::SlerpUnclamped(a, b, -1.0f), Quaternion::Euler(0, -90, 0));
  // Lerp is compared with an exact angle at the midpoint, where symmetry makes it agree with
  // Slerp. At other factors in between, a normalized linear blend gives a slightly different
  // angle.
  EXPECT_SAME_ROTATION(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  EXPECT_SAME_ROTATION(Quaternion::Lerp(a, b, 3.0f), b);
  EXPECT_SAME_ROTATION(Quaternion::Lerp(a, b, -3.0f), a);
  // Results are unit length.
  Quaternion l = Quaternion::Lerp(a, b, 0.3f);
  // A plain blend of the components at 0.3 would have a squared length of about 0.88, so the
  // result has to be normalized.
  EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-6f);
  // 10° → 350° goes through 0°, not through 180°.
  EXPECT_SAME_ROTATION(
      Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f),
      Quaternion::identity);
  EXPECT_SAME_ROTATION(
      Quaternion::Lerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f),
      Quaternion::identity);
  // The sign of the target does not matter.
  Quaternion nb{-b.x, -b.y, -b.z, -b.w};
  // The dot product with the negated target is negative, so one side must be flipped before
  // blending. Otherwise the halfway point would be −135° instead of 45°.
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, nb, 0.5f), Quaternion::Euler(0, 45, 0));
  // Nearly equal rotations interpolate without blowing up.
  EXPECT_SAME_ROTATION(
      Quaternion::Slerp(Quaternion::Euler(0, 1e-3f, 0), Quaternion::Euler(0, 2e-3f, 0), 0.5f),
      Quaternion::Euler(0, 1.5e-3f, 0));
}

TEST(QuaternionTest, RotateTowards) {
  Quaternion a = Quaternion::identity, b = Quaternion::Euler(0, 90, 0);
  EXPECT_SAME_ROTATION(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0));
  // The limit of 100° is more than the 90° left, so the target is returned without overshoot.
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 100), b);
  // Equal rotations are 0° apart, and the step must not be divided by that angle.
  EXPECT_EQ(Quaternion::RotateTowards(b, b, 5), b);
  EXPECT_SAME_ROTATION(Quaternion::RotateTowards(a, b, 0), a);
}

// ---------------------------------------------------------------------------------------------
// Matrix4x4
// ---------------------------------------------------------------------------------------------

void ExpectMatrix(const Matrix4x4& actual, const Matrix4x4& expected, float tol = 1e-5f) {
  // Indices are row, then column. Each wrong element is reported with its position, which helps to
  // tell a transposed matrix from a wrong value.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(actual(r, c), expected(r, c), tol) << r << "," << c;
}

TEST(Matrix4x4Test, LayoutIsColumnMajor) {
  Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  // An element is stored at row + 4 · column, so the translation in column 3 fills slots 12 to 14,
  // and (0, 3) reads slot 12.
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t(0, 3), 1.0f);
  EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
  EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
  EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(Matrix4x4(), Matrix4x4::identity);
  Matrix4x4 m = Matrix4x4::zero;
  m.SetRow(1, {1, 2, 3, 4});
  m.SetColumn(2, {5, 6, 7, 8});
  EXPECT_EQ(m(1, 0), 1.0f);
  EXPECT_EQ(m(1, 3), 4.0f);
  EXPECT_EQ(m(1, 2), 6.0f);  // the column overwrote the row's 3
  // The 4 at row 1, column 3 moves to row 3, column 1.
  EXPECT_EQ(m.Transpose()(3, 1), 4.0f);
  EXPECT_EQ(m.Transpose().Transpose(), m);
  static_assert(Matrix4x4::identity(2, 2) == 1.0f);
}

TEST(Matrix4x4Test, TrsToAndFromALocalFrame) {
  // Parent at (10, 0, 0), turned 90° about Y, scaled 2.
  Matrix4x4 toWorld = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // Scaling comes first, then the turn, then the move: (0,0,1) becomes (0,0,2), then (2,0,0), then
  // (12,0,0).
  EXPECT_VEC(toWorld.MultiplyPoint3x4({0, 0, 1}), {12, 0, 0});
  // MultiplyPoint also divides by w. The bottom row of a TRS matrix keeps w at 1, so both forms
  // must agree here.
  EXPECT_VEC(toWorld.MultiplyPoint({0, 0, 1}), {12, 0, 0});
  EXPECT_VEC(toWorld.MultiplyPoint3x4({1, 0, 0}), {10, 0, -2});
  EXPECT_VEC(toWorld.MultiplyPoint3x4({0, 1, 0}), {10, 2, 0});
  EXPECT_VEC(toWorld.MultiplyPoint3x4(Vector3::zero), {10, 0, 0});
  // Directions turn and scale but do not move.
  EXPECT_VEC(toWorld.MultiplyVector(Vector3::forward), {2, 0, 0});
  EXPECT_VEC(toWorld.MultiplyVector(Vector3::right), {0, 0, -2});
  // And back.
  Matrix4x4 toLocal = toWorld.Inverse();
  EXPECT_VEC(toLocal.MultiplyPoint3x4({12, 0, 0}), {0, 0, 1});
  EXPECT_VEC(toLocal.MultiplyPoint({10, 2, 0}), {0, 1, 0});
  EXPECT_VEC(toLocal.MultiplyVector({2, 0, 0}), Vector3::forward);
  // Both orders are checked, so the inverse has to undo the matrix from either side.
  ExpectMatrix(toWorld * toLocal, Matrix4x4::identity);
  ExpectMatrix(toLocal * toWorld, Matrix4x4::identity);
  // TRS is translate × rotate × scale.
  ExpectMatrix(toWorld, Matrix4x4::Translate({10, 0, 0}) *
                            Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)) *
                            Matrix4x4::Scale({2, 2, 2}));
  // Decomposition.
  EXPECT_VEC(toWorld.GetPosition(), {10, 0, 0});
  EXPECT_VEC(toWorld.LossyScale(), {2, 2, 2});
  EXPECT_SAME_ROTATION(toWorld.Rotation(), Quaternion::Euler(0, 90, 0));
  // The scales multiply to 2 · 2 · 2 = 8; the rotation contributes 1 and the translation nothing.
  EXPECT_NEAR(toWorld.Determinant(), 8.0f, 1e-4f);
}

TEST(Matrix4x4Test, RotateMatchesQuaternion) {
  Quaternion q = Quaternion::Euler(25, -60, 140);
  Matrix4x4 r = Matrix4x4::Rotate(q);
  for (Vector3 v : {Vector3(1, 2, 3), Vector3(-4, 0, 0.5f)})
    EXPECT_VEC(r.MultiplyVector(v), q * v, 1e-4f);
  // The axes of a rotation matrix are perpendicular and of unit length, so its transpose is its
  // inverse.
  ExpectMatrix(r.Inverse(), r.Transpose());
  // Nested frames: child in parent.
  Matrix4x4 parent = Matrix4x4::TRS({0, 5, 0}, Quaternion::Euler(0, 180, 0), Vector3::one);
  Matrix4x4 child = Matrix4x4::TRS({1, 0, 0}, Quaternion::identity, Vector3::one);
  // The child's origin lies at (1,0,0) in the parent. The half turn takes it to (−1,0,0), and the
  // parent's offset then raises it to y = 5.
  EXPECT_VEC((parent * child).MultiplyPoint3x4(Vector3::zero), {-1, 5, 0});
}

TEST(Matrix4x4Test, InverseOfGeneralAndSingularMatrices) {
  Matrix4x4 m = Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 3});
  // A bottom row other than 0, 0, 0, 1 rules out a shortcut that inverts just the rotation, scale
  // and translation parts.
  m(3, 0) = 0.1f;  // projective part as well
  m(3, 2) = -0.2f;
  ExpectMatrix(m * m.Inverse(), Matrix4x4::identity, 1e-5f);
  // Flattening Y makes the determinant 0, so no inverse exists. The zero matrix is the agreed
  // signal, and a caller can compare against it.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::zero);
}

TEST(Matrix4x4Test, PerspectiveAndView) {
  Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
  // The camera looks along +Z: near maps to depth −1, far to +1.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-5f);
  // With a 90° vertical field, a point 45° up is at the top edge; +X is to the right.
  EXPECT_NEAR(p.MultiplyPoint({0, 5, 5}).y, 1.0f, 1e-5f);
  // At depth 5 the view reaches 5 upward, and twice that, 10, sideways.
  EXPECT_NEAR(p.MultiplyPoint({10, 0, 5}).x, 1.0f, 1e-5f);  // aspect 2
  Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0, 10);
  // The two opposite corners of the box map to (1,1,1) and (−1,−1,−1), which fixes the scale and
  // the offset on all three axes.
  EXPECT_VEC(o.MultiplyPoint({2, 1, 10}), {1, 1, 1});
  EXPECT_VEC(o.MultiplyPoint({-2, -1, 0}), {-1, -1, -1});

  Matrix4x4 view = Matrix4x4::LookAtView({0, 0, -10}, Vector3::zero);
  // View space keeps +Z as forward, so a point ahead of the camera has a positive z equal to its
  // distance along the view direction.
  EXPECT_VEC(view.MultiplyPoint3x4(Vector3::zero), {0, 0, 10});
  EXPECT_VEC(view.MultiplyPoint3x4({1, 0, 0}), {1, 0, 10});
  // A camera at +X looking back at the origin has turned left (yaw −90°): +Z is on its right.
  view = Matrix4x4::LookAtView({10, 0, 0}, Vector3::zero);
  EXPECT_VEC(view.MultiplyPoint3x4(Vector3::zero), {0, 0, 10});
  // World +Z becomes view +X for this camera, while the depth stays 10 because the point moved
  // sideways.
  EXPECT_VEC(view.MultiplyPoint3x4({0, 0, 1}), {1, 0, 10});
  EXPECT_VEC(view.MultiplyPoint3x4({0, 1, 0}), {0, 1, 10});
}

}  // namespace
}  // namespace Stompvale
