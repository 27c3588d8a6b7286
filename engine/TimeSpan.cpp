/*
 * Builds, combines, prints and parses durations held as one signed 64-bit tick count. Construction
 * and arithmetic go through saturating helpers, so a result outside the range sticks at the
 * nearest limit. Factories and scaling by a double pass through TicksFromDouble, while the
 * component constructors stay in integers. Parsing rejects out-of-range text instead of saturating
 * it.
 */
#include "engine/TimeSpan.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace engine {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// A sum can overflow only when both operands have the same sign, so the sign of b alone tells
// which limit was passed.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : kMin;
  return r;
}

// A zero operand cannot overflow, so comparing the two signs is enough to pick the limit.
std::int64_t SaturatingMul(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return ((a < 0) != (b < 0)) ? kMin : kMax;
  return r;
}

std::int64_t TicksFromDouble(double value) {
  if (std::isnan(value)) return 0;
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  const double rounded = std::round(value);
  // 2^63 as a double; anything at or beyond it saturates.
  if (rounded >= 9223372036854775807.0) return kMax;
  if (rounded <= -9223372036854775808.0) return kMin;
  // Casting an out-of-range double to an integer is undefined, so this must stay after the NaN and
  // limit checks.
  return static_cast<std::int64_t>(rounded);
}

// For example, 1.5 seconds times 10,000,000 gives 15,000,000 ticks.
TimeSpan FromUnits(double value, std::int64_t ticksPerUnit) {
  return TimeSpan(TicksFromDouble(value * static_cast<double>(ticksPerUnit)));
}

// Components are not confined to their clock ranges and may be negative: 0 hours and 90 minutes
// give 1:30. Saturation applies at each step, so a later component of opposite sign moves back
// from a limit already reached.
std::int64_t ComponentTicks(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                            std::int64_t milliseconds) {
  std::int64_t t = SaturatingMul(days, TimeSpan::TicksPerDay);
  t = SaturatingAdd(t, SaturatingMul(hours, TimeSpan::TicksPerHour));
  t = SaturatingAdd(t, SaturatingMul(minutes, TimeSpan::TicksPerMinute));
  t = SaturatingAdd(t, SaturatingMul(seconds, TimeSpan::TicksPerSecond));
  return SaturatingAdd(t, SaturatingMul(milliseconds, TimeSpan::TicksPerMillisecond));
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : ticks_(ComponentTicks(0, hours, minutes, seconds, 0)) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks_(ComponentTicks(days, hours, minutes, seconds, milliseconds)) {}

TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, TicksPerDay); }
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return FromUnits(milliseconds, TicksPerMillisecond); }

TimeSpan TimeSpan::Duration() const { return ticks_ < 0 ? Negate() : *this; }
// The minimum has no positive counterpart in 64 bits, so it negates to the maximum, one tick short
// of the exact value.
TimeSpan TimeSpan::Negate() const { return TimeSpan(ticks_ == kMin ? kMax : -ticks_); }
TimeSpan TimeSpan::Add(TimeSpan other) const { return TimeSpan(SaturatingAdd(ticks_, other.ticks_)); }
TimeSpan TimeSpan::Subtract(TimeSpan other) const {
  // Negating the minimum would overflow, so it is handled apart. For negative ticks_ the
  // difference fits exactly: -1 minus the minimum is the maximum.
  if (other.ticks_ == kMin) return TimeSpan(ticks_ >= 0 ? kMax : ticks_ - kMin);
  return TimeSpan(SaturatingAdd(ticks_, -other.ticks_));
}

// The ticks pass through a double, so spans beyond 2^53 ticks (about 28 years) can lose single
// ticks even with a factor of 1.
TimeSpan operator*(TimeSpan a, double factor) { return TimeSpan(TicksFromDouble(static_cast<double>(a.ticks_) * factor)); }
// Dividing a non-zero span by zero gives an infinity, which saturates; zero by zero gives NaN and
// so a zero span.
TimeSpan operator/(TimeSpan a, double divisor) { return TimeSpan(TicksFromDouble(static_cast<double>(a.ticks_) / divisor)); }

// Splits the magnitude into days and a rest below one day. 972,005,000,000 ticks give 1 day and a
// rest of 108,005,000,000, which is 3 hours and a fraction of 5,000,000: "1.03:00:00.5000000".
std::string TimeSpan::ToString() const {
  // The magnitude as unsigned so that MinValue has one too.
  const std::uint64_t magnitude =
      ticks_ < 0 ? static_cast<std::uint64_t>(-(ticks_ + 1)) + 1u : static_cast<std::uint64_t>(ticks_);
  const auto perDay = static_cast<std::uint64_t>(TicksPerDay);
  const std::uint64_t days = magnitude / perDay;
  const std::uint64_t rest = magnitude % perDay;
  const auto hours = static_cast<unsigned>(rest / static_cast<std::uint64_t>(TicksPerHour));
  const auto minutes = static_cast<unsigned>(rest / static_cast<std::uint64_t>(TicksPerMinute) % 60);
  const auto seconds = static_cast<unsigned>(rest / static_cast<std::uint64_t>(TicksPerSecond) % 60);
  const auto fraction = static_cast<unsigned>(rest % static_cast<std::uint64_t>(TicksPerSecond));
  char buf[64];
  int n = 0;
  if (days > 0) {
    n = std::snprintf(buf, sizeof buf, "%s%llu.%02u:%02u:%02u", ticks_ < 0 ? "-" : "",
                      static_cast<unsigned long long>(days), hours, minutes, seconds);
  } else {
    n = std::snprintf(buf, sizeof buf, "%s%02u:%02u:%02u", ticks_ < 0 ? "-" : "", hours, minutes, seconds);
  }
  std::string out(buf, static_cast<std::size_t>(n));
  if (fraction != 0) {
    // The fraction is a tick count, so it needs leading zeros to seven places: one tick prints as
    // ".0000001". The buffer can be reused because out holds its own copy.
    std::snprintf(buf, sizeof buf, ".%07u", fraction);
    out += buf;
  }
  return out;
}

