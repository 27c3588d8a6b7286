/*
 * Covers date values from the calendar up to text: construction, arithmetic, writing, and two ways
 * of reading back, the strict round-trip form and the lenient culture-dependent one. Tests that
 * depend on the current time or the local zone use a fixture that freezes the device clock and
 * fixes the UTC offset. Equality between dates ignores their kind, so wherever the kind matters it
 * is checked on its own.
 */
#include "engine/DateTime.h"

#include "engine/Clock.h"
#include "engine/Culture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const Culture& De() { return *Culture::Find("de-DE"); }
const Culture& Fr() { return *Culture::Find("fr-FR"); }
const Culture& Us() { return Culture::EnUS(); }

// A device clock frozen at 2024-06-15 10:00 UTC in a zone two hours ahead.
class DeviceClockFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // With this offset local time is 12:00 when UTC is 10:00, so a mix-up of the two shows up in
    // the results.
    Clock::SetLocalUtcOffset(TimeSpan(2, 0, 0));
    Clock::SetDeviceTime(DateTime(2024, 6, 15, 10, 0, 0, DateTimeKind::Utc));
  }
  void TearDown() override {
    // Both settings are static and would otherwise reach the tests that run after this one.
    Clock::ResetDevice();
    Clock::ResetLocalUtcOffset();
  }
};

}  // namespace

TEST(DateTime, DefaultIsMinValueAndCalendarFieldsAreRight) {
  const DateTime d;
  EXPECT_EQ(d, DateTime::MinValue());
  EXPECT_EQ(d.Ticks(), 0);
  EXPECT_EQ(d.Year(), 1);
  EXPECT_EQ(d.DayOfWeek(), DayOfWeek::Monday);
  const DateTime leap(2024, 2, 29, 13, 5, 9, 250);
  EXPECT_EQ(leap.Year(), 2024);
  EXPECT_EQ(leap.Month(), 2);
  EXPECT_EQ(leap.Day(), 29);
  EXPECT_EQ(leap.Hour(), 13);
  EXPECT_EQ(leap.Minute(), 5);
  EXPECT_EQ(leap.Second(), 9);
  EXPECT_EQ(leap.Millisecond(), 250);
  EXPECT_EQ(leap.DayOfWeek(), DayOfWeek::Thursday);
  // 31 days of January plus 29 of February; the count starts at 1.
  EXPECT_EQ(leap.DayOfYear(), 60);
  EXPECT_EQ(leap.Date(), DateTime(2024, 2, 29));
  // 719,162 days lie between 1/1/0001 and 1970, at 864,000,000,000 ticks a day.
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621355968000000000);
  EXPECT_EQ(DateTime::MaxValue().Year(), 9999);
  // TryCreate reports an impossible date as nullopt: 2023 has no February 29, and there is no
  // month 13.
  EXPECT_EQ(DateTime::TryCreate(2023, 2, 29), std::nullopt);
  EXPECT_EQ(DateTime::TryCreate(2024, 13, 1), std::nullopt);
}

TEST(DateTime, ArithmeticAndComparisons) {
  // Where the target month is shorter, the day is cut to its last one and doesn't spill into the
  // next month. Adding a year to February 29 follows the same rule.
  EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
  EXPECT_EQ(DateTime(2024, 3, 1).AddDays(-1), DateTime(2024, 2, 29));
  EXPECT_EQ(DateTime(2024, 1, 1).AddHours(36), DateTime(2024, 1, 2, 12, 0, 0));
  EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());  // saturates
  // With four arguments TimeSpan starts at days; with three, as in TimeSpan(2, 0, 0), it starts at
  // hours.
  EXPECT_EQ(DateTime::MaxValue() + TimeSpan(1, 0, 0, 0), DateTime::MaxValue());
  const TimeSpan diff = DateTime(2024, 1, 2, 6, 0, 0) - DateTime(2024, 1, 1);
  EXPECT_DOUBLE_EQ(diff.TotalHours(), 30.0);
  // The kind plays no part in comparisons.
  EXPECT_EQ(DateTime(2024, 1, 1, DateTimeKind::Utc), DateTime(2024, 1, 1, DateTimeKind::Local));
  EXPECT_LT(DateTime(2024, 1, 1), DateTime(2024, 1, 1, 0, 0, 1));
}

