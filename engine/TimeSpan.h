#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A signed duration in 100-nanosecond ticks. Arithmetic saturates at MinValue / MaxValue
// instead of wrapping.
class TimeSpan {
 public:
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
  TimeSpan(int hours, int minutes, int seconds);
  TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

  static constexpr TimeSpan Zero() { return TimeSpan(); }
  static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
  static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

  // Rounded to the nearest tick; NaN gives zero, out-of-range values saturate.
  static TimeSpan FromDays(double days);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);
  static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }

  constexpr std::int64_t Ticks() const { return ticks_; }
  // Components, each with the sign of the span.
  int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
  int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
  int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
  int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

  double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

  TimeSpan Duration() const;  // absolute value
  TimeSpan Negate() const;
  TimeSpan Add(TimeSpan other) const;
  TimeSpan Subtract(TimeSpan other) const;

  TimeSpan operator-() const { return Negate(); }
  friend TimeSpan operator+(TimeSpan a, TimeSpan b) { return a.Add(b); }
  friend TimeSpan operator-(TimeSpan a, TimeSpan b) { return a.Subtract(b); }
  TimeSpan& operator+=(TimeSpan other) { return *this = Add(other); }
  TimeSpan& operator-=(TimeSpan other) { return *this = Subtract(other); }
  friend TimeSpan operator*(TimeSpan a, double factor);
  friend TimeSpan operator*(double factor, TimeSpan a) { return a * factor; }
  friend TimeSpan operator/(TimeSpan a, double divisor);
  friend double operator/(TimeSpan a, TimeSpan b) { return static_cast<double>(a.ticks_) / b.ticks_; }
  friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) = default;

  // The invariant constant form: [-][d.]hh:mm:ss[.fffffff], days only when not zero and the
  // fraction only when not zero ("00:00:00", "1.03:00:00", "-00:00:05", "00:00:01.5000000").
  std::string ToString() const;

  // Reads the constant form leniently: white space around, a leading '-', "d", "hh:mm",
  // "hh:mm:ss", "d.hh:mm[:ss]", "d:hh:mm:ss", each optionally with ".fffffff" after the seconds;
  // hours 0-23, minutes and seconds 0-59, up to 7 fraction digits. Anything else fails.
  static std::optional<TimeSpan> Parse(std::string_view text);
  static bool TryParse(std::string_view text, TimeSpan& out);

 private:
  std::int64_t ticks_ = 0;
};

}  // namespace engine
