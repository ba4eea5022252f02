// The longer routines of the math types (platform/math.h). Rotations are worked out in double
// precision and rounded to float once, so that hand-worked values (90°, 180°, ...) come out as
// exactly as a float can hold them.

#include "platform/math.h"

#include <algorithm>
#include <cmath>

namespace Stompvale {

namespace {

// Narrowing these to float would cost Perspective, the angle conversions and SinCosDeg the
// precision they carry until their final cast.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2Rad = kPi / 180.0;
constexpr double kRad2Deg = 180.0 / kPi;

struct D3 {
  double x, y, z;
};
// Widening a float is exact, and the product of two floats also fits a double without rounding, so
// the dot and cross products below lose only what their additions round off.
D3 ToD(Vector3 v) {
  return {v.x, v.y, v.z};
}
double DotD(D3 a, D3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 CrossD(D3 a, D3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(D3 a) {
  return std::sqrt(DotD(a, a));
}
D3 Scaled(D3 a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}

struct DQ {
  double x, y, z, w;
};
DQ ToD(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
double DotD(DQ a, DQ b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Unit length; identity for a zero quaternion.
DQ NormalizedD(DQ q) {
  double n = std::sqrt(DotD(q, q));
  // Written as a negated comparison so that a NaN length also lands here. An infinite length does
  // too, so callers get a usable rotation instead of NaN components.
  if (!(n > 0.0) || !std::isfinite(n)) return {0, 0, 0, 1};
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}
Quaternion ToF(DQ q) {
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
          static_cast<float>(q.w)};
}

// Sine and cosine of an angle in degrees, exact at multiples of 90°.
void SinCosDeg(double degrees, double& s, double& c) {
  double r = std::fmod(degrees, 360.0);  // exact
  // fmod keeps the sign of its input, so -90 becomes 270 and reaches the exact branch with s = -1,
  // c = 0. The equality tests below rely on r having been folded into one positive turn.
  if (r < 0) r += 360.0;
  if (r == 0.0) {
    s = 0, c = 1;
  } else if (r == 90.0) {
    s = 1, c = 0;
  } else if (r == 180.0) {
    s = 0, c = -1;
  } else if (r == 270.0) {
    s = -1, c = 0;
  } else {
    s = std::sin(r * kDeg2Rad);
    c = std::cos(r * kDeg2Rad);
  }
}

// Angle in degrees wrapped into [0, 360), as a float.
float Wrap360(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  float f = static_cast<float>(r);
  // Rounding to float can push a value just under 360 up to 360.0f, for example 359.9999999.
  // Folding it to 0 keeps the upper bound exclusive.
  return f >= 360.0f ? 0.0f : f;
}

// The quaternion of the rotation whose matrix has the given rows (an orthonormal basis).
DQ FromMatrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
              double m21, double m22) {
  DQ q;
  double trace = m00 + m11 + m22;
  // Each branch solves first for a component known to be large, then divides by four times it. A
  // positive trace means w is above one half; otherwise the largest diagonal entry picks an axis
  // component of at least one half, so s never drops below about 2. Half a turn about y has the
  // diagonal (-1, 1, -1): the trace is -1, m11 is largest, s = 4 and y = 1.
  if (trace > 0.0) {
    double s = std::sqrt(trace + 1.0) * 2.0;  // 4w
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
  } else if (m00 > m11 && m00 > m22) {
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;  // 4x
    q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;  // 4y
    q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;  // 4z
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
  }
  return NormalizedD(q);
}

// Shortest rotation taking one direction to the other; lengths don't matter. For unit vectors at
// angle t, the cross product has length sin t and 1 + d is 1 + cos t, which stand in the ratio
// sin(t/2) to cos(t/2), so normalizing gives the half-angle quaternion without trigonometry. From
// +z to +x the cross product is (0, 1, 0) and d = 0, giving about (0, 0.707, 0, 0.707): 90° about
// y.
DQ FromToD(D3 from, D3 to) {
  double lf = Length(from), lt = Length(to);
  if (!(lf > 1e-15) || !(lt > 1e-15)) return {0, 0, 0, 1};
  D3 a = Scaled(from, 1.0 / lf), b = Scaled(to, 1.0 / lt);
  double d = DotD(a, b);
  // For opposite vectors both the cross product and 1 + d vanish, so normalizing them would yield
  // noise or the identity. The axis has to be chosen instead.
  if (1.0 + d < 1e-12) {
    // Opposite: half a turn about an axis across a; prefer up (a turn-around), else right.
    D3 axis = CrossD(CrossD(a, D3{0, 1, 0}), a);  // up with its part along a removed
    // When a itself lies along up, nothing is left of up after removing that part. Right is then
    // perpendicular to a, so the division below is by a length near 1.
    if (Length(axis) < 1e-6) axis = CrossD(CrossD(a, D3{1, 0, 0}), a);
    axis = Scaled(axis, 1.0 / Length(axis));
    return {axis.x, axis.y, axis.z, 0.0};
  }
  D3 c = CrossD(a, b);
  return NormalizedD(DQ{c.x, c.y, c.z, 1.0 + d});
}

}  // namespace

// ----- Mathf -----

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  // Without elapsed time nothing moves and velocity is left as it was.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Rational approximation of e^-x. It stays between 0 and 1 for every positive x, so a long frame
  // can't make the motion blow up. At x = 1 it gives 1 / 2.715 = 0.3683, against a true 0.3679.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limits the speed by limiting the distance the spring sees. With maxSpeed 10 and smoothTime
  // 0.5, a target farther than 5 away is treated as 5 away; originalTo keeps the real one for the
  // overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  // One step of a critically damped spring, whose offset is (change + (velocity + omega * change)
  // * t) * e^(-omega * t). temp must be taken from the old velocity before the next line
  // overwrites it.
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    // The two comparisons agree when output has passed the target in the direction of travel:
    // going from 0 to 10, an output of 10.2 makes both true; going from 10 to 0, -0.1 makes both
    // false. Clearing velocity stops the next call from carrying on past.
    output = originalTo;
    velocity = 0.0f;
  }
  return output;
}

// ----- Vector2, Vector3 -----

float Vector2::Angle(Vector2 from, Vector2 to) {
  // The cross and dot products both carry the factor |from||to|, which cancels in atan2, so no
  // normalizing is needed. The absolute value makes the angle unsigned, 0 to 180: (1, 0) and (0,
  // 2) give cross 2, dot 0, hence 90.
  double cross = double(from.x) * to.y - double(from.y) * to.x;
  double dot = double(from.x) * to.x + double(from.y) * to.y;
  if (double(from.SqrMagnitude()) * to.SqrMagnitude() < 1e-30) return 0.0f;
  return static_cast<float>(std::atan2(std::fabs(cross), dot) * kRad2Deg);
}

// atan2 stays accurate near 0° and 180°, where an arccosine of the dot product would lose most of
// its digits. If either vector is practically zero the angle is reported as 0.
float Vector3::Angle(Vector3 from, Vector3 to) {
  D3 a = ToD(from), b = ToD(to);
  if (DotD(a, a) * DotD(b, b) < 1e-30) return 0.0f;
  return static_cast<float>(std::atan2(Length(CrossD(a, b)), DotD(a, b)) * kRad2Deg);
}

// Turns the direction at a constant rate while the length changes linearly. From (2, 0, 0) to (0,
// 4, 0) at t = 0.5 the length is 3 and the turn 45°, giving about (2.12, 2.12, 0). A t outside 0
// to 1 carries on along the same arc.
Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  D3 da = ToD(a), db = ToD(b);
  double la = Length(da), lb = Length(db);
  // A zero vector has no direction to turn, so blend the components instead.
  if (la < 1e-15 || lb < 1e-15) return LerpUnclamped(a, b, t);
  D3 ua = Scaled(da, 1.0 / la), ub = Scaled(db, 1.0 / lb);
  double length = la + (lb - la) * t;
  D3 axis = CrossD(ua, ub);
  double sinAngle = Length(axis);
  double angle = std::atan2(sinAngle, DotD(ua, ub));
  // Parallel vectors leave no usable cross product for an axis, and normalizing it below would
  // divide by almost nothing.
  if (sinAngle < 1e-9) {
    if (DotD(ua, ub) > 0.0) return LerpUnclamped(a, b, t);  // same direction
    // Opposite: turn through a perpendicular axis (up, or right when a is along up).
    axis = CrossD(CrossD(ua, D3{0, 1, 0}), ua);
    if (Length(axis) < 1e-6) axis = CrossD(CrossD(ua, D3{1, 0, 0}), ua);
    angle = kPi;
  }
  axis = Scaled(axis, 1.0 / Length(axis));
  // Rodrigues: the part of ua across the axis turns; ua is across the axis already.
  double turn = angle * t;
  // ua and across are perpendicular unit vectors spanning the plane of the turn, so the cosine and
  // sine mix below stays unit length before it is scaled by length.
  D3 across = CrossD(axis, ua);
  D3 dir{ua.x * std::cos(turn) + across.x * std::sin(turn),
         ua.y * std::cos(turn) + across.y * std::sin(turn),
         ua.z * std::cos(turn) + across.z * std::sin(turn)};
  return {static_cast<float>(dir.x * length), static_cast<float>(dir.y * length),
          static_cast<float>(dir.z * length)};
}

