/*
 * Turns calendar fields into a tick count from 0001-01-01 and back, and builds arithmetic, kind
 * conversion, formatting and parsing on that. Each value is a clamped tick count plus a kind;
 * calendar parts are computed from the ticks on demand through CivilFromDays. Formatting expands
 * single-letter formats into patterns that FormatPattern walks. Parsing tries a strict ISO reader,
 * then a lenient culture-aware one; both fill a Fields record that Build range-checks and turns
 * into a value. The current time and local offsets come from Clock, the names, separators and
 * default patterns from Culture.
 */
#include "engine/DateTime.h"

#include "engine/AsciiText.h"
#include "engine/Clock.h"
#include "engine/Culture.h"
#include "engine/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace engine {

namespace {

// Days from 0001-01-01 to 1970-01-01. It moves the day count used below from a 1970 origin to a
// year 1 origin.
constexpr std::int64_t kDaysTo1970 = 719'162;

// Keeps ticks_ from being negative, which the rest of the code relies on: plain / and % then give
// the right day and time of day without floor corrections.
std::int64_t ClampTicks(std::int64_t ticks) { return std::clamp<std::int64_t>(ticks, 0, DateTime::MaxTicks); }

// Days from 0001-01-01 in the proleptic Gregorian calendar (Howard Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end of its year.
  y -= m <= 2 ? 1 : 0;
  // Rounds down for negative years too, so yoe stays within 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year. The 153/5 fraction reproduces the 31 and 30 day months: April is
  // month 1 and gives (153 + 2) / 5 = 31, the days in March.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years, and 719468 the days from 0000-03-01 to 1970-01-01.
  // For 0001-01-01 doe is 306, so the result is 306 - 719468 + 719162 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + kDaysTo1970;
}

struct Civil {
  int year;
  int month;
  int day;
};

// Inverse of DaysFromCivil: finds the 400-year era, the year in it, then the March-based month and
// day.
Civil CivilFromDays(std::int64_t daysFromYear1) {
  const std::int64_t z = daysFromYear1 - kDaysTo1970 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. On the last day of an era, doe = 146096 gives
  // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a year too many.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February were counted to the previous year, so the year goes up by one for them.
  return {static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

// The single range check for calendar fields, shared by the constructors, TryCreate and, through
// TryCreate, the parsers. Years run 1..9999; hour 24 and second 60 are rejected.
std::optional<std::int64_t> TicksFor(int year, int month, int day, int hour, int minute, int second,
                                     int millisecond) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DateTime::DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  if (millisecond < 0 || millisecond > 999) return std::nullopt;
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
         second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

// Used by the constructors, which have no way to report failure: bad fields log a warning and
// become tick 0, which is midnight on 0001-01-01. Use TryCreate where the caller must notice.
std::int64_t CheckedTicks(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  const auto ticks = TicksFor(year, month, day, hour, minute, second, millisecond);
  if (!ticks) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "DateTime: invalid date or time %04d-%02d-%02d %02d:%02d:%02d.%03d", year, month,
                  day, hour, minute, second, millisecond);
    Log::Warning(buf);
    return 0;
  }
  return *ticks;
}

// On overflow with a positive b the result is the int64 maximum, which the DateTime constructor
// then clamps to MaxTicks, so adding a huge span ends at the last date instead of wrapping.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<std::int64_t>::max() : 0;
  return r;
}

}  // namespace

// ---- Construction and calendar ----

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ClampTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(CheckedTicks(year, month, day, 0, 0, 0, 0)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(CheckedTicks(year, month, day, hour, minute, second, 0)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : ticks_(CheckedTicks(year, month, day, hour, minute, second, millisecond)), kind_(kind) {}

// Same checks as the constructors, but bad fields give nullopt and nothing is logged.
std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
  const auto ticks = TicksFor(year, month, day, hour, minute, second, millisecond);
  if (!ticks) return std::nullopt;
  return DateTime(*ticks, kind);
}

DateTime DateTime::Now() { return Clock::DeviceNow(); }
DateTime DateTime::UtcNow() { return Clock::DeviceUtcNow(); }
DateTime DateTime::Today() { return Now().Date(); }

// 2000 is a leap year, 1900 is not.
bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// An unknown month gives 0. The year matters only for February.
int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DateTime::Year() const { return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).day; }
int DateTime::Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }

// Day 0 gives (0 + 1) % 7 = 1, counting from Sunday = 0 as Culture::dayName does. The return type
// is qualified because the method's own name hides the enum inside the class.
engine::DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

