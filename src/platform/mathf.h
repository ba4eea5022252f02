#pragma once
// Mathf: the scalar helpers and constants every piece of game and engine arithmetic uses, and
// the vector, rotation and matrix types build on.
//
// Lerp and the other interpolations clamp t to [0, 1]; the ...Unclamped variants do not.

#include <cmath>
#include <limits>
#include <type_traits>

namespace Stompvale {

namespace Detail {
// A mix of arithmetic types with at least one floating-point type, not all of them float: these
// resolve to the float overloads (so Mathf::Clamp(x, 0, 1) works as it reads, instead of being
// ambiguous between the int and the float overloads).
template <class... T>
concept MixedFloatArgs = (std::is_arithmetic_v<T> && ...) && (std::is_floating_point_v<T> || ...) &&
                         !(std::is_same_v<T, float> && ...);
}  // namespace Detail

struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest positive float (a denormal, 1.4e-45), the tolerance floor of Approximately.
  // This is NOT the machine epsilon (FLT_EPSILON, 1.19e-7).
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

  static constexpr float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static constexpr int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  template <class A, class B, class C>
  requires Detail::MixedFloatArgs<A, B, C>
  static constexpr float Clamp(A value, B min, C max) {
    return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
  }
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr int Min(int a, int b) { return a < b ? a : b; }
  template <class A, class B>
  requires Detail::MixedFloatArgs<A, B>
  static constexpr float Min(A a, B b) { return Min(static_cast<float>(a), static_cast<float>(b)); }
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr int Max(int a, int b) { return a > b ? a : b; }
  template <class A, class B>
  requires Detail::MixedFloatArgs<A, B>
  static constexpr float Max(A a, B b) { return Max(static_cast<float>(a), static_cast<float>(b)); }
  static constexpr float Abs(float f) { return f < 0.0f ? -f : (f == 0.0f ? 0.0f : f); }
  static constexpr int Abs(int i) { return i < 0 ? -i : i; }
  template <class A>
  requires Detail::MixedFloatArgs<A>
  static constexpr float Abs(A a) { return Abs(static_cast<float>(a)); }
  // 1 for zero (either sign) and positive values, -1 for negative values.
  static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

  // Linear interpolation with t clamped to [0, 1].
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }
  // Moves current toward target by at most maxDelta (a negative maxDelta moves away).
  static constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }
  // Hermite interpolation between from and to: t clamped, then 3t² − 2t³.
  static constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  static bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
  }

  static float Floor(float f) { return std::floor(f); }
  static float Ceil(float f) { return std::ceil(f); }
  // Rounds to the nearest integer, ties to even (2.5 → 2, 3.5 → 4, −0.5 → −0).
  static float Round(float f) {
    float r = std::floor(f);
    float diff = f - r;  // exact
    if (diff > 0.5f) return r + 1.0f;
    if (diff < 0.5f) return r;
    return std::fmod(r, 2.0f) == 0.0f ? r : r + 1.0f;
  }
  // The ...ToInt conversions saturate at the int range; NaN gives 0.
  static int FloorToInt(float f) { return ToInt(std::floor(f)); }
  static int CeilToInt(float f) { return ToInt(std::ceil(f)); }
  static int RoundToInt(float f) { return ToInt(Round(f)); }

  static float Sqrt(float f) { return std::sqrt(f); }
  static float Pow(float f, float p) { return std::pow(f, p); }
  static float Exp(float f) { return std::exp(f); }
  static float Log(float f) { return std::log(f); }
  static float Log(float f, float base) { return std::log(f) / std::log(base); }
  static float Log10(float f) { return std::log10(f); }
  static float Sin(float f) { return std::sin(f); }
  static float Cos(float f) { return std::cos(f); }
  static float Tan(float f) { return std::tan(f); }
  static float Asin(float f) { return std::asin(f); }
  static float Acos(float f) { return std::acos(f); }
  static float Atan(float f) { return std::atan(f); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }

  // t wrapped into [0, length]: Repeat(5, 3) = 2, Repeat(-1, 3) = 2.
  static float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  // t bounced between 0 and length: 0 → 0, length → length, 2 × length → 0.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
  }
  // The shortest difference from current to target in degrees, in (−180, 180].
  static float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }
  // Like Lerp, but along the shortest way around the circle (degrees); t is clamped.
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  // Like MoveTowards, but along the shortest way around the circle (degrees).
  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
  }
  // Critically damped spring toward target, reaching it in about smoothTime seconds, never
  // faster than maxSpeed and never overshooting. velocity is the caller's state. A deltaTime
  // of zero or less changes nothing.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                               float maxSpeed, float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
  }

 private:
  static int ToInt(float f) {
    if (!(f == f)) return 0;
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
  }
};

}  // namespace Stompvale