// The scalar spring applied to a vector as a whole, with the same time step and velocity rules as
// Mathf::SmoothDamp. Working on the whole vector keeps the speed limit independent of direction.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  Vector3 originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  float sq = change.SqrMagnitude();
  // Shortens the offset to maxChange without bending it, which clamping each component would do.
  // Entering the branch implies sq is above zero, so the division is defined.
  if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
  target = current - change;
  Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * exp;
  Vector3 output = target + (change + temp) * exp;
  // Never overshoot.
  if (Vector3::Dot(originalTo - current, output - originalTo) > 0.0f) {
    // A positive dot product means output lies beyond the plane through the target that faces the
    // starting point. Movement sideways to the approach doesn't trigger it.
    output = originalTo;
    velocity = Vector3::zero;
  }
  return output;
}

// ----- Quaternion -----

Quaternion Quaternion::Euler(float x, float y, float z) {
  // Qy * Qx * Qz with Qa = (axis sin(a/2), cos(a/2)).
  double sx, cx, sy, cy, sz, cz;
  // Quaternions hold half angles, so the exact cases of SinCosDeg apply to full angles that are
  // multiples of 180°. Euler(0, 180, 0) yields sy = 1, cy = 0 and exactly (0, 1, 0, 0). On a
  // vector the z turn acts first, then x, then y.
  SinCosDeg(double(x) * 0.5, sx, cx);
  SinCosDeg(double(y) * 0.5, sy, cy);
  SinCosDeg(double(z) * 0.5, sz, cz);
  return ToF(DQ{cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
                cy * cx * sz - sy * sx * cz, cy * cx * cz + sy * sx * sz});
}

