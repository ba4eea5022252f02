#pragma once
// Vector2: screen, touch and map-plane positions and directions, for the UI, the input and the
// ground-level game logic.
//
// Default-constructed, a vector is zero.

#include <cmath>

#include "platform/mathf.h"

namespace Stompvale {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static const Vector2 zero, one, up, down, left, right;

  constexpr float operator[](int i) const { return i == 0 ? x : y; }
  constexpr float& operator[](int i) { return i == 0 ? x : y; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
  constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  constexpr Vector2& operator*=(float s) { return *this = *this * s; }
  constexpr Vector2& operator/=(float s) { return *this = *this / s; }
  // Exact comparison; see Approximately.
  constexpr bool operator==(const Vector2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  // Unit vector in the same direction; zero for vectors shorter than 1e-5.
  Vector2 Normalized() const { return Normalize(*this); }

  static Vector2 Normalize(Vector2 v) {
    float m = v.Magnitude();
    return m > 1e-5f ? v / m : Vector2{};
  }
  // Within tolerance of each other (distance).
  static bool Approximately(Vector2 a, Vector2 b, float tolerance = 1e-5f) {
    return (a - b).SqrMagnitude() <= tolerance * tolerance;
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Min(Vector2 a, Vector2 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  // The vector turned 90° counter-clockwise (toward +Y from +X).
  static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * maxLength;
    return v;
  }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 to = target - current;
    float sq = to.SqrMagnitude();
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    return current + to / std::sqrt(sq) * maxDelta;
  }
  // Unsigned angle in degrees, in [0, 180]; 0 if either vector is (nearly) zero.
  static float Angle(Vector2 from, Vector2 to);
  // Angle in degrees, positive when turning from `from` toward `to` is counter-clockwise.
  static float SignedAngle(Vector2 from, Vector2 to) {
    return from.x * to.y - from.y * to.x >= 0.0f ? Angle(from, to) : -Angle(from, to);
  }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

}  // namespace Stompvale
