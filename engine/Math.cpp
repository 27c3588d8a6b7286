/*
 * Computes rotations, vector steps, blends, easing and noise as free functions; apart from a fixed
 * noise table, nothing is kept between calls, and the smoothing functions hand their velocity back
 * to the caller. Angles come in and go out in degrees and are turned into radians inside. Many
 * functions test first for input without a direction, such as a zero axis, and fall back to the
 * identity, a zero vector or the unchanged input instead of dividing by zero. The scalar angle
 * functions build on Repeat and DeltaAngle to go the shorter way round.
 */
#include "engine/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace engine {

namespace {

// Length at or below which Normalized gives zero; functions with a finer limit divide by the
// length themselves.
constexpr float kTiny = 1e-5f;

// Float to int without the undefined behaviour of an out-of-range cast.
int SaturatingToInt(float v) {
  // NaN fails both range tests below, so it has to be caught before the cast.
  if (std::isnan(v)) return 0;
  // As a float this literal rounds up to 2147483648, so every value that gets past it fits an int.
  if (v >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

Quaternion NormalizedOrIdentity(const Quaternion& q) {
  const float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  // The isfinite test also catches NaN, which the length comparison lets through.
  if (len < 1e-12f || !std::isfinite(len)) return Identity();
  return Quaternion(q.w / len, q.x / len, q.y / len, q.z / len);
}

// Any unit vector perpendicular to v (v need not be normalised).
Vector3 AnyPerpendicular(const Vector3& v) {
  const Vector3 other = std::abs(v.x) < 0.9f ? Vec3::Right : Vec3::Up;
  return Normalized(Cross(v, other));
}

// fmod keeps the sign of d, so -30 becomes 330. A tiny negative such as -1e-6 rounds to exactly
// 360 when 360 is added, and the last test turns that into 0.
float WrapDegrees360(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

}  // namespace

Color Color::FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// ---- Rotations ----

Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

// The axis may have any length above the limit. A quaternion holds the half angle: 90 degrees
// about Up gives w = 0.707 and y = 0.707.
Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const float len = Magnitude(axis);
  if (len < 1e-12f) return Identity();
  const Vector3 n = axis / len;
  const float half = degrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return Quaternion(std::cos(half), n.x * s, n.y * s, n.z * s);
}

// The rightmost factor acts first, so this order must match the matrix that EulerAngles takes
// apart.
Quaternion Euler(float x, float y, float z) {
  return AngleAxis(y, Vec3::Up) * AngleAxis(x, Vec3::Right) * AngleAxis(z, Vec3::Forward);
}

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 EulerAngles(const Quaternion& qIn) {
  const Quaternion q = NormalizedOrIdentity(qIn);
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  // Elements of R = Ry * Rx * Rz (row, column).
  const float m02 = 2 * (x * z + w * y);
  const float m12 = 2 * (y * z - w * x);
  const float m22 = 1 - 2 * (x * x + y * y);
  const float m10 = 2 * (x * y + w * z);
  const float m11 = 1 - 2 * (x * x + z * z);
  const float m00 = 1 - 2 * (y * y + z * z);
  const float m20 = 2 * (x * z - w * y);

  // m12 is -sin(x) in this matrix. Rounding can push it just past 1, where asin would return NaN.
  const float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex, ey, ez;
  // Within about 0.06 degrees of vertical, cos(x) is nearly 0 and both atan2 calls would work on
  // rounding noise.
  if (std::abs(sx) < 0.9999995f) {
    ex = std::asin(sx);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: yaw and roll share one axis, so roll is folded into yaw.
    ex = sx > 0 ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {WrapDegrees360(ex * Mathf::Rad2Deg), WrapDegrees360(ey * Mathf::Rad2Deg),
          WrapDegrees360(ez * Mathf::Rad2Deg)};
}

// Up only has to lean away from forward, not be perpendicular: it gives the right axis, and the
// true up is then rebuilt from forward and right. With up = Y and forward = Z, right comes out as
// X.
Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  if (SqrMagnitude(forward) < 1e-12f) return Identity();
  const Vector3 f = Normalized(forward);
  Vector3 r = Cross(up, f);
  if (SqrMagnitude(r) < 1e-12f) {
    // Up parallel to forward: the roll is free; take the shortest turn from the forward axis.
    return FromToRotation(Vec3::Forward, f);
  }
  r = Normalized(r);
  const Vector3 u = Cross(f, r);
  const glm::mat3 basis(r, u, f);  // columns: right, up, forward
  return NormalizedOrIdentity(glm::quat_cast(basis));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const float lf = Magnitude(from), lt = Magnitude(to);
  if (lf < 1e-12f || lt < 1e-12f) return Identity();
  const Vector3 a = from / lf, b = to / lt;
  const float d = Mathf::Clamp(Dot(a, b), -1.0f, 1.0f);
  if (d > 1.0f - 1e-7f) return Identity();
  // Opposite vectors have a zero cross product and so no axis of their own; a half turn about any
  // perpendicular does the job.
  if (d < -1.0f + 1e-7f) return AngleAxis(180.0f, AnyPerpendicular(a));
  const Vector3 c = Cross(a, b);
  // Scaling (1 + cos, cross) to unit length yields the half-angle quaternion without trigonometry.
  // At 90 degrees it is (1, axis) / 1.414, so w = 0.707 = cos 45.
  return NormalizedOrIdentity(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return NormalizedOrIdentity(glm::slerp(a, b, Mathf::Clamp01(t)));
}

// Blends the components in a straight line and rescales, so the turning speed is not quite even,
// unlike Slerp.
Quaternion Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
  t = Mathf::Clamp01(t);
  Quaternion b = bIn;
  // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
  if (glm::dot(a, b) < 0) b = -b;
  return NormalizedOrIdentity(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                         a.z + (b.z - a.z) * t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  // Angle reports 0 below roughly 0.16 degrees, so the last sliver snaps to the target and the
  // division below is avoided.
  if (angle == 0.0f) return to;
  const float t = std::min(1.0f, maxDegrees / angle);
  // A zero or negative step leaves the rotation where it is.
  if (t <= 0) return from;
  return NormalizedOrIdentity(glm::slerp(from, to, t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value treats q and -q as one rotation, so the result stays within 0 to 180
  // degrees.
  const float d = std::min(std::abs(glm::dot(NormalizedOrIdentity(a), NormalizedOrIdentity(b))), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

// The product expects a unit quaternion; any other length distorts the result.
Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

// ---- Vectors ----

float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
float Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }
float SqrMagnitude(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

Vector3 Normalized(const Vector3& v) {
  const float m = Magnitude(v);
  return m > kTiny ? v / m : Vec3::Zero;
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Angle(const Vector3& from, const Vector3& to) {
  const float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can carry the cosine slightly past 1, where acos would return NaN.
  return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// Positive when the cross product points along axis: from Forward to Right about Up is +90. If it
// is perpendicular to axis, the sign is positive.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 to = target - current;
  const float sq = SqrMagnitude(to);
  // Compares squares to save a root, and returns target itself so that arrival is exact. A
  // negative maxDelta moves away from the target.
  if (sq == 0.0f || (maxDelta >= 0 && sq <= maxDelta * maxDelta)) return target;
  return current + to / std::sqrt(sq) * maxDelta;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
  const float sq = SqrMagnitude(normal);
  if (sq < 1e-12f) return v;
  // Dividing by the squared length means the normal need not be a unit vector.
  return v - normal * (Dot(v, normal) / sq);
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  const float sq = SqrMagnitude(v);
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }

// Follows the target like a critically damped spring. The caller keeps velocity between calls and
// passes the same variable each time. From 0 towards 10 at rest, with smoothTime 1 and deltaTime
// 0.1, one step gives about 0.17 and a velocity of about 3.28.
Vector3 SmoothDamp(const Vector3& current, const Vector3& targetIn, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
  // Written this way so that NaN is turned away too; velocity is left untouched.
  if (!(deltaTime > 0)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - targetIn;
  // Speed is limited by shortening the distance the spring sees. With the default maxSpeed the
  // squared limit overflows to infinity, so nothing is shortened.
  const float maxChange = maxSpeed * smoothTime;
  const float sq = SqrMagnitude(change);
  if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
  const Vector3 target = current - change;
  const Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;
  // Never overshoot the real target.
  if (Dot(targetIn - current, output - targetIn) > 0) {
    output = targetIn;
    velocity = Vec3::Zero;
  }
  return output;
}

// ---- Scalars ----

namespace Mathf {

// NaN fails both comparisons and comes back unchanged.
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Also works on a falling range: from 10 to 0, the value 2.5 gives 0.75. An empty range gives 0.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

float Repeat(float t, float length) {
  if (length == 0) return 0;
  // floor, unlike fmod, keeps negatives in range: -30 over 360 gives 330. The clamp removes
  // rounding spill at either end.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Rises for one length and falls for the next: with length 3, t = 4 gives 3 - |4 - 3| = 2.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::abs(t - length);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 repeats to 20; from 10 to 350 it is 340, which becomes -20
  // below.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Within reach it returns target as given; otherwise the result continues from current, so 350
  // towards 10 by 5 is 355.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The curve is flat at both ends: t = 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

// The one-dimensional form of the vector version, with the same spring and the same rule that the
// caller keeps velocity.
float SmoothDamp(float current, float targetIn, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  if (!(deltaTime > 0)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - targetIn, -maxChange, maxChange);
  const float target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the real target.
  if ((targetIn - current > 0.0f) == (output > targetIn)) {
    output = targetIn;
    velocity = 0.0f;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
  // Aims at the nearest equivalent of target, so the spring never takes the long way round; the
  // result may leave 0 to 360.
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

namespace {

// Ken Perlin's improved noise, reduced to two dimensions. The permutation is a fixed shuffle so
// every run and every platform sees the same field (mt19937's output sequence is standardised).
struct PerlinTable {
  std::array<std::uint8_t, 512> p{};
  PerlinTable() {
    std::array<std::uint8_t, 256> perm{};
    for (int i = 0; i < 256; ++i) perm[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::mt19937 gen(0x5eed1234u);
    for (int i = 255; i > 0; --i) {
      // Uses a plain modulo because the standard distributions may give different numbers on
      // different libraries.
      const auto j = static_cast<std::size_t>(gen() % static_cast<std::uint32_t>(i + 1));
      std::swap(perm[static_cast<std::size_t>(i)], perm[j]);
    }
    // The second copy lets PerlinNoise index up to 511 without wrapping again.
    for (std::size_t i = 0; i < 512; ++i) p[i] = perm[i & 255];
  }
};

const PerlinTable& Table() {
  static const PerlinTable table;
  return table;
}

// First and second derivatives are 0 at 0 and 1, so neighbouring cells join without a visible
// crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The low three bits choose one of eight directions, four diagonal and four along the axes; the
// result is its dot product with the offset.
float Grad(std::uint8_t hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

}  // namespace

// Blends the gradients of the four surrounding lattice corners. At whole-number coordinates the
// offsets and weights are 0, so the result is exactly 0.5 there; sample at fractional steps. The
// field repeats every 256 units.
float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const auto& p = Table().p;
  const float fx = std::floor(x), fy = std::floor(y);
  // Wrap the lattice into the table; the modulo on a double keeps huge inputs defined.
  const auto xi = static_cast<std::size_t>(std::fmod(static_cast<double>(fx), 256.0) + 256.0) & 255;
  // Adding 256 keeps negatives valid: -1 becomes 255, while 3 becomes 259 and the mask brings it
  // back to 3.
  const auto yi = static_cast<std::size_t>(std::fmod(static_cast<double>(fy), 256.0) + 256.0) & 255;
  const float dx = x - fx, dy = y - fy;
  const float u = Fade(dx), v = Fade(dy);
  const std::uint8_t aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
  const std::uint8_t ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
  const float x1 = LerpUnclamped(Grad(aa, dx, dy), Grad(ba, dx - 1, dy), u);
  const float x2 = LerpUnclamped(Grad(ab, dx, dy - 1), Grad(bb, dx - 1, dy - 1), u);
  const float n = LerpUnclamped(x1, x2, v);  // about [-1, 1]
  return Clamp01((n + 1.0f) * 0.5f);
}

float Round(float v) {
  if (!std::isfinite(v)) return v;
  const float r = std::round(v);  // half away from zero
  // Only exact halves come here: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
  if (std::abs(v - std::trunc(v)) == 0.5f) return 2.0f * std::round(v * 0.5f);
  return r;
}

int RoundToInt(float v) { return SaturatingToInt(Round(v)); }
int FloorToInt(float v) { return SaturatingToInt(std::floor(v)); }
int CeilToInt(float v) { return SaturatingToInt(std::ceil(v)); }

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

bool Approximately(float a, float b) {
  // The tolerance grows with the larger value, about 0.001 at 1000. The small floor lets 0 match 0
  // under the strict comparison.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8.0f);
}

}  // namespace Mathf

}  // namespace engine