Vector3 Quaternion::EulerAngles() const {
  DQ q = NormalizedD(ToD(*this));
  // Rotation matrix entries (row, column). For R = Ry(y) Rx(x) Rz(z):
  //   m12 = −sin x, m02 = sin y cos x, m22 = cos y cos x, m10 = cos x sin z, m11 = cos x cos z.
  double m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  double m02 = 2 * (q.x * q.z + q.w * q.y);
  double m10 = 2 * (q.x * q.y + q.w * q.z);
  double m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  double m12 = 2 * (q.y * q.z - q.w * q.x);
  double m20 = 2 * (q.x * q.z - q.w * q.y);
  double m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  // Both m10, m11 and m02, m22 have squares summing to cos²x; averaging the two pairs evens out
  // rounding. The root is never negative, so pitch comes out between -90° and 90° before wrapping.
  // Angles therefore needn't round-trip: Euler(100, 0, 0) reads back as about (80, 180, 180), the
  // same rotation.
  double cosX = std::sqrt(0.5 * (m10 * m10 + m11 * m11 + m02 * m02 + m22 * m22));
  double ax = std::atan2(-m12, cosX);
  double ay, az;
  // Near a pitch of ±90° all four entries used here shrink towards zero, and atan2 would return
  // angles made of rounding noise.
  if (cosX > 1e-6) {
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Pitch of ±90°: yaw and roll turn about the same axis; put it all in the yaw. With z = 0,
    // m00 = cos y and m20 = −sin y.
    az = 0.0;
    ay = std::atan2(-m20, m00);
  }
  return {Wrap360(ax * kRad2Deg), Wrap360(ay * kRad2Deg), Wrap360(az * kRad2Deg)};
}