TEST(DateTime, WritesCultureAndInvariantForms) {
  const DateTime d(2024, 2, 29, 13, 5, 9);
  // A single letter such as "G" or "o" picks a whole predefined form, while longer texts are read
  // as patterns. Quotes and backslash make letters literal: "HH'h' \\m" gives "13h m" and no
  // minutes. The F digits drop trailing zeros, and with no fraction at all the point before them
  // goes too.
  struct Case {
    const Culture* culture;
    const char* format;
    const char* text;
  } const cases[] = {
      {&Us(), "G", "2/29/2024 1:05:09 PM"},
      {&De(), "G", "29.02.2024 13:05:09"},
      {&Fr(), "G", "29/02/2024 13:05:09"},
      {&Us(), "dd/MM/yy", "29/02/24"},
      {&De(), "dd/MM/yy", "29.02.24"},  // '/' is the culture's date separator
      {&Us(), "d", "2/29/2024"},
      {&Us(), "T", "1:05:09 PM"},
      {&Us(), "dddd, MMMM d", "Thursday, February 29"},
      {&De(), "dddd, d. MMMM", "Donnerstag, 29. Februar"},
      {&Us(), "o", "2024-02-29T13:05:09.0000000"},
      {&De(), "s", "2024-02-29T13:05:09"},
      {&Us(), "yyyy-MM-ddTHH:mm:ss.FFFFFFF", "2024-02-29T13:05:09"},
      {&Us(), "HH'h' \\m", "13h m"},
  };
  for (const Case& c : cases) EXPECT_EQ(d.ToString(c.format, *c.culture), c.text) << c.format;

  // On the 12-hour clock both hour 0 and hour 12 are written as 12; only AM or PM tells them
  // apart.
  EXPECT_EQ(DateTime().ToString("G", Us()), "1/1/0001 12:00:00 AM");
  EXPECT_EQ(DateTime(2024, 1, 1, 0, 30, 0).ToString("G", Us()), "1/1/2024 12:30:00 AM");
  EXPECT_EQ(DateTime(2024, 1, 1, 12, 30, 0).ToString("G", Us()), "1/1/2024 12:30:00 PM");
  EXPECT_EQ(DateTime(2024, 2, 29, 13, 5, 9, DateTimeKind::Utc).ToString("o"), "2024-02-29T13:05:09.0000000Z");
  EXPECT_EQ(DateTime(2024, 2, 29, 13, 5, 9, 500).ToString("yyyy-MM-ddTHH:mm:ss.FFFFFFF", Us()),
            "2024-02-29T13:05:09.5");
  {
    // ToString() without arguments uses the thread's current culture and its "G" form.
    const CultureScope scope(De());
    EXPECT_EQ(d.ToString(), "29.02.2024 13:05:09");
  }
}

TEST_F(DeviceClockFixture, NowAndUtcNowReadTheDeviceClock) {
  EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 6, 15, 10, 0, 0));
  EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime::Now(), DateTime(2024, 6, 15, 12, 0, 0));
  EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
  EXPECT_EQ(DateTime::Today(), DateTime(2024, 6, 15));
  // 10:00 plus 13 hours is 23:00 UTC, still June 15, but 01:00 on June 16 locally. The two
  // calendar dates now differ, which tests the conversion back to UTC across midnight.
  Clock::AdvanceDevice(TimeSpan(13, 0, 0));
  EXPECT_EQ(DateTime::Now(), DateTime(2024, 6, 16, 1, 0, 0));
  EXPECT_EQ(DateTime::Now().ToUniversalTime(), DateTime(2024, 6, 15, 23, 0, 0));
  // The machine's clock is not moved.
  EXPECT_LT(Clock::SystemUtcNow(), DateTime(2024, 6, 15) + TimeSpan(365 * 200, 0, 0, 0));

  // This replaces the frozen time with an offset from the system clock. The two clocks are read
  // one after the other, so 0.01 hours, 36 seconds, are allowed between them.
  Clock::SetDeviceOffset(TimeSpan(1, 0, 0, 0));
  const TimeSpan ahead = Clock::DeviceUtcNow() - Clock::SystemUtcNow();
  EXPECT_NEAR(ahead.TotalHours(), 24.0, 0.01);
}

TEST_F(DeviceClockFixture, RoundTripFormKeepsTheKind) {
  // The extra 1234567 ticks fill all seven fraction digits, so losing even the last one would be
  // noticed.
  const DateTime values[] = {DateTime(2024, 2, 29, 13, 5, 9, DateTimeKind::Utc).AddTicks(1234567),
                             DateTime(2024, 2, 29, 13, 5, 9, DateTimeKind::Local),
                             DateTime(2024, 2, 29, 13, 5, 9, DateTimeKind::Unspecified), DateTime()};
  for (const DateTime& v : values) {
    const std::string text = v.ToString("o");
    const auto back = DateTime::ParseRoundTrip(text);
    ASSERT_TRUE(back.has_value()) << text;
    // Ticks and kind are compared separately because == would accept a value whose kind was lost.
    EXPECT_EQ(back->Ticks(), v.Ticks()) << text;
    EXPECT_EQ(back->Kind(), v.Kind()) << text;
  }
  EXPECT_EQ(DateTime(2024, 2, 29, 13, 5, 9, DateTimeKind::Local).ToString("o"), "2024-02-29T13:05:09.0000000+02:00");
  EXPECT_EQ(DateTime::ParseRoundTrip("2024-02-29T13:05:09"), DateTime(2024, 2, 29, 13, 5, 9));
  // The strict parser still checks the calendar, and it doesn't fall back to culture forms such as
  // 2/29/2024.
  EXPECT_EQ(DateTime::ParseRoundTrip("2024-02-30T13:05:09"), std::nullopt);
  EXPECT_EQ(DateTime::ParseRoundTrip("2/29/2024"), std::nullopt);
}