// Distance from 1 January of the same year, counted from 1: 1 February is 32.
int DateTime::DayOfYear() const {
  const std::int64_t days = ticks_ / TimeSpan::TicksPerDay;
  return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

// ---- Arithmetic ----

DateTime DateTime::Add(TimeSpan span) const { return DateTime(SaturatingAdd(ticks_, span.Ticks()), kind_); }
// This and the unit variants below all go through Add, so saturation and keeping the kind are
// handled in one place.
DateTime DateTime::AddTicks(std::int64_t ticks) const { return Add(TimeSpan(ticks)); }
DateTime DateTime::AddMilliseconds(double value) const { return Add(TimeSpan::FromMilliseconds(value)); }
DateTime DateTime::AddSeconds(double value) const { return Add(TimeSpan::FromSeconds(value)); }
DateTime DateTime::AddMinutes(double value) const { return Add(TimeSpan::FromMinutes(value)); }
DateTime DateTime::AddHours(double value) const { return Add(TimeSpan::FromHours(value)); }
DateTime DateTime::AddDays(double value) const { return Add(TimeSpan::FromDays(value)); }

// Moves by whole months and keeps the time of day; a day the target month lacks becomes its last
// day. 2024-01-31 plus 1 has index 2024 * 12 + 0 + 1 = 24289, which is year 2024, month 2, and day
// min(31, 29) = 29.
DateTime DateTime::AddMonths(int months) const {
  const Civil c = CivilFromDays(ticks_ / TimeSpan::TicksPerDay);
  // Months counted from year 0, in 64 bits because an extreme months value would overflow int.
  const std::int64_t index = static_cast<std::int64_t>(c.year) * 12 + (c.month - 1) + months;
  // Index 12 is January of year 1. These two checks must come before the split into year and
  // month, which assumes a year within 1..9999.
  if (index < 12) return DateTime(0, kind_);
  if (index >= 10000 * 12) return DateTime(MaxTicks, kind_);
  const int year = static_cast<int>(index / 12);
  const int month = static_cast<int>(index % 12) + 1;
  const int day = std::min(c.day, DaysInMonth(year, month));
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return DateTime(days * TimeSpan::TicksPerDay + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
  // Clamping first keeps the product with 12 inside int. It changes no result, since a shift of
  // 10000 years leaves the range from any starting year and AddMonths saturates. 29 February plus
  // one year gives 28 February.
  const std::int64_t clamped = std::clamp<std::int64_t>(years, -10000, 10000);
  return AddMonths(static_cast<int>(clamped * 12));
}

// ---- Kinds ----

DateTime DateTime::ToUniversalTime() const {
  // Only Utc returns early; an Unspecified value is read as local time here, whereas ToLocalTime
  // reads it as UTC.
  if (kind_ == DateTimeKind::Utc) return *this;
  // The offset belongs to the UTC instant, which is not known yet: guess, then correct once.
  const TimeSpan guess = Clock::LocalUtcOffset(DateTime(ticks_, DateTimeKind::Utc));
  // The second lookup matters close to a clock change. If the offset goes from +1 to +2 at 01:00
  // UTC, local 01:30 first guesses +2 by looking at 01:30 UTC; that leads to 23:30 UTC the day
  // before, where the offset is +1, so the result is 00:30 UTC.
  const TimeSpan offset = Clock::LocalUtcOffset(DateTime(ticks_ - guess.Ticks(), DateTimeKind::Utc));
  return DateTime(ticks_ - offset.Ticks(), DateTimeKind::Utc);
}

// One lookup is enough, because the ticks are already taken as the UTC instant the offset belongs
// to.
DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  return DateTime(ticks_ + Clock::LocalUtcOffset(DateTime(ticks_, DateTimeKind::Utc)).Ticks(), DateTimeKind::Local);
}

// ---- Formatting ----

namespace {

// The separators are quoted so that no culture's own separators replace them. Seven fraction
// digits reach down to a single tick, and K records the kind, so ParseRoundTrip can restore both.
constexpr std::string_view kRoundTripPattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";

void AppendNumber(std::string& out, long long value, int minDigits) {
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, "%0*lld", minDigits, value);
  out.append(buf, static_cast<std::size_t>(n));
}

// The style is the number of z letters: 1 gives "+2", 2 gives "+02", 3 gives "+02:00". The sign is
// written first and the rest works on the magnitude, so -330 minutes becomes "-05:30".
void AppendOffset(std::string& out, std::int64_t offsetTicks, int style) {
  const bool negative = offsetTicks < 0;
  const std::int64_t minutesTotal = (negative ? -offsetTicks : offsetTicks) / TimeSpan::TicksPerMinute;
  out.push_back(negative ? '-' : '+');
  AppendNumber(out, minutesTotal / 60, style == 1 ? 1 : 2);
  if (style == 3) {
    out.push_back(':');
    AppendNumber(out, minutesTotal % 60, 2);
  }
}

// Derived from ToUniversalTime so that the printed offset matches the conversion. An Unspecified
// value gets the local offset.
std::int64_t OffsetOf(const DateTime& d) {
  if (d.Kind() == DateTimeKind::Utc) return 0;
  return d.Ticks() - d.ToUniversalTime().Ticks();
}

// Walks the pattern one run of equal characters at a time. The culture supplies names, designators
// and the two separators; numbers use plain digits.
std::string FormatPattern(const DateTime& d, std::string_view p, const Culture& c) {
  std::string out;
  const Civil civil = CivilFromDays(d.Ticks() / TimeSpan::TicksPerDay);
  std::size_t i = 0;
  while (i < p.size()) {
    const char ch = p[i];
    // The run length picks the width of a field and is also how far i moves at the end of the
    // loop. Cases that consume some other amount must set n themselves.
    std::size_t n = 1;
    while (i + n < p.size() && p[i + n] == ch) ++n;
    switch (ch) {
      case 'd':
        if (n <= 2) {
          AppendNumber(out, civil.day, static_cast<int>(n));
        } else {
          const int dow = static_cast<int>(d.DayOfWeek());
          out += n == 3 ? c.abbreviatedDayName(dow) : c.dayName(dow);
        }
        break;
      case 'M':
        if (n <= 2) {
          AppendNumber(out, civil.month, static_cast<int>(n));
        } else {
          out += n == 3 ? c.abbreviatedMonthName(civil.month) : c.monthName(civil.month);
        }
        break;
      case 'y':
        // "yy" writes 2005 as "05" and "y" writes it as "5"; three or more letters write the whole
        // year.
        if (n <= 2) {
          AppendNumber(out, civil.year % 100, static_cast<int>(n));
        } else {
          AppendNumber(out, civil.year, static_cast<int>(n));
        }
        break;
      case 'h': {
        // On the 12-hour clock both 0 and 12 show as 12, and 13 shows as 1.
        const int h = d.Hour() % 12;
        AppendNumber(out, h == 0 ? 12 : h, static_cast<int>(std::min<std::size_t>(n, 2)));
        break;
      }
      case 'H': AppendNumber(out, d.Hour(), static_cast<int>(std::min<std::size_t>(n, 2))); break;
      case 'm': AppendNumber(out, d.Minute(), static_cast<int>(std::min<std::size_t>(n, 2))); break;
      case 's': AppendNumber(out, d.Second(), static_cast<int>(std::min<std::size_t>(n, 2))); break;
      case 'f':
      case 'F': {
        // At most seven digits are written, though a longer run is still consumed whole.
        const std::size_t digits = std::min<std::size_t>(n, 7);
        long long fraction = d.Ticks() % TimeSpan::TicksPerSecond;
        // Cuts digits off instead of rounding, so the text never shows a later moment: 1234567
        // ticks under "fff" gives "123".
        for (std::size_t k = digits; k < 7; ++k) fraction /= 10;
        std::string text;
        AppendNumber(text, fraction, static_cast<int>(digits));
        if (ch == 'F') {
          while (!text.empty() && text.back() == '0') text.pop_back();
          // With no fraction left, the point before it goes too.
          if (text.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += text;
        break;
      }
      case 't': {
        const std::string_view designator = d.Hour() < 12 ? c.amDesignator() : c.pmDesignator();
        out += n == 1 ? designator.substr(0, 1) : designator;
        break;
      }
      case 'z': AppendOffset(out, OffsetOf(d), static_cast<int>(std::min<std::size_t>(n, 3))); break;
      case 'K':
        if (d.Kind() == DateTimeKind::Utc) {
          out.push_back('Z');
        } else if (d.Kind() == DateTimeKind::Local) {
          AppendOffset(out, OffsetOf(d), 3);
        }
        // Each K is a field of its own. An Unspecified value writes nothing.
        n = 1;
        break;
      case 'g': out += "A.D."; break;
      // An unquoted ':' or '/' stands for the culture's separator. Patterns that need the literal
      // character must quote or escape it.
      case ':': out.append(c.timeSeparator()); n = 1; break;
      case '/': out.append(c.dateSeparator()); n = 1; break;
      case '\'':
      case '"': {
        // Copies quoted text literally up to the matching quote, or to the end of the pattern if
        // there is none. For 'T' the quote is found at i + 2, so n becomes 3.
        const std::size_t end = p.find(ch, i + 1);
        const std::size_t stop = end == std::string_view::npos ? p.size() : end;
        out.append(p.substr(i + 1, stop - i - 1));
        n = (end == std::string_view::npos ? p.size() : end + 1) - i;
        break;
      }
      case '\\':
        // Copies the next character as it is. With a backslash at the very end nothing is written,
        // and n = 2 simply ends the loop.
        if (i + 1 < p.size()) out.push_back(p[i + 1]);
        n = 2;
        break;
      // Writes nothing. It makes a one-letter custom pattern possible: "%d" is two characters
      // long, so ToString does not take it for the short date format and the day number is
      // written.
      case '%': n = 1; break;
      default:
        out.push_back(ch);
        n = 1;
        break;
    }
    i += n;
  }
  return out;
}

}  // namespace

std::string DateTime::ToString() const { return ToString("G", Culture::Current()); }

std::string DateTime::ToString(std::string_view format) const { return ToString(format, Culture::Current()); }

std::string DateTime::ToString(std::string_view format, const Culture& c) const {
  // An empty format means "G", the same as calling ToString without arguments.
  if (format.empty()) format = "G";
  if (format.size() == 1) {
    // The machine-readable formats below use the invariant culture, so their text does not change
    // with the caller's culture.
    const Culture& inv = Culture::Invariant();
    switch (format[0]) {
      case 'd': return FormatPattern(*this, c.shortDatePattern(), c);
      case 'D': return FormatPattern(*this, c.longDatePattern(), c);
      case 't': return FormatPattern(*this, c.shortTimePattern(), c);
      case 'T': return FormatPattern(*this, c.longTimePattern(), c);
      case 'f':
        return FormatPattern(*this, c.longDatePattern(), c) + " " + FormatPattern(*this, c.shortTimePattern(), c);
      case 'F':
        return FormatPattern(*this, c.longDatePattern(), c) + " " + FormatPattern(*this, c.longTimePattern(), c);
      case 'g':
        return FormatPattern(*this, c.shortDatePattern(), c) + " " + FormatPattern(*this, c.shortTimePattern(), c);
      case 'G':
        return FormatPattern(*this, c.shortDatePattern(), c) + " " + FormatPattern(*this, c.longTimePattern(), c);
      case 'o':
      case 'O': return FormatPattern(*this, kRoundTripPattern, inv);
      case 's': return FormatPattern(*this, "yyyy'-'MM'-'dd'T'HH':'mm':'ss", inv);
      case 'u': return FormatPattern(*this, "yyyy'-'MM'-'dd HH':'mm':'ss'Z'", inv);
      case 'r':
      case 'R':
        // Only a Local value is shifted to UTC; Utc and Unspecified ticks print as they stand, as
        // 'u' does for every kind.
        return FormatPattern(kind_ == DateTimeKind::Local ? ToUniversalTime() : *this,
                             "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", inv);
      // Other single letters are custom patterns, so "H" gives the bare hour.
      default: break;
    }
  }
  return FormatPattern(*this, format, c);
}

// ---- Parsing ----

namespace {

// None leads to an Unspecified value, Utc to a UTC instant, and Offset to an instant found by
// subtracting offsetTicks.
enum class Zone { None, Utc, Offset };

// What a reader found, not yet range-checked: month 13 can stand here until Build rejects it.
struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  std::int64_t fractionTicks = 0;
  Zone zone = Zone::None;
  std::int64_t offsetTicks = 0;
};

// Plain ASCII comparison, independent of the C locale and well defined for negative char values.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  return s;
}

// Reads 1..maxDigits digits at s[i].
bool ReadInt(std::string_view s, std::size_t& i, std::size_t minDigits, std::size_t maxDigits, int& out) {
  std::size_t n = 0;
  int v = 0;
  while (i + n < s.size() && n < maxDigits && IsDigit(s[i + n])) {
    v = v * 10 + (s[i + n] - '0');
    ++n;
  }
  // On failure i and out are left alone. Digits beyond maxDigits stay unread, so the caller's next
  // check meets them.
  if (n < minDigits) return false;
  i += n;
  out = v;
  return true;
}

// Scales a decimal fraction to seven digits: "5" becomes 5000000 and "12345678" becomes 1234567,
// the eighth digit being dropped.
std::int64_t FractionTicks(std::string_view digits) {
  std::int64_t ticks = 0;
  for (std::size_t k = 0; k < 7; ++k) ticks = ticks * 10 + (k < digits.size() ? digits[k] - '0' : 0);
  return ticks;
}

// yyyy-M-d[(T| )H:mm[:ss[.f+]]][Z|(+|-)hh[[:]mm]]
std::optional<Fields> ParseIso(std::string_view s) {
  Fields f;
  std::size_t i = 0;
  // The bounds check has to stand before s[i++], here and in the lines below, since the text may
  // end after any field.
  if (!ReadInt(s, i, 4, 4, f.year) || i >= s.size() || s[i++] != '-') return std::nullopt;
  if (!ReadInt(s, i, 1, 2, f.month) || i >= s.size() || s[i++] != '-') return std::nullopt;
  if (!ReadInt(s, i, 1, 2, f.day)) return std::nullopt;
  if (i < s.size() && (s[i] == 'T' || s[i] == ' ')) {
    ++i;
    if (!ReadInt(s, i, 1, 2, f.hour) || i >= s.size() || s[i++] != ':') return std::nullopt;
    if (!ReadInt(s, i, 2, 2, f.minute)) return std::nullopt;
    if (i < s.size() && s[i] == ':') {
      ++i;
      if (!ReadInt(s, i, 2, 2, f.second)) return std::nullopt;
      if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        ++i;
        const std::size_t start = i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        if (i == start) return std::nullopt;
        f.fractionTicks = FractionTicks(s.substr(start, i - start));
      }
    }
  }
  if (i < s.size() && s[i] == 'Z') {
    f.zone = Zone::Utc;
    ++i;
  } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    const bool negative = s[i++] == '-';
    int hh = 0, mm = 0;
    if (!ReadInt(s, i, 2, 2, hh)) return std::nullopt;
    if (i < s.size() && s[i] == ':') ++i;
    if (i < s.size() && IsDigit(s[i]) && !ReadInt(s, i, 2, 2, mm)) return std::nullopt;
    // UTC offsets in real use reach +14:00.
    if (hh > 14 || mm > 59) return std::nullopt;
    f.zone = Zone::Offset;
    // The sign covers both parts: "-05:30" is minus five and a half hours.
    f.offsetTicks = (negative ? -1 : 1) * (hh * TimeSpan::TicksPerHour + mm * TimeSpan::TicksPerMinute);
  }
  // Leftover text means no match, so Parse can go on to the general reader: "2024-03-05 10:30 PM"
  // fails here and is read there.
  if (i != s.size()) return std::nullopt;
  return f;
}

