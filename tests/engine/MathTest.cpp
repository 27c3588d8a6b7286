/*
 * Checks the rotation, vector and scalar helpers against values worked out by hand, and against
 * properties such as range, direction and convergence where no single value is natural. Rotations
 * are compared as rotations and not number by number, since one rotation has several quaternions
 * and several sets of Euler angles. Much of the rest covers the edges: zero vectors, empty ranges,
 * half turns and zero time steps.
 */
#include "engine/Math.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// Same rotation whatever the sign of the quaternion.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
  // For unit quaternions the dot product is the cosine of half the angle between the rotations,
  // and q and -q give opposite signs. The tolerance of 1e-4 corresponds to about 1.6 degrees.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f);
}

}  // namespace

TEST(MathRotation, AxesFollowLeftHandedYUpZForward) {
  // These three fix the signs: a positive yaw turns right, a positive pitch looks down, and a
  // positive roll lifts the right side.
  ExpectNear(Rotate(AngleAxis(90, Vec3::Up), Vec3::Forward), Vec3::Right);
  ExpectNear(Rotate(AngleAxis(90, Vec3::Right), Vec3::Forward), Vec3::Down);
  ExpectNear(Rotate(AngleAxis(90, Vec3::Forward), Vec3::Right), Vec3::Up);
}

TEST(MathRotation, EulerAppliesZThenXThenY) {
  const Quaternion q = Euler(30, 40, 50);
  // In a quaternion product the rightmost factor acts first, so this reads as 50 about Forward,
  // then 30 about Right, then 40 about Up.
  ExpectSameRotation(q, AngleAxis(40, Vec3::Up) * AngleAxis(30, Vec3::Right) * AngleAxis(50, Vec3::Forward));
  // Roll first, then pitch, then yaw: the order is visible on a vector.
  const Vector3 v{0.3f, -0.2f, 0.9f};
  const Vector3 stepwise = Rotate(AngleAxis(40, Vec3::Up),
                                  Rotate(AngleAxis(30, Vec3::Right), Rotate(AngleAxis(50, Vec3::Forward), v)));
  ExpectNear(Rotate(q, v), stepwise);
}

TEST(MathRotation, EulerAnglesRoundTripIntoZeroTo360) {
  // Negative input must come back wrapped, and different triples can mean the same turn, so the
  // loop checks the range of each angle but compares only the rotations.
  const Vector3 cases[] = {{0, 0, 0}, {30, 40, 50}, {-10, 200, 350}, {80, -90, 10}, {0, 270, 0}};
  for (const Vector3& c : cases) {
    const Vector3 back = EulerAngles(Euler(c));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    ExpectSameRotation(Euler(back), Euler(c));
  }
  // Looking straight down keeps the yaw.
  const Vector3 down = EulerAngles(Euler(90, 30, 0));
  EXPECT_NEAR(down.x, 90, 1e-2f);
  // At a pitch of 90 degrees yaw and roll turn about the same line, so their split is not unique
  // and only the combined rotation can be compared.
  ExpectSameRotation(Euler(down), Euler(90, 30, 0));
}

TEST(MathRotation, LookRotationPointsForwardAndKeepsUp) {
  const Vector3 dir = Normalized({1, 2, -3});
  const Quaternion q = LookRotation(dir);
  ExpectNear(Rotate(q, Vec3::Forward), dir);
  EXPECT_NEAR(Dot(Rotate(q, Vec3::Right), Vec3::Up), 0.0f, 1e-4f);  // no roll
  EXPECT_GT(Dot(Rotate(q, Vec3::Up), Vec3::Up), 0.0f);
  ExpectSameRotation(LookRotation(Vec3::Right), Euler(0, 90, 0));
  ExpectNear(Rotate(LookRotation(Vec3::Up), Vec3::Forward), Vec3::Up);  // up parallel to forward
  // A zero direction has nothing to look at and yields no rotation instead of NaN.
  ExpectSameRotation(LookRotation(Vec3::Zero), Identity());
}

TEST(MathRotation, FromToSlerpAndRotateTowards) {
  ExpectNear(Rotate(FromToRotation(Vec3::Forward, {3, 0, 0}), Vec3::Forward), Vec3::Right);
  // Opposite vectors have a zero cross product and no single axis between them, so the test asks
  // only where Forward ends up.
  ExpectNear(Rotate(FromToRotation(Vec3::Forward, Vec3::Back), Vec3::Forward), Vec3::Back);
  const Quaternion a = Identity(), b = Euler(0, 90, 0);
  ExpectSameRotation(Slerp(a, b, 0.5f), Euler(0, 45, 0));
  ExpectSameRotation(Slerp(a, b, 7.0f), b);  // t clamped
  EXPECT_NEAR(Angle(a, RotateTowards(a, b, 10)), 10.0f, 1e-2f);
  ExpectSameRotation(RotateTowards(a, b, 500), b);
  // The short way round, whatever the quaternion's sign.
  ExpectSameRotation(Slerp(a, -b, 0.5f), Euler(0, 45, 0));
}