// The axis may have any length except zero, which gives the identity. Dividing s by the length
// normalizes it in the same step: 180° about (0, 2, 0) has s = 0.5 and gives (0, 1, 0, 0).
Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
  D3 a = ToD(axis);
  double l = Length(a);
  if (!(l > 1e-15)) return identity;
  double s, c;
  SinCosDeg(double(angle) * 0.5, s, c);
  s /= l;
  return ToF(DQ{a.x * s, a.y * s, a.z * s, c});
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  DQ q = NormalizedD(ToD(*this));
  // q and -q are the same rotation. Choosing w >= 0 keeps the angle within 0 to 180, so 270° about
  // up is reported as 90° about down.
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  angle = static_cast<float>(2.0 * std::atan2(s, q.w) * kRad2Deg);
  // With no rotation any axis would do; a fixed unit one avoids dividing by zero.
  if (s < 1e-12) {
    axis = Vector3::right;
  } else {
    axis = {static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
  }
}

// Builds an orthonormal basis with z along forward and y as near to up as possible. A forward of
// almost no length gives the identity.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  D3 f = ToD(forward);
  double lf = Length(f);
  if (!(lf > 1e-5)) return identity;
  D3 zAxis = Scaled(f, 1.0 / lf);
  D3 u = ToD(up);
  double lu = Length(u);
  D3 xAxis{0, 0, 0};
  double lx = 0.0;
  if (lu > 1e-15) {
    xAxis = CrossD(Scaled(u, 1.0 / lu), zAxis);
    lx = Length(xAxis);
  }
  // lx is the sine of the angle between up and forward. If it is almost zero, or up is a zero
  // vector, up can't settle the roll, so the shortest turn from +z is used.
  if (!(lx > 1e-6)) return ToF(FromToD(D3{0, 0, 1}, zAxis));  // forward along up
  xAxis = Scaled(xAxis, 1.0 / lx);
  // Already unit length, being the cross product of two perpendicular unit vectors. The order z ×
  // x matters: swapping it would mirror the basis, and FromMatrix needs a pure rotation.
  D3 yAxis = CrossD(zAxis, xAxis);
  // Columns are the local axes in world space.
  return ToF(
      FromMatrix(xAxis.x, yAxis.x, zAxis.x, xAxis.y, yAxis.y, zAxis.y, xAxis.z, yAxis.z, zAxis.z));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  return ToF(FromToD(ToD(from), ToD(to)));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  DQ qa = NormalizedD(ToD(a)), qb = NormalizedD(ToD(b));
  // The absolute value makes q and -q count as equal, keeping the result within 0 to 180. The
  // clamp is needed because rounding can lift the dot product just above 1, where acos returns
  // NaN.
  double d = std::min(std::fabs(DotD(qa, qb)), 1.0);
  return static_cast<float>(2.0 * std::acos(d) * kRad2Deg);
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  DQ qa = ToD(a), qb = ToD(b);
  // Negating one side leaves its rotation unchanged but makes the blend take the shorter way
  // round. The inputs aren't normalized here, only the result, so unequal lengths would shift the
  // weighting.
  if (DotD(qa, qb) < 0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
  return ToF(NormalizedD(DQ{qa.x + (qb.x - qa.x) * t, qa.y + (qb.y - qa.y) * t,
                            qa.z + (qb.z - qa.z) * t, qa.w + (qb.w - qa.w) * t}));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  DQ qa = NormalizedD(ToD(a)), qb = NormalizedD(ToD(b));
  double d = DotD(qa, qb);
  // After this flip theta is at most 90°, so the sine divided by below is small only when the two
  // nearly coincide, which the threshold handles.
  if (d < 0) {
    qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    d = -d;
  }
  double wa, wb;
  if (d > 0.9999995) {
    // Nearly the same: linear interpolation is as good and avoids dividing by ~0.
    wa = 1.0 - t;
    wb = t;
  } else {
    double theta = std::acos(d);
    double s = std::sin(theta);
    // These weights move along the arc at constant angular speed. For theta = 60° and t = 0.5 both
    // are sin 30° / sin 60°, about 0.577.
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return ToF(NormalizedD(DQ{qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb,
                            qa.w * wa + qb.w * wb}));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Returns the target itself once it is within reach, so repeated steps end exactly on it. The
  // zero test also guards the division below. With 90° to go and a limit of 30°, t is 1/3.
  if (angle == 0.0f || maxDegrees >= angle) return to;
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Quaternion::Normalize(Quaternion q) {
  return ToF(NormalizedD(ToD(q)));
}

// ----- Matrix4x4 -----

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  return TRS(Vector3::zero, q, Vector3::one);
}

// Composes translation * rotation * scale, so a point is scaled first, then rotated, then moved. r
// is normalized first, so a non-unit quaternion doesn't add scale.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  DQ q = NormalizedD(ToD(r));
  double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 m;
  auto set = [&](int row, int column, double v) {
    // Scaling a whole column by one factor is what puts the scale before the rotation; scaling
    // rows would apply it after. The bottom row isn't written here and keeps what the default
    // constructor gives it.
    m(row, column) = static_cast<float>(v * (column == 0 ? s.x : column == 1 ? s.y : s.z));
  };
  set(0, 0, 1 - 2 * (yy + zz));
  set(0, 1, 2 * (xy - wz));
  set(0, 2, 2 * (xz + wy));
  set(1, 0, 2 * (xy + wz));
  set(1, 1, 1 - 2 * (xx + zz));
  set(1, 2, 2 * (yz - wx));
  set(2, 0, 2 * (xz - wy));
  set(2, 1, 2 * (yz + wx));
  set(2, 2, 1 - 2 * (xx + yy));
  m(0, 3) = t.x;
  m(1, 3) = t.y;
  m(2, 3) = t.z;
  return m;
}