// Turns fields into a value, or nullopt if any is out of range. keepUtc affects only texts marked
// as UTC; a text with an explicit offset always becomes Local, and one without a zone stays
// Unspecified with its digits unchanged.
std::optional<DateTime> Build(const Fields& f, bool keepUtc) {
  const auto base = DateTime::TryCreate(f.year, f.month, f.day, f.hour, f.minute, f.second);
  if (!base) return std::nullopt;
  // Added afterwards because TryCreate takes nothing finer than milliseconds.
  const std::int64_t ticks = base->Ticks() + f.fractionTicks;
  switch (f.zone) {
    case Zone::None: return DateTime(ticks, DateTimeKind::Unspecified);
    case Zone::Utc: {
      const DateTime utc(ticks, DateTimeKind::Utc);
      return keepUtc ? utc : utc.ToLocalTime();
    }
    // "10:00+02:00" is 08:00 UTC, which is then shown in device local time.
    case Zone::Offset: return DateTime(ticks - f.offsetTicks, DateTimeKind::Utc).ToLocalTime();
  }
  return std::nullopt;
}

// ---- The lenient general reader ----

struct Token {
  enum Type { Number, Word, Separator } type;
  // Views the string given to Tokenize, which must outlive the tokens. Its length matters as well:
  // it tells the year "0049" from the short form "49".
  std::string_view text;
  int value = 0;  // numbers
};