TEST_F(DeviceClockFixture, LenientParseInTheCulture) {
  // The culture decides the order of day and month, but a four-digit number in front is read as
  // the year. Missing parts come from the device clock: "3/1" takes its year, 2024, and a bare
  // time takes its local date. Texts with a zone are converted to local time: 10:00 +01:00 is
  // 09:00 UTC and so 11:00 here. An hour of 13 together with PM is refused.
  struct Case {
    const Culture* culture;
    const char* text;
    std::optional<DateTime> value;
  } const cases[] = {
      {&Us(), "2/29/2024 1:05:09 PM", DateTime(2024, 2, 29, 13, 5, 9)},
      {&Us(), "  2/29/2024   1:05:09 pm ", DateTime(2024, 2, 29, 13, 5, 9)},
      {&Us(), "1/1/0001 12:00:00 AM", DateTime()},
      {&Us(), "2/29/2024 13:05", DateTime(2024, 2, 29, 13, 5, 0)},
      {&Us(), "2/29/2024", DateTime(2024, 2, 29)},
      {&Us(), "2-29-24", DateTime(2024, 2, 29)},
      {&Us(), "February 29, 2024 1:05 PM", DateTime(2024, 2, 29, 13, 5, 0)},
      {&Us(), "Thu, 29 Feb 2024 13:05:09", DateTime(2024, 2, 29, 13, 5, 9)},
      {&Us(), "2024-02-29T13:05:09", DateTime(2024, 2, 29, 13, 5, 9)},
      {&Us(), "2024/02/29 13:05:09", DateTime(2024, 2, 29, 13, 5, 9)},
      {&Us(), "2/29/2024 1:05:09.5 PM", DateTime(2024, 2, 29, 13, 5, 9, 500)},
      {&Us(), "3/1", DateTime(2024, 3, 1)},              // this year
      {&Us(), "12:00:00 AM", DateTime(2024, 6, 15)},     // today on the device clock (local)
      {&Us(), "2024-06-15T10:00:00Z", DateTime(2024, 6, 15, 12, 0, 0)},  // to local time
      {&Us(), "6/15/2024 10:00:00 +01:00", DateTime(2024, 6, 15, 11, 0, 0)},
      {&De(), "29.02.2024 13:05:09", DateTime(2024, 2, 29, 13, 5, 9)},
      {&De(), "29. Februar 2024", DateTime(2024, 2, 29)},
      {&Fr(), "29/02/2024 13:05:09", DateTime(2024, 2, 29, 13, 5, 9)},
      {&Us(), "13/1/2024", std::nullopt},
      {&Us(), "2/30/2024", std::nullopt},
      {&De(), "2/29/2024", std::nullopt},  // an en-US text read in German: month 29
      {&Us(), "2/29/2024 13:05 PM", std::nullopt},
      {&Us(), "2/29/2024 25:00", std::nullopt},
      {&Us(), "2/29/2024 1:05 XM", std::nullopt},
      {&Us(), "hello", std::nullopt},
      {&Us(), "", std::nullopt},
      {&Us(), "5", std::nullopt},
      {&Us(), "1/2/3/4", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTime::Parse(c.text, *c.culture), c.value) << c.culture->name() << " \"" << c.text << '"';
  }
  // The table can't show this, since its comparison ignores the kind.
  EXPECT_EQ(DateTime::Parse("2024-06-15T10:00:00Z", Us())->Kind(), DateTimeKind::Local);

  // Whatever the culture writes in its general form it reads back.
  const DateTime d(2031, 12, 5, 23, 59, 58);
  // December 5 is a valid date with day and month swapped, so a culture that writes one order and
  // reads the other would return May 12 and fail here.
  for (const Culture* c : {&Us(), &De(), &Fr(), Culture::Find("es-ES"), Culture::Find("en-GB"), &Culture::Invariant()}) {
    EXPECT_EQ(DateTime::Parse(d.ToString("G", *c), *c), d) << c->name() << " " << d.ToString("G", *c);
  }
}