// Storage is column by column, so a[13] is row 1, column 3. Each s is a 2×2 determinant from the
// top two rows, each c one from the bottom two, and the sum pairs those using complementary
// columns.
float Matrix4x4::Determinant() const {
  const float* a = m;
  double s0 = double(a[0]) * a[5] - double(a[4]) * a[1];
  double s1 = double(a[0]) * a[9] - double(a[8]) * a[1];
  double s2 = double(a[0]) * a[13] - double(a[12]) * a[1];
  double s3 = double(a[4]) * a[9] - double(a[8]) * a[5];
  double s4 = double(a[4]) * a[13] - double(a[12]) * a[5];
  double s5 = double(a[8]) * a[13] - double(a[12]) * a[9];
  double c5 = double(a[10]) * a[15] - double(a[14]) * a[11];
  double c4 = double(a[6]) * a[15] - double(a[14]) * a[7];
  double c3 = double(a[6]) * a[11] - double(a[10]) * a[7];
  double c2 = double(a[2]) * a[15] - double(a[14]) * a[3];
  double c1 = double(a[2]) * a[11] - double(a[10]) * a[3];
  double c0 = double(a[2]) * a[7] - double(a[6]) * a[3];
  return static_cast<float>(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Cofactors by 2×2 sub-determinants of the column pairs (0,1) and (2,3), in double.
  double a[16];
  for (int i = 0; i < 16; ++i)
    a[i] = m[i];
  auto e = [&](int row, int column) { return a[column * 4 + row]; };
  double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
  double s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
  double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
  double s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
  double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
  double s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
  double c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
  double c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
  double c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
  double c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
  double c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
  double c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
  double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Only an exactly zero or non-finite determinant counts as singular, and the zero matrix is the
  // signal for it. A nearly singular matrix is still inverted and can give very large entries.
  if (det == 0.0 || !std::isfinite(det)) return zero;
  double inv = 1.0 / det;
  double r[4][4];  // r[row][column]
  // Each entry is a cofactor, already transposed, over the determinant. For a diagonal of (2, 2,
  // 2, 1), det is 8 and c5 is 2, so this entry is 2 * 2 / 8 = 0.5.
  r[0][0] = (e(1, 1) * c5 - e(1, 2) * c4 + e(1, 3) * c3) * inv;
  r[0][1] = (-e(0, 1) * c5 + e(0, 2) * c4 - e(0, 3) * c3) * inv;
  r[0][2] = (e(3, 1) * s5 - e(3, 2) * s4 + e(3, 3) * s3) * inv;
  r[0][3] = (-e(2, 1) * s5 + e(2, 2) * s4 - e(2, 3) * s3) * inv;
  r[1][0] = (-e(1, 0) * c5 + e(1, 2) * c2 - e(1, 3) * c1) * inv;
  r[1][1] = (e(0, 0) * c5 - e(0, 2) * c2 + e(0, 3) * c1) * inv;
  r[1][2] = (-e(3, 0) * s5 + e(3, 2) * s2 - e(3, 3) * s1) * inv;
  r[1][3] = (e(2, 0) * s5 - e(2, 2) * s2 + e(2, 3) * s1) * inv;
  r[2][0] = (e(1, 0) * c4 - e(1, 1) * c2 + e(1, 3) * c0) * inv;
  r[2][1] = (-e(0, 0) * c4 + e(0, 1) * c2 - e(0, 3) * c0) * inv;
  r[2][2] = (e(3, 0) * s4 - e(3, 1) * s2 + e(3, 3) * s0) * inv;
  r[2][3] = (-e(2, 0) * s4 + e(2, 1) * s2 - e(2, 3) * s0) * inv;
  r[3][0] = (-e(1, 0) * c3 + e(1, 1) * c1 - e(1, 2) * c0) * inv;
  r[3][1] = (e(0, 0) * c3 - e(0, 1) * c1 + e(0, 2) * c0) * inv;
  r[3][2] = (-e(3, 0) * s3 + e(3, 1) * s1 - e(3, 2) * s0) * inv;
  r[3][3] = (e(2, 0) * s3 - e(2, 1) * s1 + e(2, 2) * s0) * inv;
  Matrix4x4 out;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      out(row, column) = static_cast<float>(r[row][column]);
  return out;
}

// Column lengths are the scale factors TRS multiplied in. Lengths carry no sign, so a scale of -2
// reads back as 2.
Vector3 Matrix4x4::LossyScale() const {
  return {GetColumn(0).XYZ().Magnitude(), GetColumn(1).XYZ().Magnitude(),
          GetColumn(2).XYZ().Magnitude()};
}

Quaternion Matrix4x4::Rotation() const {
  D3 c[3];
  for (int i = 0; i < 3; ++i) {
    c[i] = ToD(GetColumn(i).XYZ());
    double l = Length(c[i]);
    if (!(l > 1e-15)) return Quaternion::identity;
    // Dividing out the length removes the scale, because FromMatrix expects unit columns. A column
    // of no length leaves its axis unknown, hence the identity above.
    c[i] = Scaled(c[i], 1.0 / l);
  }
  return ToF(FromMatrix(c[0].x, c[1].x, c[2].x, c[0].y, c[1].y, c[2].y, c[0].z, c[1].z, c[2].z));
}

// Looks along +z, with fovDegrees as the full vertical angle. Row 3 copies z into w, and after the
// divide depth runs from -1 at near to 1 at far: with near 1 and far 3, z = 1 gives (2 - 3) / 1 =
// -1 and z = 3 gives (6 - 3) / 3 = 1. aspect must be nonzero and near must differ from far.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float near, float far) {
  double f = 1.0 / std::tan(double(fovDegrees) * kDeg2Rad * 0.5);
  double n = near, fa = far;
  Matrix4x4 r = zero;
  r(0, 0) = static_cast<float>(f / aspect);
  r(1, 1) = static_cast<float>(f);
  r(2, 2) = static_cast<float>((fa + n) / (fa - n));
  r(2, 3) = static_cast<float>(-2.0 * fa * n / (fa - n));
  r(3, 2) = 1.0f;
  return r;
}

