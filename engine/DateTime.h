#pragma once

#include "engine/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Culture;

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar date and time (proleptic Gregorian) in 100-nanosecond ticks since 0001-01-01
// 00:00:00, with a kind telling whether it is UTC, local or unspecified. The default is
// MinValue. Comparisons look at the ticks only, not at the kind. Arithmetic saturates at
// MinValue / MaxValue.
class DateTime {
 public:
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  constexpr DateTime() = default;
  // Ticks outside [0, MaxTicks] are clamped into it.
  explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // Invalid components (month 13, February 30, ...) log a warning and give MinValue; use
  // TryCreate to tell the difference.
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);
  static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0,
                                           DateTimeKind kind = DateTimeKind::Unspecified);

  static constexpr DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }
  // The device clock (engine/Clock.h): local time, UTC, and today's local date.
  static DateTime Now();
  static DateTime UtcNow();
  static DateTime Today();

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);  // 0 for an invalid month

  std::int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  engine::DayOfWeek DayOfWeek() const;
  int DayOfYear() const;
  DateTime Date() const;       // midnight of the same day, same kind
  TimeSpan TimeOfDay() const;

  DateTime Add(TimeSpan span) const;
  DateTime AddTicks(std::int64_t ticks) const;
  DateTime AddMilliseconds(double value) const;
  DateTime AddSeconds(double value) const;
  DateTime AddMinutes(double value) const;
  DateTime AddHours(double value) const;
  DateTime AddDays(double value) const;
  // The day is clamped to the target month's length (Jan 31 + 1 month = Feb 28/29).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;
  TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
  DateTime Subtract(TimeSpan span) const { return Add(-span); }

  friend DateTime operator+(DateTime d, TimeSpan s) { return d.Add(s); }
  friend DateTime operator-(DateTime d, TimeSpan s) { return d.Subtract(s); }
  friend TimeSpan operator-(DateTime a, DateTime b) { return a.Subtract(b); }
  DateTime& operator+=(TimeSpan s) { return *this = Add(s); }
  DateTime& operator-=(TimeSpan s) { return *this = Subtract(s); }
  friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
  friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

  // Local and UTC through the device's time zone (engine/Clock.h). A UTC value is already
  // universal; an unspecified one is taken as local by ToUniversalTime and as UTC by ToLocalTime.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;
  static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

  // The general form ("G") of the current thread's culture: "1/1/0001 12:00:00 AM" in en-US.
  std::string ToString() const;
  // Standard forms "d" "D" "t" "T" "f" "F" "g" "G" "o" "s" "u" "r", or a custom pattern
  // ("dd/MM/yy", "yyyy-MM-ddTHH:mm:ss.FFFFFFFK"), in the current or the given culture.
  std::string ToString(std::string_view format) const;
  std::string ToString(std::string_view format, const Culture& culture) const;

  // Lenient reading in the current or the given culture: the culture's date order with its
  // separators or '/', '-', '.'; month names; a time with optional seconds, fraction and AM/PM;
  // a missing date is today, a missing year this year; ISO 8601 text is read whatever the
  // culture. Text with "Z" or an offset is converted to local time (kind Local).
  static std::optional<DateTime> Parse(std::string_view text);
  static std::optional<DateTime> Parse(std::string_view text, const Culture& culture);
  static bool TryParse(std::string_view text, DateTime& out);
  // The round-trip form ("o", or ISO 8601 with fewer fraction digits): "Z" gives a UTC value,
  // an offset a local one, neither an unspecified one.
  static std::optional<DateTime> ParseRoundTrip(std::string_view text);

 private:
  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