bool IsWordByte(char c) {
  // Bytes from 0x80 up count as letters, which keeps UTF-8 names such as "février" in one word.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

std::string_view WithoutDot(std::string_view w) {
  while (!w.empty() && w.back() == '.') w.remove_suffix(1);
  return w;
}

// Designators such as "a. m." hold blanks and dots; they are swapped for plain markers first.
std::string ReplaceDesignator(std::string text, std::string_view designator, std::string_view marker) {
  // Designators made of letters alone are already single words and are matched later by
  // ParseGeneral. An empty one would match at every position.
  if (designator.empty() || std::all_of(designator.begin(), designator.end(), IsWordByte)) return text;
  for (std::size_t i = 0; i + designator.size() <= text.size(); ++i) {
    if (AsciiText::EqualsIgnoreCase(std::string_view(text).substr(i, designator.size()), designator)) {
      text.replace(i, designator.size(), marker);
      // Continues behind the inserted marker so that it is not searched again.
      i += marker.size();
    }
  }
  return text;
}

std::optional<std::vector<Token>> Tokenize(std::string_view s) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (IsWhite(c)) {
      ++i;
      continue;
    }
    std::size_t j = i;
    if (IsDigit(c)) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      // Nine digits fit in a 32-bit int (999,999,999), so the conversion below cannot overflow.
      if (j - i > 9) return std::nullopt;
      Token t{Token::Number, s.substr(i, j - i)};
      std::from_chars(s.data() + i, s.data() + j, t.value);
      tokens.push_back(t);
    } else if (IsWordByte(c)) {
      while (j < s.size() && (IsWordByte(s[j]) || (s[j] == '.' && j + 1 < s.size() && IsWordByte(s[j + 1])))) ++j;
      // The loop above keeps dots between letters, so "p.m." also ends up as one word.
      if (j < s.size() && s[j] == '.') ++j;  // "janv."
      tokens.push_back({Token::Word, s.substr(i, j - i)});
    } else {
      j = i + 1;
      tokens.push_back({Token::Separator, s.substr(i, 1)});
    }
    i = j;
  }
  return tokens;
}

