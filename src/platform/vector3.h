#pragma once
// Vector3: positions, directions and scales in the world, used by the engine's transforms, the
// physics, the navigation and every scene.
//
// Left-handed coordinates: +X right, +Y up, +Z forward. Cross(right, up) = forward.
// Default-constructed, a vector is zero.

#include <cmath>

#include "platform/mathf.h"
#include "platform/vector2.h"

namespace Stompvale {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  constexpr explicit Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

  static const Vector3 zero, one, up, down, left, right, forward, back;

  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  // The x and y components.
  constexpr Vector2 XY() const { return {x, y}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr Vector3& operator/=(float s) { return *this = *this / s; }
  // Exact comparison; see Approximately.
  constexpr bool operator==(const Vector3&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  // Unit vector in the same direction; zero for vectors shorter than 1e-5.
  Vector3 Normalized() const { return Normalize(*this); }

  static Vector3 Normalize(Vector3 v) {
    float m = v.Magnitude();
    return m > 1e-5f ? v / m : Vector3{};
  }
  // Within tolerance of each other (distance).
  static bool Approximately(Vector3 a, Vector3 b, float tolerance = 1e-5f) {
    return (a - b).SqrMagnitude() <= tolerance * tolerance;
  }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Cross(right, up) = forward, Cross(up, forward) = right, Cross(forward, right) = up.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Spherical interpolation: the direction turns from a's toward b's and the length changes
  // linearly; t clamped to [0, 1]. Opposite directions turn through a perpendicular axis.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 to = target - current;
    float sq = to.SqrMagnitude();
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    return current + to / std::sqrt(sq) * maxDelta;
  }
  // Vector form of Mathf::SmoothDamp; maxSpeed limits the speed of the whole vector.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  // Unsigned angle in degrees, in [0, 180]; 0 if either vector is (nearly) zero.
  static float Angle(Vector3 from, Vector3 to);
  // Angle(from, to), negative when Cross(from, to) points against axis. With axis = up, turning
  // right (clockwise seen from above) is positive: SignedAngle(forward, right, up) = 90.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float angle = Angle(from, to);
    return Dot(axis, Cross(from, to)) >= 0.0f ? angle : -angle;
  }
  // The part of v along onNormal (which need not be unit length); zero for a zero normal.
  static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
    float sq = Dot(onNormal, onNormal);
    if (sq < 1e-30f) return {};
    return onNormal * (Dot(v, onNormal) / sq);
  }
  // The part of v across planeNormal (v with its component along the normal removed).
  static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
  }
  // v mirrored off the plane with the given unit normal.
  static constexpr Vector3 Reflect(Vector3 v, Vector3 normal) {
    return v - normal * (2.0f * Dot(normal, v));
  }
  // v shortened to at most maxLength.
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * maxLength;
    return v;
  }
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

}  // namespace Stompvale
