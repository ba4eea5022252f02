/*
 * Provides a four-component float vector whose operations are small value-returning functions,
 * most of them constexpr. The length functions go through Dot, so w counts in them just as x, y
 * and z do.
 */
#pragma once
// Vector4: homogeneous points and the rows and columns of a Matrix4x4, for the renderer's
// transforms and the matrix arithmetic.

#include <cmath>

#include "platform/vector3.h"

namespace Stompvale {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Extends a Vector3 with w: in homogeneous coordinates 1 makes a point, which translation moves,
  // and 0 a direction, which it doesn't.
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

  static const Vector4 zero, one;

  // An index other than 0, 1 or 2 selects w; there is no range check.
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), not (1, 2, 3).
  constexpr Vector3 XYZ() const { return {x, y, z}; }

  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  friend constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
  constexpr bool operator==(const Vector4&) const = default;

  static constexpr float Dot(Vector4 a, Vector4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  float Magnitude() const { return std::sqrt(Dot(*this, *this)); }
  constexpr float SqrMagnitude() const { return Dot(*this, *this); }
  static bool Approximately(Vector4 a, Vector4 b, float tolerance = 1e-5f) {
    // Compares squares to avoid a square root; a difference exactly equal to the tolerance is
    // meant to pass.
    return (a - b).SqrMagnitude() <= tolerance * tolerance;
  }
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace Stompvale
