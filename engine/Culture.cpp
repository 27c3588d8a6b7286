/*
 * Turns numbers into text and text into numbers by the conventions of a fixed table of cultures,
 * and keeps track of which culture applies. CultureRegistry builds one Culture per table row on
 * first use; Current() picks the thread's own, then the device's, then the one the environment
 * names. Formatting brings floats and custom-pattern values to a Decimal digit string, rounds it
 * there and lays it out with the culture's signs and separators. Parsing gives nullopt unless the
 * whole trimmed text fits. Selected cultures are held by bare pointer, so they must outlive their
 * selection.
 */
#include "engine/Culture.h"

#include "engine/AsciiText.h"
#include "engine/GlobalState.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

namespace engine {

// One row of the table below. Rows are filled by position, so the order of the fields here must
// match the order of the values there. The views refer to string literals and own nothing.
struct CultureData {
  std::string_view name;
  std::string_view decimal;
  std::string_view group;
  std::string_view negative;
  std::string_view positive;
  std::string_view dateSeparator;
  std::string_view timeSeparator;
  std::string_view am;
  std::string_view pm;
  std::string_view shortDate;
  std::string_view longDate;
  std::string_view shortTime;
  std::string_view longTime;
  std::array<std::string_view, 12> months;
  std::array<std::string_view, 12> monthsShort;
  std::array<std::string_view, 7> days;
  std::array<std::string_view, 7> daysShort;
};

namespace {

constexpr std::array<std::string_view, 12> kEnglishMonths{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 12> kEnglishMonthsShort{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kEnglishDays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 7> kEnglishDaysShort{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Narrow no-break space and no-break space, as UTF-8.
constexpr std::string_view kNarrowNbsp = "\xE2\x80\xAF";
constexpr std::string_view kNbsp = "\xC2\xA0";

// The first two rows are read by index, by Invariant() and EnUS(), so they must stay in place; for
// the rest, order decides which row a bare language finds first, as "en" finds en-US before en-GB.
// Some literals are split, as in "d\xC3\xA9" "cembre", because a hex escape would otherwise take
// the following c as one more digit.
const CultureData kCultures[] = {
    {"", ".", ",", "-", "+", "/", ":", "AM", "PM", "MM/dd/yyyy", "dddd, dd MMMM yyyy", "HH:mm", "HH:mm:ss",
     kEnglishMonths, kEnglishMonthsShort, kEnglishDays, kEnglishDaysShort},
    {"en-US", ".", ",", "-", "+", "/", ":", "AM", "PM", "M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm tt",
     "h:mm:ss tt", kEnglishMonths, kEnglishMonthsShort, kEnglishDays, kEnglishDaysShort},
    {"en-GB", ".", ",", "-", "+", "/", ":", "am", "pm", "dd/MM/yyyy", "dd MMMM yyyy", "HH:mm", "HH:mm:ss",
     kEnglishMonths, kEnglishMonthsShort, kEnglishDays, kEnglishDaysShort},
    {"de-DE", ",", ".", "-", "+", ".", ":", "AM", "PM", "dd.MM.yyyy", "dddd, d. MMMM yyyy", "HH:mm", "HH:mm:ss",
     {"Januar", "Februar", "M\xC3\xA4rz", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
      "November", "Dezember"},
     {"Jan.", "Feb.", "M\xC3\xA4rz", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."},
     {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
     {"So.", "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa."}},
    {"fr-FR", ",", kNarrowNbsp, "-", "+", "/", ":", "AM", "PM", "dd/MM/yyyy", "dddd d MMMM yyyy", "HH:mm",
     "HH:mm:ss",
     {"janvier", "f\xC3\xA9vrier", "mars", "avril", "mai", "juin", "juillet", "ao\xC3\xBBt", "septembre",
      "octobre", "novembre", "d\xC3\xA9" "cembre"},
     {"janv.", "f\xC3\xA9vr.", "mars", "avr.", "mai", "juin", "juil.", "ao\xC3\xBBt", "sept.", "oct.", "nov.",
      "d\xC3\xA9" "c."},
     {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
     {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."}},
    {"es-ES", ",", ".", "-", "+", "/", ":", "a. m.", "p. m.", "dd/MM/yyyy", "dddd, d 'de' MMMM 'de' yyyy", "H:mm",
     "H:mm:ss",
     {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre",
      "noviembre", "diciembre"},
     {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sept", "oct", "nov", "dic"},
     {"domingo", "lunes", "martes", "mi\xC3\xA9rcoles", "jueves", "viernes", "s\xC3\xA1" "bado"},
     {"dom", "lun", "mar", "mi\xC3\xA9", "jue", "vie", "s\xC3\xA1" "b"}},
    {"it-IT", ",", ".", "-", "+", "/", ":", "AM", "PM", "dd/MM/yyyy", "dddd d MMMM yyyy", "HH:mm", "HH:mm:ss",
     {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre", "ottobre",
      "novembre", "dicembre"},
     {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"},
     {"domenica", "luned\xC3\xAC", "marted\xC3\xAC", "mercoled\xC3\xAC", "gioved\xC3\xAC", "venerd\xC3\xAC",
      "sabato"},
     {"dom", "lun", "mar", "mer", "gio", "ven", "sab"}},
    {"pt-BR", ",", ".", "-", "+", "/", ":", "AM", "PM", "dd/MM/yyyy", "dddd, d 'de' MMMM 'de' yyyy", "HH:mm",
     "HH:mm:ss",
     {"janeiro", "fevereiro", "mar\xC3\xA7o", "abril", "maio", "junho", "julho", "agosto", "setembro", "outubro",
      "novembro", "dezembro"},
     {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"},
     {"domingo", "segunda-feira", "ter\xC3\xA7" "a-feira", "quarta-feira", "quinta-feira", "sexta-feira",
      "s\xC3\xA1" "bado"},
     {"dom", "seg", "ter", "qua", "qui", "sex", "s\xC3\xA1" "b"}},
};

}  // namespace

struct CultureRegistry {
  // Held by pointer, so a Culture's address does not depend on the vector growing; callers keep
  // references and pointers to these objects.
  std::vector<std::unique_ptr<Culture>> cultures;
  CultureRegistry() {
    for (const CultureData& data : kCultures) cultures.push_back(std::unique_ptr<Culture>(new Culture(data)));
  }
  static const CultureRegistry& Get() {
    static const CultureRegistry registry;
    return registry;
  }
};

namespace {

// Null means that this thread follows the device culture.
thread_local const Culture* tCurrent = nullptr;
// Null means that the environment decides.
std::atomic<const Culture*> gDevice{nullptr};

const Culture& FromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string_view v(value);
    v = v.substr(0, std::min(v.find('.'), v.find('@')));  // "de_DE.UTF-8" -> "de_DE"
    // A value such as ".UTF-8" is cut down to nothing, which Find takes for the invariant culture;
    // the name test sends it to en-US instead.
    if (const Culture* c = Culture::Find(v); c != nullptr && !c->name().empty()) return *c;
    return Culture::EnUS();  // the first variable that is set decides, as the C library does
  }
  return Culture::EnUS();
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  return s;
}

bool StartsWith(std::string_view s, std::size_t pos, std::string_view prefix) {
  // pos must not exceed s.size(), or the subtraction wraps. An empty prefix never matches, so a
  // loop that skips matches cannot stand still.
  return !prefix.empty() && s.size() - pos >= prefix.size() && s.compare(pos, prefix.size(), prefix) == 0;
}

// ---- Decimal digit strings ----

// value = (negative ? -1 : 1) * 0.d1 d2 d3 ... * 10^scale; digits carry no trailing zeros and an
// empty digit string is zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  // Where the decimal point falls, counted from the front of digits: 123.45 is "12345" with scale
  // 3, and 0.00123 is "123" with scale -2.
  int scale = 0;
};

void TrimTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  // Dropping zeros at the end leaves the scale alone, since it counts from the front: "1200" and
  // "12" with scale 4 are both 1200. Zero gets scale 0 so that it has one form.
  if (d.digits.empty()) d.scale = 0;
}

// From scientific text "d.ddde+XX" (sign already removed).
Decimal FromScientific(std::string_view text, bool negative) {
  // Traced: "1.2345e+02" gives digits "12345" and exponent 2, so the scale is 3.
  Decimal d;
  d.negative = negative;
  const std::size_t e = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, e);
  for (char c : mantissa) {
    // Keeping only digits drops the decimal point, whichever character the C locale made snprintf
    // write.
    if (c >= '0' && c <= '9') d.digits.push_back(c);
  }
  int exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view ex = text.substr(e + 1);
    // std::from_chars does not accept a leading plus sign, which printf writes.
    if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
    std::from_chars(ex.data(), ex.data() + ex.size(), exponent);
  }
  // Leading zeros only occur for zero itself.
  std::size_t lead = 0;
  while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
  if (lead == d.digits.size()) {
    d.digits.clear();
    d.scale = 0;
    return d;
  }
  d.digits.erase(0, lead);
  d.scale = exponent + 1 - static_cast<int>(lead);
  TrimTrailingZeros(d);
  return d;
}

Decimal FromDouble(double v, int significant) {
  char buf[64];
  // %e prints one digit before the point, hence significant - 1 after it. The sign is taken by
  // signbit because it also sees -0.0. Callers handle NaN and infinity first.
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
  return FromScientific(buf, std::signbit(v));
}

template <class F>
Decimal Shortest(F v) {
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back as the same F. That is
  // why v must stay a float for floats: 0.1f gives "1e-01", not the longer digits of its double.
  const auto result = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  return FromScientific(std::string_view(buf, static_cast<std::size_t>(result.ptr - buf)), std::signbit(v));
}

Decimal FromUnsigned(std::uint64_t magnitude, bool negative) {
  Decimal d;
  d.negative = negative;
  d.digits = std::to_string(magnitude);
  d.scale = static_cast<int>(d.digits.size());
  if (magnitude == 0) {
    d.digits.clear();
    d.scale = 0;
  }
  TrimTrailingZeros(d);
  return d;
}

std::uint64_t Magnitude(std::int64_t v) {
  // Negating the smallest int64 would overflow, so v + 1 is negated and the 1 added back unsigned,
  // which gives 9223372036854775808 for it.
  return v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1u : static_cast<std::uint64_t>(v);
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundDigits(Decimal& d, int keep) {
  // A negative count means that the value is below a tenth of the last kept place, so it rounds to
  // zero: 0.004 to one decimal has scale -2 and keep -1.
  if (keep < 0) {
    d.digits.clear();
    d.scale = 0;
    return;
  }
  const auto k = static_cast<std::size_t>(keep);
  if (k >= d.digits.size()) return;
  const bool up = d.digits[k] >= '5';
  d.digits.resize(k);
  if (up) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      const auto ui = static_cast<std::size_t>(i);
      if (d.digits[ui] == '9') {
        d.digits[ui] = '0';
      } else {
        ++d.digits[ui];
        break;
      }
    }
    // The carry went past the front, so a 1 is put there and the point moves: 9.96 to one decimal
    // goes from "996" to "100" with scale 2, which is 10. With keep 0 the same step turns 0.6 into
    // 1.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.scale;
    }
  }
  TrimTrailingZeros(d);
}

char DigitAt(const Decimal& d, int i) {
  // Positions outside the stored digits read as zero, which stands in for trimmed zeros on the
  // right and for the zeros after the point when the scale is negative.
  return (i >= 0 && static_cast<std::size_t>(i) < d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
}

std::string Group(const std::string& integerDigits, std::string_view separator) {
  std::string out;
  const std::size_t n = integerDigits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A separator goes where the digits left are a multiple of three: in "1234567" before the 2
    // and the 5. The test on i keeps one from leading "123456".
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out.push_back(integerDigits[i]);
  }
  return out;
}

struct NumericPattern {
  std::string prefix, suffix;
  // Fewest digits before the point; shorter numbers are padded with zeros. The fraction is rounded
  // to maxFraction and then loses end zeros down to minFraction.
  int minInteger = 0;
  int minFraction = 0;
  int maxFraction = 0;
  bool grouping = false;
};

NumericPattern ParsePattern(std::string_view pattern) {
  pattern = pattern.substr(0, pattern.find(';'));  // only the first section is used
  NumericPattern p;
  // Text before the first placeholder or separator and after the last is literal. In "$#,##0.0#"
  // the prefix is "$", the integer part asks for one digit and grouping, and the fraction for one
  // to two digits.
  const std::size_t first = pattern.find_first_of("0#.,");
  const std::size_t last = pattern.find_last_of("0#.,");
  if (first == std::string_view::npos) {
    p.prefix = std::string(pattern);
    return p;
  }
  p.prefix = std::string(pattern.substr(0, first));
  p.suffix = std::string(pattern.substr(last + 1));
  const std::string_view body = pattern.substr(first, last - first + 1);
  const std::size_t point = body.find('.');
  const std::string_view integer = body.substr(0, point);
  bool seenPlaceholder = false;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    const char c = integer[i];
    if (c == '0') ++p.minInteger;
    if (c == '0' || c == '#') seenPlaceholder = true;
    // A comma between placeholders groups; one at the end would scale, which nothing uses.
    if (c == ',' && seenPlaceholder && integer.find_first_of("0#", i) != std::string_view::npos) p.grouping = true;
  }
  if (point != std::string_view::npos) {
    for (char c : body.substr(point + 1)) {
      if (c == '0') {
        p.maxFraction++;
        // A 0 also makes the places before it mandatory: "0.0#" gives 1 to 2 decimals, "0.#0"
        // gives exactly 2.
        p.minFraction = p.maxFraction;
      } else if (c == '#') {
        p.maxFraction++;
      }
    }
  }
  return p;
}

}  // namespace

// ---- Culture objects ----

Culture::Culture(const CultureData& data) : data_(data), name_(data.name) {}

const Culture& Culture::Invariant() { return *CultureRegistry::Get().cultures[0]; }
const Culture& Culture::EnUS() { return *CultureRegistry::Get().cultures[1]; }

// Tries the full name first, ignoring case and reading _ as -. A name without a region then takes
// the first culture of that language, so "de" finds de-DE; "de-AT" has a region and finds nothing.
// The empty name finds the invariant culture.
const Culture* Culture::Find(std::string_view name) {
  std::string normalized(name);
  std::replace(normalized.begin(), normalized.end(), '_', '-');
  const auto& all = CultureRegistry::Get().cultures;
  for (const auto& c : all) {
    if (AsciiText::EqualsIgnoreCase(c->name(), normalized)) return c.get();
  }
  if (normalized.find('-') == std::string::npos && !normalized.empty()) {
    for (const auto& c : all) {
      const std::string& n = c->name();
      if (n.size() > normalized.size() && n[normalized.size()] == '-' &&
          AsciiText::EqualsIgnoreCase(std::string_view(n).substr(0, normalized.size()), normalized)) {
        return c.get();
      }
    }
  }
  return nullptr;
}

const Culture& Culture::Current() { return tCurrent != nullptr ? *tCurrent : Device(); }
void Culture::SetCurrent(const Culture& culture) { tCurrent = &culture; }
void Culture::ResetCurrent() { tCurrent = nullptr; }

const Culture& Culture::Device() {
  const Culture* device = gDevice.load(std::memory_order_acquire);
  if (device != nullptr) return *device;
  // Read once: later changes to the environment variables do not show.
  static const Culture& fromEnvironment = FromEnvironment();
  return fromEnvironment;
}

void Culture::SetDevice(const Culture& culture) { gDevice.store(&culture, std::memory_order_release); }
void Culture::ResetDevice() { gDevice.store(nullptr, std::memory_order_release); }

namespace {
// The device culture, and the calling thread's own; other threads' cultures end with them.
[[maybe_unused]] const bool kReset = GlobalState::Register("culture", [] {
  Culture::ResetDevice();
  Culture::ResetCurrent();
});
}  // namespace

const std::string& Culture::name() const { return name_; }
std::string_view Culture::decimalSeparator() const { return data_.decimal; }
std::string_view Culture::groupSeparator() const { return data_.group; }
std::string_view Culture::negativeSign() const { return data_.negative; }
std::string_view Culture::positiveSign() const { return data_.positive; }
std::string_view Culture::dateSeparator() const { return data_.dateSeparator; }
std::string_view Culture::timeSeparator() const { return data_.timeSeparator; }
std::string_view Culture::amDesignator() const { return data_.am; }
std::string_view Culture::pmDesignator() const { return data_.pm; }
std::string_view Culture::shortDatePattern() const { return data_.shortDate; }
std::string_view Culture::longDatePattern() const { return data_.longDate; }
std::string_view Culture::shortTimePattern() const { return data_.shortTime; }
std::string_view Culture::longTimePattern() const { return data_.longTime; }

std::string_view Culture::monthName(int month) const {
  // Months count from 1 and days of the week from 0, which is Sunday; numbers outside the range
  // give an empty view.
  return (month >= 1 && month <= 12) ? data_.months[static_cast<std::size_t>(month - 1)] : std::string_view();
}
std::string_view Culture::abbreviatedMonthName(int month) const {
  return (month >= 1 && month <= 12) ? data_.monthsShort[static_cast<std::size_t>(month - 1)] : std::string_view();
}
std::string_view Culture::dayName(int dayOfWeek) const {
  return (dayOfWeek >= 0 && dayOfWeek <= 6) ? data_.days[static_cast<std::size_t>(dayOfWeek)] : std::string_view();
}
std::string_view Culture::abbreviatedDayName(int dayOfWeek) const {
  return (dayOfWeek >= 0 && dayOfWeek <= 6) ? data_.daysShort[static_cast<std::size_t>(dayOfWeek)]
                                            : std::string_view();
}

// ---- Formatting ----

namespace {

std::string NonFinite(const Culture& c, double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? std::string(c.negativeSign()) + "Infinity" : std::string("Infinity");
}

std::string ApplyPattern(const Culture& c, Decimal d, const NumericPattern& p) {
  // scale digits stand before the point, so this keeps maxFraction after it. d is a copy because
  // rounding changes it.
  RoundDigits(d, d.scale + p.maxFraction);
  std::string integer;
  // scale is read again after rounding, since a carry can lengthen the number: 999.5 with "0"
  // becomes scale 4 and prints 1000.
  for (int i = 0; i < d.scale; ++i) integer.push_back(DigitAt(d, i));
  if (static_cast<int>(integer.size()) < p.minInteger) {
    integer.insert(0, static_cast<std::size_t>(p.minInteger) - integer.size(), '0');
  }
  std::string fraction;
  // Filled to maxFraction first, then cut back towards minFraction while it ends in zeros: 1.5
  // with "0.0##" goes from "500" to "5".
  for (int i = 0; i < p.maxFraction; ++i) fraction.push_back(DigitAt(d, d.scale + i));
  while (static_cast<int>(fraction.size()) > p.minFraction && fraction.back() == '0') fraction.pop_back();

  std::string out;
  // A value that rounds to zero shows no sign.
  if (d.negative && !d.digits.empty()) out += c.negativeSign();
  // The sign comes before the literal prefix, so -5 with "$0" is "-$5".
  out += p.prefix;
  out += p.grouping ? Group(integer, c.groupSeparator()) : integer;
  if (!fraction.empty()) {
    out += c.decimalSeparator();
    out += fraction;
  }
  out += p.suffix;
  return out;
}

// The general layout: fixed notation unless the decimal exponent is beyond maxDigits or below -4.
std::string LayoutGeneral(const Culture& c, const Decimal& d, int maxDigits, bool keepNegativeZero) {
  std::string out;
  if (d.negative && (!d.digits.empty() || keepNegativeZero)) out += c.negativeSign();
  // Zero has no digits to lay out; with keepNegativeZero it may carry a sign, as "-0".
  if (d.digits.empty()) return out + "0";
  const int n = static_cast<int>(d.digits.size());
  // scale is the decimal exponent plus one. With 7 digits, 1234567 stays fixed while 12345678 has
  // scale 8 and gives "1.234568E+07"; 0.000123 has scale -3 and stays fixed, 0.0000123 becomes
  // "1.23E-05".
  if (d.scale > maxDigits || d.scale < -3) {
    out.push_back(d.digits[0]);
    if (n > 1) {
      out += c.decimalSeparator();
      out.append(d.digits, 1, std::string::npos);
    }
    const int exponent = d.scale - 1;
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 2) out += '0';
    out += e;
    return out;
  }
  if (d.scale <= 0) {
    out += '0';
    out += c.decimalSeparator();
    out.append(static_cast<std::size_t>(-d.scale), '0');
    out += d.digits;
    return out;
  }
  for (int i = 0; i < d.scale; ++i) out.push_back(DigitAt(d, i));
  if (n > d.scale) {
    out += c.decimalSeparator();
    out.append(d.digits, static_cast<std::size_t>(d.scale), std::string::npos);
  }
  return out;
}

std::string Fixed(const Culture& c, Decimal d, int decimals) {
  NumericPattern p;
  p.minInteger = 1;
  // Equal bounds keep end zeros, so 1.5 with 2 decimals is "1.50"; a negative count acts as 0.
  p.minFraction = p.maxFraction = std::clamp(decimals, 0, 99);
  return ApplyPattern(c, std::move(d), p);
}

}  // namespace

std::string Culture::FormatInt(std::int64_t value) const {
  std::string out;
  if (value < 0) out += negativeSign();
  out += std::to_string(Magnitude(value));
  return out;
}

std::string Culture::FormatUInt(std::uint64_t value) const { return std::to_string(value); }

std::string Culture::FormatGrouped(std::int64_t value) const { return FormatCustom(value, "#,##0"); }

std::string Culture::FormatCustom(float value, std::string_view pattern) const {
  if (!std::isfinite(value)) return NonFinite(*this, value);
  // Seven significant digits hide the binary tail of a float, so 0.1f reads as 0.1. Places beyond
  // the seventh become zeros: 16777216 with "0" prints 16777220.
  return ApplyPattern(*this, FromDouble(value, 7), ParsePattern(pattern));
}

std::string Culture::FormatCustom(double value, std::string_view pattern) const {
  if (!std::isfinite(value)) return NonFinite(*this, value);
  return ApplyPattern(*this, FromDouble(value, 15), ParsePattern(pattern));
}

std::string Culture::FormatCustom(std::int64_t value, std::string_view pattern) const {
  return ApplyPattern(*this, FromUnsigned(Magnitude(value), value < 0), ParsePattern(pattern));
}

std::string Culture::FormatFixed(float value, int decimals) const {
  if (!std::isfinite(value)) return NonFinite(*this, value);
  return Fixed(*this, FromDouble(value, 7), decimals);
}

std::string Culture::FormatFixed(double value, int decimals) const {
  if (!std::isfinite(value)) return NonFinite(*this, value);
  // The value is first rounded to 15 digits and then again in decimal. 2.675 is stored slightly
  // below that number, yet reads as 2.675 at 15 digits and so gives "2.68" with 2 decimals.
  return Fixed(*this, FromDouble(value, 15), decimals);
}

std::string Culture::FormatGeneral(float value) const {
  if (!std::isfinite(value)) return NonFinite(*this, value);
  return LayoutGeneral(*this, FromDouble(value, 7), 7, false);
}

std::string Culture::FormatGeneral(double value) const {
  if (!std::isfinite(value)) return NonFinite(*this, value);
  return LayoutGeneral(*this, FromDouble(value, 15), 15, false);
}

std::string Culture::FormatRoundTrip(float value) const {
  if (!std::isfinite(value)) return NonFinite(*this, value);
  const Decimal d = Shortest(value);
  // The shortest text can need more than 7 digits, and the limit grows with it: 16777216 prints in
  // full here, where FormatGeneral gives "1.677722E+07". The last argument keeps the sign of -0.
  return LayoutGeneral(*this, d, std::max(static_cast<int>(d.digits.size()), 7), true);
}

std::string Culture::FormatRoundTrip(double value) const {
  if (!std::isfinite(value)) return NonFinite(*this, value);
  const Decimal d = Shortest(value);
  return LayoutGeneral(*this, d, std::max(static_cast<int>(d.digits.size()), 15), true);
}

// ---- Parsing ----

namespace {

// Sign at the front: the culture's signs, and "-"/"+" whatever the culture.
std::size_t MatchSign(const Culture& c, std::string_view s, bool& negative) {
  // Returns the sign's length in bytes, or 0, and takes one sign at most: in "--5" the second
  // stays and fails the digit checks.
  negative = false;
  if (StartsWith(s, 0, c.negativeSign())) {
    negative = true;
    return c.negativeSign().size();
  }
  if (StartsWith(s, 0, c.positiveSign())) return c.positiveSign().size();
  return 0;
}

// The group separators a culture accepts in input: its own, and where that is a (narrow)
// no-break space, the ordinary space a user types instead.
std::size_t MatchGroup(const Culture& c, std::string_view s, std::size_t pos) {
  const std::string_view g = c.groupSeparator();
  if (StartsWith(s, pos, g)) return g.size();
  if (g == kNarrowNbsp || g == kNbsp) {
    if (StartsWith(s, pos, kNarrowNbsp)) return kNarrowNbsp.size();
    if (StartsWith(s, pos, kNbsp)) return kNbsp.size();
    if (pos < s.size() && s[pos] == ' ') return 1;
  }
  return 0;
}

template <class U>
std::optional<U> ParseMagnitude(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  U value{};
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Fails on overflow as well as on leftover characters, so a number too large for U is not cut
  // short.
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return std::nullopt;
  return value;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

struct IntegerText {
  bool negative = false;
  // Points into the caller's text and must not outlive it.
  std::string_view digits;
};

std::optional<IntegerText> SplitInteger(const Culture& c, std::string_view text) {
  std::string_view s = Trim(text);
  IntegerText t;
  // No group separators are taken here, unlike in CanonicalFloat: "1,234" is no integer in en-US
  // but reads as the float 1234.
  s.remove_prefix(MatchSign(c, s, t.negative));
  if (!AllDigits(s)) return std::nullopt;
  t.digits = s;
  return t;
}

// Reads a float in the culture's notation into plain ASCII ("-123.45e6") for from_chars.
std::optional<std::string> CanonicalFloat(const Culture& c, std::string_view text, bool& special, double& specialValue) {
  // There are three results: nullopt for text that is no number, an empty string with special set
  // for infinity and NaN, and otherwise the ASCII form. In de-DE, "-1.234,5" becomes "-1234.5".
  special = false;
  std::string_view s = Trim(text);
  bool negative = false;
  const std::size_t signLength = MatchSign(c, s, negative);
  std::string_view rest = s.substr(signLength);
  for (std::string_view infinity : {std::string_view("Infinity"), std::string_view("\xE2\x88\x9E")}) {
    if (AsciiText::EqualsIgnoreCase(rest, infinity)) {
      special = true;
      specialValue = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
      return std::string();
    }
  }
  if (AsciiText::EqualsIgnoreCase(s, "NaN")) {
    special = true;
    specialValue = std::numeric_limits<double>::quiet_NaN();
    return std::string();
  }

  std::string out;
  // A plus sign is dropped, because std::from_chars would refuse it.
  if (negative) out.push_back('-');
  std::size_t i = 0;
  bool anyDigit = false;
  // Integer part; group separators only after a digit.
  while (i < rest.size()) {
    if (rest[i] >= '0' && rest[i] <= '9') {
      out.push_back(rest[i++]);
      anyDigit = true;
      continue;
    }
    if (StartsWith(rest, i, c.decimalSeparator())) break;
    if (anyDigit) {
      // Group sizes are not checked: "1,2,3" reads as 123 in en-US.
      if (const std::size_t g = MatchGroup(c, rest, i); g > 0) {
        i += g;
        continue;
      }
    }
    break;
  }
  if (StartsWith(rest, i, c.decimalSeparator())) {
    i += c.decimalSeparator().size();
    out.push_back('.');
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') {
      out.push_back(rest[i++]);
      anyDigit = true;
    }
  }
  // Needs a digit on either side of the point: ".5" and "5." pass, a lone "." does not.
  if (!anyDigit) return std::nullopt;
  if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    bool expNegative = false;
    const std::size_t es = MatchSign(c, rest.substr(j), expNegative);
    j += es;
    if (expNegative) exponent.push_back('-');
    const std::size_t digitsStart = j;
    while (j < rest.size() && rest[j] >= '0' && rest[j] <= '9') exponent.push_back(rest[j++]);
    // An e without digits is left unread, so the length check below refuses "5e".
    if (j > digitsStart) {
      out += exponent;
      i = j;
    }
  }
  if (i != rest.size()) return std::nullopt;
  return out;
}

template <class F>
std::optional<F> ParseFloating(const Culture& c, std::string_view text) {
  bool special = false;
  double specialValue = 0;
  const std::optional<std::string> canonical = CanonicalFloat(c, text, special, specialValue);
  if (!canonical) return std::nullopt;
  if (special) return static_cast<F>(specialValue);
  const char* first = canonical->data();
  const char* last = first + canonical->size();
  F value{};
  // Parsed straight into F, so that a float is rounded once and not by way of double.
  const auto result = std::from_chars(first, last, value);
  if (result.ptr != last) return std::nullopt;
  if (result.ec == std::errc::result_out_of_range) {
    // Too small underflows to zero; too large is not a number of this type.
    long double wide = 0;
    const auto wideResult = std::from_chars(first, last, wide);
    // 1e-60 is out of range for a float but fits long double and is below 1, so it becomes zero
    // with its sign kept; 1e60 falls through to nullopt.
    if (wideResult.ec == std::errc() && std::fabs(wide) < 1.0L) return canonical->front() == '-' ? -F(0) : F(0);
    // Beyond long double too: decide by the sign of the exponent.
    const std::size_t e = canonical->find('e');
    if (wideResult.ec != std::errc() && e != std::string::npos && e + 1 < canonical->size() &&
        (*canonical)[e + 1] == '-') {
      return canonical->front() == '-' ? -F(0) : F(0);
    }
    return std::nullopt;
  }
  if (result.ec != std::errc()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int32_t> Culture::ParseInt(std::string_view text) const {
  const std::optional<std::int64_t> wide = ParseInt64(text);
  if (!wide || *wide < std::numeric_limits<std::int32_t>::min() || *wide > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*wide);
}

std::optional<std::int64_t> Culture::ParseInt64(std::string_view text) const {
  const std::optional<IntegerText> t = SplitInteger(*this, text);
  if (!t) return std::nullopt;
  const std::optional<std::uint64_t> magnitude = ParseMagnitude<std::uint64_t>(t->digits);
  if (!magnitude) return std::nullopt;
  constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (t->negative) {
    if (*magnitude > kMaxPositive + 1) return std::nullopt;
    // The smallest value has a magnitude one above the largest positive one, so it cannot be cast
    // and then negated.
    if (*magnitude == kMaxPositive + 1) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(*magnitude);
  }
  if (*magnitude > kMaxPositive) return std::nullopt;
  return static_cast<std::int64_t>(*magnitude);
}

std::optional<std::uint64_t> Culture::ParseUInt64(std::string_view text) const {
  const std::optional<IntegerText> t = SplitInteger(*this, text);
  if (!t) return std::nullopt;
  const std::optional<std::uint64_t> magnitude = ParseMagnitude<std::uint64_t>(t->digits);
  if (!magnitude) return std::nullopt;
  // "-0" is accepted as zero; other negative input is refused.
  if (t->negative && *magnitude != 0) return std::nullopt;
  return magnitude;
}

std::optional<float> Culture::ParseFloat(std::string_view text) const { return ParseFloating<float>(*this, text); }
std::optional<double> Culture::ParseDouble(std::string_view text) const { return ParseFloating<double>(*this, text); }

bool Culture::TryParseInt(std::string_view text, std::int32_t& out) const {
  const auto v = ParseInt(text);
  if (v) out = *v;
  return v.has_value();
}

bool Culture::TryParseFloat(std::string_view text, float& out) const {
  const auto v = ParseFloat(text);
  if (v) out = *v;
  return v.has_value();
}

// ---- Scopes ----

CultureScope::CultureScope(const Culture& culture) : previous_(tCurrent) { tCurrent = &culture; }
// previous_ was read from tCurrent itself, not from Current(), so a thread that followed the
// device goes back to doing so. Scopes must end on the thread that opened them, innermost first.
CultureScope::~CultureScope() { tCurrent = previous_; }

DeviceCultureScope::DeviceCultureScope(const Culture& culture) : previous_(gDevice.load()) {
  // The device culture is shared by all threads, so a scope is felt in each thread without a
  // culture of its own, and overlapping scopes must end in reverse order.
  Culture::SetDevice(culture);
}
DeviceCultureScope::~DeviceCultureScope() { gDevice.store(previous_); }

}  // namespace engine
