#pragma once
// Quaternion: a rotation, the orientation of every transform, body and camera in the game.
// (x, y, z) = axis × sin(angle / 2), w = cos(angle / 2); q and −q are the same rotation.
//
// - Euler angles are in degrees and are applied Z first, then X, then Y:
//   Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
//   Euler(0, 90, 0) turns forward into right (yaw right), Euler(90, 0, 0) turns forward into
//   down (pitch down), Euler(0, 0, 90) turns right into up.
// - q * v rotates the vector v by q; (a * b) * v == a * (b * v), so a * b is "b, then a".
//   "From the local frame into world space" is the rotation applied to a direction.
// - Lerp and Slerp clamp t to [0, 1]; the ...Unclamped variants do not.
// - Default-constructed, a quaternion is the identity.

#include <cmath>

#include "platform/mathf.h"
#include "platform/vector3.h"

namespace Stompvale {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion identity;

  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  // Composition: (a * b) * v == a * (b * v).
  constexpr Quaternion operator*(Quaternion b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  // Rotates v (the quaternion is taken to be of unit length).
  constexpr Vector3 operator*(Vector3 v) const {
    // v + 2w (u × v) + 2 u × (u × v), with u = (x, y, z).
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  // The same rotation: |Dot(a, b)| > 1 − 1e-6 (within about 0.16°).
  bool operator==(const Quaternion& o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }
  bool operator!=(const Quaternion& o) const { return !(*this == o); }

  // Rotation by z degrees about forward, then x about right, then y about up.
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
  // Euler angles (degrees, each in [0, 360)) with Euler(EulerAngles()) == *this. The pitch (x) is
  // in [0, 90] or [270, 360); at ±90° pitch the roll (z) is 0 and the yaw carries the rest.
  Vector3 EulerAngles() const;
  // Rotation by angle degrees about axis (any length; a zero axis gives identity). Positive
  // angles are clockwise looking along the axis toward the origin, as for Euler.
  static Quaternion AngleAxis(float angle, Vector3 axis);
  // The rotation's angle in degrees, in [0, 180], and its unit axis ((1, 0, 0) for identity).
  void ToAngleAxis(float& angle, Vector3& axis) const;
  // The rotation whose +Z is forward and whose +Y is as close to up as possible. A zero forward
  // gives identity; a forward parallel to up gives the smallest turn of +Z onto forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
  // The smallest rotation that turns the direction from into the direction to. Opposite
  // directions turn half way round an axis across from (up projected off from if possible).
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // The opposite rotation (the conjugate over the squared length; identity for zero).
  static constexpr Quaternion Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n <= 0.0f) return {};
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
  }
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // The angle in degrees, in [0, 180], of the rotation that turns a into b.
  static float Angle(Quaternion a, Quaternion b);
  // Normalised linear interpolation along the shortest way; t clamped to [0, 1].
  static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Spherical interpolation along the shortest way, normalised result; t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from toward to by at most maxDegrees (returns to once within reach).
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  // Unit length (identity for a zero quaternion).
  static Quaternion Normalize(Quaternion q);
  Quaternion Normalized() const { return Normalize(*this); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace Stompvale
