/*
 * Checks TimeSpan text output, parsing, component access and arithmetic at the limits. Tables pair
 * a span with its text: the first goes both ways, the second covers looser input and text that
 * must yield nullopt. Sums and conversions beyond the range clamp to the nearest limit instead of
 * wrapping.
 */
#include "engine/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

TEST(TimeSpan, WritesTheInvariantConstantForm) {
  // One argument counts ticks of 100 ns, three are hours, minutes and seconds, and four put days
  // first. A fraction is written with seven digits, and left out when it is zero.
  struct Case {
    TimeSpan span;
    const char* text;
  } const cases[] = {
      {TimeSpan(), "00:00:00"},
      {TimeSpan(1, 3, 0, 0), "1.03:00:00"},
      {TimeSpan(0, 0, -5), "-00:00:05"},
      {TimeSpan::FromSeconds(1.5), "00:00:01.5000000"},
      {TimeSpan(1), "00:00:00.0000001"},
      {TimeSpan(23, 59, 59), "23:59:59"},
      {TimeSpan(-2, -1, 0, 0), "-2.01:00:00"},
      {TimeSpan::MaxValue(), "10675199.02:48:05.4775807"},
      {TimeSpan::MinValue(), "-10675199.02:48:05.4775808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.span.ToString(), c.text);
    EXPECT_EQ(TimeSpan::Parse(c.text), c.span) << c.text;  // and reads back
  }
}

TEST(TimeSpan, ParsesLenientlyAndRejectsTheRest) {
  // A lone number is days, two parts are hours and minutes, and a day may be set off by a point or
  // a colon. Hours stop at 23 and fractions at seven digits.
  struct Case {
    const char* text;
    std::optional<TimeSpan> span;
  } const cases[] = {
      {" 1:2:3 ", TimeSpan(1, 2, 3)},
      {"5", TimeSpan(5, 0, 0, 0)},
      {"10:30", TimeSpan(10, 30, 0)},
      {"1.02:03", TimeSpan(1, 2, 3, 0)},
      {"1:02:03:04", TimeSpan(1, 2, 3, 4)},
      {"00:00:00.25", TimeSpan::FromMilliseconds(250)},
      {"-1.00:00:00.5", -(TimeSpan(1, 0, 0, 0) + TimeSpan::FromMilliseconds(500))},
      {"24:00:00", std::nullopt},
      {"00:60:00", std::nullopt},
      {"00:00:60", std::nullopt},
      {"00:00:00.12345678", std::nullopt},
      {"1.5", std::nullopt},
      {"1:", std::nullopt},
      {"--1", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"1:2:3:4:5", std::nullopt},
      {"10675200.00:00:00", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeSpan::Parse(c.text), c.span) << '"' << c.text << '"';
}

TEST(TimeSpan, ComponentsTotalsAndSaturation) {
  const TimeSpan s = TimeSpan::FromSeconds(-90);
  EXPECT_EQ(s.Minutes(), -1);
  // Both parts carry the sign: -90 s is -1 min and -30 s.
  EXPECT_EQ(s.Seconds(), -30);
  EXPECT_DOUBLE_EQ(s.TotalMinutes(), -1.5);
  EXPECT_DOUBLE_EQ(TimeSpan(6, 0, 0).TotalHours(), 6.0);
  EXPECT_EQ(TimeSpan(1, 25, 0, 0).Days(), 2);  // components normalise
  EXPECT_EQ(TimeSpan(1, 25, 0, 0).Hours(), 1);
  EXPECT_EQ(TimeSpan::FromSeconds(1e-7).Ticks(), 1);
  EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero());
  EXPECT_EQ(TimeSpan::FromDays(1e20), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan(1), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::MinValue() - TimeSpan(1), TimeSpan::MinValue());
  // MinValue is one tick larger in magnitude than MaxValue, so its absolute value clamps.
  EXPECT_EQ(TimeSpan::MinValue().Duration(), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan(1, 0, 0) / TimeSpan(0, 30, 0), 2.0);
  EXPECT_LT(TimeSpan(0, 0, -1), TimeSpan::Zero());
}
