#pragma once
// Matrix4x4: the transforms from a local frame to its parent's, and the camera's view and
// projection, for the engine's transforms and the renderer.
//
// Column-major, m[column * 4 + row] (the layout OpenGL takes as is); (*this)(row, column) names
// an element. Acts on column vectors (M * p), so A * B applies B first, and TRS(t, r, s) * p
// scales, then rotates, then translates p. Default-constructed, a matrix is the identity.

#include "platform/quaternion.h"
#include "platform/vector3.h"
#include "platform/vector4.h"

namespace Stompvale {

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