TEST(MathVector, AnglesMovesAndProjections) {
  // The sign follows AngleAxis: a positive turn about Up takes Forward to Right.
  EXPECT_NEAR(SignedAngle(Vec3::Forward, Vec3::Right, Vec3::Up), 90.0f, 1e-3f);
  EXPECT_NEAR(SignedAngle(Vec3::Forward, Vec3::Left, Vec3::Up), -90.0f, 1e-3f);
  EXPECT_EQ(Angle(Vec3::Zero, Vec3::Up), 0.0f);
  ExpectNear(MoveTowards(Vec3::Zero, {10, 0, 0}, 3), {3, 0, 0});
  ExpectNear(MoveTowards(Vec3::Zero, {1, 0, 0}, 3), {1, 0, 0});
  // The plane normal need not have unit length: {0, 2, 0} still removes exactly the y part.
  ExpectNear(ProjectOnPlane({1, 5, 2}, {0, 2, 0}), {1, 0, 2});
  ExpectNear(ClampMagnitude({0, 0, 10}, 2), {0, 0, 2});
  // Too short to have a usable direction, so the result is zero and not a unit vector.
  ExpectNear(Normalized({1e-7f, 0, 0}), Vec3::Zero);
}

TEST(MathScalar, DeltaLerpAndMoveAngles) {
  struct Case {
    // The difference is wrapped into the range above -180 up to and including 180. From 350 to 10
    // is -340 + 360 = 20, from 0 to 190 is 190 - 360 = -170, and a half turn either way gives
    // +180.
    float current, target, delta;
  } const cases[] = {{10, 30, 20}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180},
                     {0, 540, 180}, {720, 90, 90}, {0, 190, -170}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-3f) << c.current << " -> " << c.target;
  }
  // The result is not wrapped: 350 plus half of 20 is 360, not 0. A step that covers the whole
  // way, as in the last of these three, returns the target itself, 10 and not 370.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-3f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-3f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f, 1e-3f);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 4), 4.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, -10, 40), -10.0f);
  // With length 2 the wave repeats every 4, so 3.5 is on its way back: 4 - 3.5 = 0.5.
  EXPECT_NEAR(Mathf::PingPong(3.5f, 2), 0.5f, 1e-5f);
  EXPECT_NEAR(Mathf::Repeat(-1, 3), 2.0f, 1e-5f);
  // An empty range would divide by zero; the answer is 0 instead.
  EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
}

TEST(MathScalar, SmoothDampConvergesWithoutOvershoot) {
  float v = 0, vel = 0;
  float previous = v;
  for (int i = 0; i < 300; ++i) {
    // vel carries the motion from one call to the next, so the same variable must be passed each
    // time. 300 steps of 0.02 s are 6 s, twenty times the smoothing time.
    v = Mathf::SmoothDamp(v, 10, vel, 0.3f, 0.02f);
    EXPECT_LE(v, 10.0f);
    EXPECT_GE(v, previous);
    previous = v;
  }
  EXPECT_NEAR(v, 10.0f, 1e-3f);
  // A zero step changes nothing and leaves the velocity finite.
  float still = 4, stillVel = 0;
  EXPECT_EQ(Mathf::SmoothDamp(still, 4, stillVel, 0.1f, 0.0f), 4.0f);
  EXPECT_TRUE(std::isfinite(stillVel));
  // Speed limit: never faster than maxSpeed.
  float limited = 0, limitedVel = 0;
  for (int i = 0; i < 10; ++i) limited = Mathf::SmoothDamp(limited, 100, limitedVel, 0.1f, 0.1f, 2.0f);
  // 10 steps of 0.1 s at a speed of at most 2 cover no more than 2.
  EXPECT_LE(limited, 2.0f + 1e-3f);

  float angle = 350, angleVel = 0;
  for (int i = 0; i < 500; ++i) angle = Mathf::SmoothDampAngle(angle, 20, angleVel, 0.2f, 0.02f);
  EXPECT_NEAR(Mathf::DeltaAngle(angle, 20), 0.0f, 1e-2f);
  EXPECT_GT(angle, 300.0f);  // went up through 360, not down through 180

  Vector3 p{0, 0, 0}, pv{0, 0, 0};
  for (int i = 0; i < 300; ++i) p = SmoothDamp(p, {1, 2, 3}, pv, 0.25f, 0.02f);
  ExpectNear(p, {1, 2, 3}, 1e-3f);
}

// Ties go to the even neighbour, so 0.5 and 2.5 round down while 1.5 and 3.5 round up. The usual
// half-away-from-zero rounding would fail on 0.5 and 2.5.
TEST(MathScalar, RoundsHalfToEven) {
  struct Case {
    float in, out;
  } const cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2},
                     {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {7, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
  }
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(0.2f), 1);
  // In C++, converting a float that is out of range to int is undefined, so the value has to be
  // limited before the cast.
  EXPECT_EQ(Mathf::RoundToInt(1e20f), 2147483647);  // saturates instead of overflowing
}

TEST(MathScalar, PerlinNoiseStaysInUnitRangeAndIsSmooth) {
  float lo = 1, hi = 0;
  for (int i = 0; i < 200; ++i) {
    for (int j = 0; j < 200; ++j) {
      // x runs from -17 to about 17.4, so negative coordinates are sampled as well.
      const float x = i * 0.173f - 17, y = j * 0.131f + 3;
      const float n = Mathf::PerlinNoise(x, y);
      lo = std::min(lo, n);
      hi = std::max(hi, n);
      EXPECT_NEAR(n, Mathf::PerlinNoise(x + 1e-3f, y), 0.01f);
    }
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_LT(lo, 0.3f);  // actually varies
  EXPECT_GT(hi, 0.7f);
  EXPECT_EQ(Mathf::PerlinNoise(3, 4), 0.5f);  // lattice points sit at the middle
  EXPECT_EQ(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(1.3f, 2.7f));
}