// Maps the box linearly onto -1 to 1 on each axis. For left 0 and right 10 the factor is 0.2 and
// the offset -1, so 0 goes to -1 and 10 to 1. Opposite sides must differ, or the divisions fail.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float near,
                           float far) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (far - near);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(far + near) / (far - near);
  return r;
}

// The inverse of the camera's placement, written directly: the inverse of a rotation is its
// transpose, so the camera axes become rows, and each offset is minus the eye's position along
// that axis. With the eye at (0, 0, -10) looking at the origin, the z offset is 10, which puts the
// target at depth +10, as Perspective expects. If eye equals target, the axes stay unrotated.
Matrix4x4 Matrix4x4::LookAtView(Vector3 eye, Vector3 target, Vector3 up) {
  Quaternion q = Quaternion::LookRotation(target - eye, up);
  Vector3 x = q * Vector3::right, y = q * Vector3::up, z = q * Vector3::forward;
  Matrix4x4 r;
  r.SetRow(0, {x, -Vector3::Dot(x, eye)});
  r.SetRow(1, {y, -Vector3::Dot(y, eye)});
  r.SetRow(2, {z, -Vector3::Dot(z, eye)});
  r.SetRow(3, {0, 0, 0, 1});
  return r;
}

}  // namespace Stompvale