int MonthFromName(std::string_view word, const Culture& c) {
  const std::string_view w = WithoutDot(word);
  // The caller's culture goes first and the invariant one second, so invariant month names are
  // understood under every culture. 0 means no match.
  for (const Culture* culture : {&c, &Culture::Invariant()}) {
    for (int m = 1; m <= 12; ++m) {
      if (AsciiText::EqualsIgnoreCase(w, WithoutDot(culture->monthName(m))) ||
          AsciiText::EqualsIgnoreCase(w, WithoutDot(culture->abbreviatedMonthName(m)))) {
        return m;
      }
    }
  }
  return 0;
}

// ParseGeneral merely tolerates day names; they are not compared with the date.
bool IsDayName(std::string_view word, const Culture& c) {
  const std::string_view w = WithoutDot(word);
  for (const Culture* culture : {&c, &Culture::Invariant()}) {
    for (int d = 0; d < 7; ++d) {
      if (AsciiText::EqualsIgnoreCase(w, WithoutDot(culture->dayName(d))) ||
          AsciiText::EqualsIgnoreCase(w, WithoutDot(culture->abbreviatedDayName(d)))) {
        return true;
      }
    }
  }
  return false;
}

// The order of day, month and year in the culture's short date, as a string such as "MDY".
std::string DateOrder(const Culture& c) {
  std::string order;
  for (char ch : c.shortDatePattern()) {
    // Takes the first appearance of each letter: "dd.MM.yyyy" gives "DMY". A pattern lacking one
    // of the three falls back to "MDY".
    const char k = ch == 'd' ? 'D' : ch == 'M' ? 'M' : ch == 'y' ? 'Y' : 0;
    if (k != 0 && order.find(k) == std::string::npos) order.push_back(k);
  }
  return order.size() == 3 ? order : "MDY";
}