// Works in two passes: the text is cut into numbers and a string of separators, then that string
// alone decides what each number means. "1.03:00:00.5" yields 1, 3, 0, 0, 5 and ".::.", hence
// days, hours, minutes, seconds and fraction. Digit counts matter only for the fraction, so "1:2"
// is one hour and two minutes.
std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // Numbers and the separators between them.
  struct Number {
    std::uint64_t value = 0;
    // Kept beside the value because leading zeros count in a fraction: "05" and "5" have the same
    // value but differ tenfold.
    std::size_t digits = 0;
  };
  std::vector<Number> numbers;
  std::string separators;
  std::size_t i = 0;
  while (i < text.size()) {
    // Every number must start with a digit, which also rejects doubled separators, a second sign
    // and inner white space.
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    Number number;
    number.digits = i - start;
    // Long runs are only legal as fractions; they are checked below.
    if (number.digits <= 19) {
      const auto r = std::from_chars(text.data() + start, text.data() + i, number.value);
      if (r.ec != std::errc()) return std::nullopt;
    } else {
      // The largest value fails the later range checks for days, hours, minutes and seconds; a
      // fraction fails on its digit count.
      number.value = std::numeric_limits<std::uint64_t>::max();
    }
    numbers.push_back(number);
    if (i == text.size()) break;
    if (text[i] != ':' && text[i] != '.') return std::nullopt;
    separators.push_back(text[i++]);
    if (i == text.size()) return std::nullopt;  // a trailing separator
  }
  // Reached by empty or blank text and by a lone '-'.
  if (numbers.empty()) return std::nullopt;

  std::uint64_t days = 0, hours = 0, minutes = 0, seconds = 0;
  std::optional<Number> fraction;
  if (separators.empty()) {
    // A single number means whole days, so "6" is six days, not six hours or ticks.
    days = numbers[0].value;
  } else if (separators == ":") {
    hours = numbers[0].value, minutes = numbers[1].value;
  } else if (separators == "::" || separators == "::.") {
    hours = numbers[0].value, minutes = numbers[1].value, seconds = numbers[2].value;
    // There is one more number than separators, so the third separator guarantees that numbers[3]
    // exists.
    if (separators.size() == 3) fraction = numbers[3];
  } else if (separators == ".:" || separators == ".::" || separators == ".::.") {
    days = numbers[0].value, hours = numbers[1].value, minutes = numbers[2].value;
    if (separators.size() >= 3) seconds = numbers[3].value;
    if (separators.size() == 4) fraction = numbers[4];
  } else if (separators == ":::" || separators == ":::.") {
    days = numbers[0].value, hours = numbers[1].value, minutes = numbers[2].value, seconds = numbers[3].value;
    if (separators.size() == 4) fraction = numbers[4];
  } else {
    return std::nullopt;
  }
  if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  std::uint64_t fractionTicks = 0;
  if (fraction) {
    if (fraction->digits > 7) return std::nullopt;
    fractionTicks = fraction->value;
    // Pads to seven digits to get ticks: "5" becomes 5,000,000 and "05" becomes 500,000.
    for (std::size_t d = fraction->digits; d < 7; ++d) fractionTicks *= 10;
  }
  const auto perDay = static_cast<std::uint64_t>(TicksPerDay);
  // The negative side reaches one tick further than the positive side.
  const std::uint64_t limit = negative ? static_cast<std::uint64_t>(kMax) + 1u : static_cast<std::uint64_t>(kMax);
  // Checked before multiplying so that the unsigned sum below cannot wrap; at most 10,675,199 days
  // pass.
  if (days > limit / perDay) return std::nullopt;
  const std::uint64_t magnitude = days * perDay + hours * static_cast<std::uint64_t>(TicksPerHour) +
                                  minutes * static_cast<std::uint64_t>(TicksPerMinute) +
                                  seconds * static_cast<std::uint64_t>(TicksPerSecond) + fractionTicks;
  if (magnitude > limit) return std::nullopt;
  if (negative) {
    // A magnitude of 2^63 does not fit a signed value to be negated, so the minimum is returned
    // directly.
    return TimeSpan(magnitude == static_cast<std::uint64_t>(kMax) + 1u ? kMin : -static_cast<std::int64_t>(magnitude));
  }
  return TimeSpan(static_cast<std::int64_t>(magnitude));
}

bool TimeSpan::TryParse(std::string_view text, TimeSpan& out) {
  const auto v = Parse(text);
  // On failure out keeps its previous value.
  if (v) out = *v;
  return v.has_value();
}

}  // namespace engine
