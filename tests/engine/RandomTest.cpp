/*
 * Checks the ranges and the repeatability of the engine's random numbers. The generator is one
 * shared static state, so each test seeds it first and its results do not depend on which tests
 * ran before.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

using namespace engine;

TEST(Random, SameSeedSameSequence) {
  Random::InitState(1234);
  std::vector<float> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0.0f, 100.0f));
  Random::InitState(1234);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0.0f, 100.0f), first[static_cast<std::size_t>(i)]);
  // A neighbouring seed must already differ in its first draw.
  Random::InitState(1235);
  EXPECT_NE(Random::Range(0.0f, 100.0f), first[0]);
}

TEST(Random, IntegerRangeExcludesTheUpperBound) {
  Random::InitState(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(0, 5);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
    seen.insert(v);
  }
  // Five values over 2000 draws: each of 0 to 4 has to turn up, so a range that never reaches 4
  // fails.
  EXPECT_EQ(seen.size(), 5u);
  // An empty range gives its bound.
  EXPECT_EQ(Random::Range(7, 7), 7);
  for (int i = 0; i < 200; ++i) {
    const int reversed = Random::Range(5, 2);  // (2, 5]
    ASSERT_GT(reversed, 2);
    ASSERT_LE(reversed, 5);
    // The width of this range is 4,294,967,295, more than an int can hold, so a plain int
    // subtraction would overflow.
    const int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    ASSERT_LT(wide, std::numeric_limits<int>::max());
  }
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random::InitState(9);
  bool sawLow = false, sawHigh = false;
  // 23 random bits: both ends turn up within a few million draws, and never anything outside.
  for (int i = 0; i < 40'000'000 && !(sawLow && sawHigh); ++i) {
    // 2^23 is 8,388,608, so 40 million even draws would hit each end nearly five times on average;
    // the fixed seed makes the outcome repeatable.
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sawLow |= v == 0.0f;
    sawHigh |= v == 1.0f;
  }
  EXPECT_TRUE(sawLow);
  EXPECT_TRUE(sawHigh);
  for (int i = 0; i < 1000; ++i) {
    const float v = Random::Range(-2.5f, 7.5f);
    ASSERT_GE(v, -2.5f);
    ASSERT_LE(v, 7.5f);
  }
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, PointsInAndOnUnitShapes) {
  Random::InitState(5);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_LE(SqrMagnitude(Random::insideUnitSphere()), 1.0f);
    // Scaling a vector to length 1 leaves rounding error, hence the tolerance here and none for
    // the points inside.
    EXPECT_NEAR(Magnitude(Random::onUnitSphere()), 1.0f, 1e-5f);
    const Vector2 c = Random::insideUnitCircle();
    EXPECT_LE(c.x * c.x + c.y * c.y, 1.0f);
  }
}