int ExpandYear(const Token& t) {
  // One or two digits are a short year: 49 is 2049, 50 is 1950. Longer texts are taken as written.
  if (t.text.size() <= 2) return t.value <= 49 ? 2000 + t.value : 1900 + t.value;
  return t.value;
}

// Three digits or a value above 31 cannot be a day of the month.
bool LooksLikeYear(const Token& t) { return t.text.size() >= 3 || t.value > 31; }

// First the tokens are sorted into time, zone, AM/PM, month name and loose numbers; then the loose
// numbers are assigned to year, month and day by how many there are and by the culture's order.
// Ranges are left to Build.
std::optional<Fields> ParseGeneral(std::string_view text, const Culture& c) {
  // The tokens point into this copy, so it must stay unchanged once Tokenize has run.
  std::string prepared(text);
  prepared = ReplaceDesignator(prepared, c.amDesignator(), " AM ");
  prepared = ReplaceDesignator(prepared, c.pmDesignator(), " PM ");
  const auto tokensOpt = Tokenize(prepared);
  if (!tokensOpt) return std::nullopt;
  const std::vector<Token>& tokens = *tokensOpt;
  const std::string_view timeSep = c.timeSeparator();
  auto isTimeSep = [&](std::size_t k) {
    return k < tokens.size() && tokens[k].type == Token::Separator && (tokens[k].text == ":" || tokens[k].text == timeSep);
  };
  auto isNumber = [&](std::size_t k) { return k < tokens.size() && tokens[k].type == Token::Number; };

  Fields f;
  bool haveTime = false;
  int meridiem = 0;  // 1 AM, 2 PM
  int monthByName = 0;
  std::vector<Token> dateNumbers;
  std::size_t k = 0;
  while (k < tokens.size()) {
    const Token& t = tokens[k];
    // Tested before the plain number case, which would otherwise collect the hour and minute as
    // date parts.
    if (t.type == Token::Number && isTimeSep(k + 1) && isNumber(k + 2)) {
      if (haveTime) return std::nullopt;
      haveTime = true;
      f.hour = t.value;
      f.minute = tokens[k + 2].value;
      k += 3;
      if (isTimeSep(k) && isNumber(k + 1)) {
        f.second = tokens[k + 1].value;
        k += 2;
        if (k + 1 < tokens.size() && tokens[k].type == Token::Separator &&
            (tokens[k].text == "." || tokens[k].text == c.decimalSeparator()) && isNumber(k + 1)) {
          f.fractionTicks = FractionTicks(tokens[k + 1].text);
          k += 2;
        }
      }
      // An offset right after the time: +hh[:mm] or -hh[:mm].
      if (k + 1 < tokens.size() && tokens[k].type == Token::Separator &&
          (tokens[k].text == "+" || tokens[k].text == "-") && isNumber(k + 1)) {
        const bool negative = tokens[k].text == "-";
        int hh = tokens[k + 1].value, mm = 0;
        // Four digits hold hours and minutes together: "0530" has the value 530, giving 5 and 30.
        if (tokens[k + 1].text.size() == 4) {
          hh = tokens[k + 1].value / 100;
          mm = tokens[k + 1].value % 100;
        } else if (tokens[k + 1].text.size() > 2) {
          return std::nullopt;
        }
        k += 2;
        if (isTimeSep(k) && isNumber(k + 1)) {
          mm = tokens[k + 1].value;
          k += 2;
        }
        if (hh > 14 || mm > 59) return std::nullopt;
        f.zone = Zone::Offset;
        f.offsetTicks = (negative ? -1 : 1) * (hh * TimeSpan::TicksPerHour + mm * TimeSpan::TicksPerMinute);
      }
      // k already stands behind the time, so the increment at the end of the loop must be skipped.
      continue;
    }
    if (t.type == Token::Number) {
      dateNumbers.push_back(t);
    } else if (t.type == Token::Word) {
      if (AsciiText::EqualsIgnoreCase(t.text, "AM") || AsciiText::EqualsIgnoreCase(t.text, c.amDesignator())) {
        if (meridiem != 0) return std::nullopt;
        meridiem = 1;
      } else if (AsciiText::EqualsIgnoreCase(t.text, "PM") || AsciiText::EqualsIgnoreCase(t.text, c.pmDesignator())) {
        if (meridiem != 0) return std::nullopt;
        meridiem = 2;
      } else if (AsciiText::EqualsIgnoreCase(t.text, "Z") || AsciiText::EqualsIgnoreCase(t.text, "GMT") || AsciiText::EqualsIgnoreCase(t.text, "UTC")) {
        // A text may name its zone once; "Z" after an offset fails.
        if (f.zone != Zone::None) return std::nullopt;
        f.zone = Zone::Utc;
      } else if (const int m = MonthFromName(t.text, c); m != 0) {
        if (monthByName != 0) return std::nullopt;
        monthByName = m;
      } else if (!IsDayName(t.text, c) && !AsciiText::EqualsIgnoreCase(t.text, "T")) {
        return std::nullopt;  // a word that is no part of a date
      }
    } else if (t.text != "/" && t.text != "-" && t.text != "." && t.text != "," && t.text != c.dateSeparator()) {
      return std::nullopt;
    }
    ++k;
  }

  // Read once, so that the parts filled in from it belong to the same day even around midnight.
  const DateTime today = DateTime::Today();
  if (monthByName != 0) {
    f.month = monthByName;
    if (dateNumbers.size() == 1) {
      // "March 2024" means the first of that month, "5 March" that day in the current year.
      if (LooksLikeYear(dateNumbers[0])) {
        f.year = dateNumbers[0].value;
        f.day = 1;
      } else {
        f.year = today.Year();
        f.day = dateNumbers[0].value;
      }
    } else if (dateNumbers.size() == 2) {
      // The year is expected last, as in "March 5, 2024", unless only the first number can be one,
      // as in "2024 March 5".
      const bool firstIsYear = LooksLikeYear(dateNumbers[0]) && !LooksLikeYear(dateNumbers[1]);
      f.year = ExpandYear(dateNumbers[firstIsYear ? 0 : 1]);
      f.day = dateNumbers[firstIsYear ? 1 : 0].value;
    } else {
      return std::nullopt;
    }
  } else if (dateNumbers.size() == 3) {
    std::string order = DateOrder(c);
    // A first number of three or more digits must be the year, whatever the culture. Otherwise
    // "3/4/05" is 4 March 2005 under "MDY" and 3 April 2005 under "DMY".
    if (dateNumbers[0].text.size() >= 3) order = "YMD";
    for (std::size_t n = 0; n < 3; ++n) {
      switch (order[n]) {
        case 'Y': f.year = ExpandYear(dateNumbers[n]); break;
        case 'M': f.month = dateNumbers[n].value; break;
        default: f.day = dateNumbers[n].value; break;
      }
    }
  } else if (dateNumbers.size() == 2) {
    // With a recognizable year the other number is the month: "3/2024" is 1 March 2024. Without
    // one, the two are day and month in the culture's order, in the current year.
    if (LooksLikeYear(dateNumbers[0]) || LooksLikeYear(dateNumbers[1])) {
      const bool firstIsYear = LooksLikeYear(dateNumbers[0]);
      f.year = ExpandYear(dateNumbers[firstIsYear ? 0 : 1]);
      f.month = dateNumbers[firstIsYear ? 1 : 0].value;
      f.day = 1;
    } else {
      const std::string order = DateOrder(c);
      const bool monthFirst = order.find('M') < order.find('D');
      f.year = today.Year();
      f.month = dateNumbers[monthFirst ? 0 : 1].value;
      f.day = dateNumbers[monthFirst ? 1 : 0].value;
    }
  } else if (dateNumbers.empty() && haveTime) {
    f.year = today.Year();
    f.month = today.Month();
    f.day = today.Day();
  } else {
    return std::nullopt;
  }

  if (meridiem != 0) {
    // AM or PM needs a time on the 12-hour clock, so "15:00 PM" fails. 12 AM becomes 0, 12 PM
    // stays 12 and 3 PM becomes 15.
    if (!haveTime || f.hour > 12) return std::nullopt;
    if (meridiem == 1 && f.hour == 12) f.hour = 0;
    if (meridiem == 2 && f.hour < 12) f.hour += 12;
  }
  return f;
}

}  // namespace

std::optional<DateTime> DateTime::Parse(std::string_view text) { return Parse(text, Culture::Current()); }

std::optional<DateTime> DateTime::Parse(std::string_view text, const Culture& culture) {
  const std::string_view s = Trim(text);
  if (s.empty()) return std::nullopt;
  // ISO comes first so that such texts mean the same under every culture. Once the shape matches,
  // the result is final: "2024-13-01" fails in Build without a try by the general reader.
  if (const auto iso = ParseIso(s)) return Build(*iso, false);
  if (const auto general = ParseGeneral(s, culture)) return Build(*general, false);
  return std::nullopt;
}

bool DateTime::TryParse(std::string_view text, DateTime& out) {
  const auto v = Parse(text);
  // out keeps its old value when parsing fails.
  if (v) out = *v;
  return v.has_value();
}

// Reads what the "O" format writes and accepts only the ISO shape. A "Z" text stays Utc instead of
// turning into local time as in Parse.
std::optional<DateTime> DateTime::ParseRoundTrip(std::string_view text) {
  const auto iso = ParseIso(Trim(text));
  if (!iso) return std::nullopt;
  return Build(*iso, true);
}

}  // namespace engine
