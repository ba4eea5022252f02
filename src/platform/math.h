#pragma once
// The engine's math types: Vector2, Vector3, Vector4, Quaternion, Matrix4x4 and the scalar
// helpers of Mathf, with the conventions the game's numbers assume:
//
// - Left-handed coordinates: +X right, +Y up, +Z forward. Cross(right, up) = forward.
// - Euler angles are in degrees and are applied Z first, then X, then Y:
//   Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
//   Euler(0, 90, 0) turns forward into right (yaw right), Euler(90, 0, 0) turns forward into
//   down (pitch down), Euler(0, 0, 90) turns right into up.
// - q * v rotates the vector v by q; (a * b) * v == a * (b * v), so a * b is "b, then a".
//   "From the local frame into world space" is the rotation applied to a direction.
// - Lerp and Slerp clamp t to [0, 1]; the ...Unclamped variants do not.
// - Matrix4x4 is column-major (m[column * 4 + row], the layout OpenGL takes as is) and acts on
//   column vectors: TRS(t, r, s) * p scales, then rotates, then translates p.
// - Default-constructed vectors are zero; default-constructed quaternions and matrices are the
//   identity.
//
// Plain value types, header-only except for the longer routines in platform/math/math.cpp.

#include <cmath>
#include <cstdint>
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

// ---------------------------------------------------------------------------------------------
// Mathf: scalar helpers and constants.
// ---------------------------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------------------------
// Vector2
// ---------------------------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------------------------
// Vector3
// ---------------------------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------------------------
// Vector4: homogeneous points and matrix rows and columns.
// ---------------------------------------------------------------------------------------------
struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

  static const Vector4 zero, one;

  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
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
    return (a - b).SqrMagnitude() <= tolerance * tolerance;
  }
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

// ---------------------------------------------------------------------------------------------
// Quaternion: a rotation. (x, y, z) = axis × sin(angle / 2), w = cos(angle / 2).
// q and −q are the same rotation; operator== says so.
// ---------------------------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------------------------
// Matrix4x4: column-major, m[column * 4 + row]; (*this)(row, column) names an element. Acts on
// column vectors (M * p), so A * B applies B first.
// ---------------------------------------------------------------------------------------------
struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  constexpr Matrix4x4() = default;
  // From four columns.
  constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
      : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w,
          c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

  static const Matrix4x4 identity, zero;

  constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
  constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
  constexpr const float* Data() const { return m; }

  constexpr Vector4 GetColumn(int c) const {
    return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]};
  }
  constexpr Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
  constexpr void SetColumn(int c, Vector4 v) {
    for (int r = 0; r < 4; ++r)
      m[c * 4 + r] = v[r];
  }
  constexpr void SetRow(int r, Vector4 v) {
    for (int c = 0; c < 4; ++c)
      m[c * 4 + r] = v[c];
  }
  // The translation part (the last column).
  constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  constexpr Matrix4x4 operator*(const Matrix4x4& b) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0.0f;
        for (int k = 0; k < 4; ++k)
          s += (*this)(row, k) * b(k, c);
        r(row, c) = s;
      }
    return r;
  }
  constexpr Vector4 operator*(Vector4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
  }
  constexpr bool operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i)
      if (m[i] != o.m[i]) return false;
    return true;
  }

  // Full projective transform of a point: (M * (p, 1)).xyz / w.
  constexpr Vector3 MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p, 1.0f};
    return Vector3{r.x, r.y, r.z} / r.w;
  }
  // Affine transform of a point (the bottom row is taken to be 0 0 0 1).
  constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Transform of a direction: the upper 3×3 part, no translation.
  constexpr Vector3 MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  constexpr Matrix4x4 Transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row)
        r(row, c) = (*this)(c, row);
    return r;
  }
  // The general inverse; the zero matrix if this one is singular.
  Matrix4x4 Inverse() const;
  float Determinant() const;
  // The rotation of a TRS matrix (scale divided out of the columns).
  Quaternion Rotation() const;
  // The per-axis scale of a TRS matrix (column lengths; no sign).
  Vector3 LossyScale() const;

  static constexpr Matrix4x4 Translate(Vector3 t) {
    Matrix4x4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
  }
  static constexpr Matrix4x4 Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
  }
  static Matrix4x4 Rotate(Quaternion q);
  // Translate(t) * Rotate(r) * Scale(s): local frame → parent frame for an object at t.
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);

  // For an OpenGL renderer. View space is this engine's: left-handed, +X right, +Y up, +Z
  // forward (the camera looks along +Z). Clip space is OpenGL's: depth from −1 at near to +1 at
  // far. fovDegrees is the vertical field of view; aspect is width / height.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float near, float far);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);
  // World → view space for a camera at eye looking at target (the inverse of the camera's
  // TRS(eye, LookRotation(target − eye, up), one)).
  static Matrix4x4 LookAtView(Vector3 eye, Vector3 target, Vector3 up = Vector3::up);
};

inline constexpr Matrix4x4 Matrix4x4::identity{};
inline constexpr Matrix4x4 Matrix4x4::zero{Vector4{}, Vector4{}, Vector4{}, Vector4{}};

}  // namespace Stompvale
