#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct CultureData;

// How one language and region writes numbers and dates. Every thread has a current culture:
// the device culture until the thread sets its own. Culture objects live for the whole process,
// so references to them never dangle.
//
// Known names: "" (invariant), "en-US", "en-GB", "de-DE", "fr-FR", "es-ES", "it-IT", "pt-BR".
class Culture {
 public:
  static const Culture& Invariant();
  static const Culture& EnUS();
  // Case-insensitive; "de_DE" is read as "de-DE"; a bare language ("de") picks its first region.
  // nullptr when the name is not known.
  static const Culture* Find(std::string_view name);

  // This thread's culture (the device culture until SetCurrent).
  static const Culture& Current();
  static void SetCurrent(const Culture& culture);
  // The thread follows the device culture again.
  static void ResetCurrent();

  // The device's culture: from the environment (LC_ALL, LC_NUMERIC, LANG) unless set; en-US when
  // the environment names nothing known.
  static const Culture& Device();
  static void SetDevice(const Culture& culture);
  static void ResetDevice();

  const std::string& name() const;
  bool operator==(const Culture& other) const { return this == &other; }

  std::string_view decimalSeparator() const;
  std::string_view groupSeparator() const;
  std::string_view negativeSign() const;
  std::string_view positiveSign() const;
  std::string_view dateSeparator() const;
  std::string_view timeSeparator() const;
  std::string_view amDesignator() const;
  std::string_view pmDesignator() const;
  std::string_view shortDatePattern() const;  // "M/d/yyyy" in en-US
  std::string_view longDatePattern() const;
  std::string_view shortTimePattern() const;
  std::string_view longTimePattern() const;   // "h:mm:ss tt" in en-US
  std::string_view monthName(int month) const;             // 1..12
  std::string_view abbreviatedMonthName(int month) const;  // 1..12
  std::string_view dayName(int dayOfWeek) const;           // 0 = Sunday
  std::string_view abbreviatedDayName(int dayOfWeek) const;

  // ---- Formatting ----
  // Plain decimal integer without group separators: "-5", "8000".
  std::string FormatInt(std::int64_t value) const;
  std::string FormatUInt(std::uint64_t value) const;
  // "#,##0": group separators, no decimals ("1,234,567", "-1,234", "0").
  std::string FormatGrouped(std::int64_t value) const;
  // Custom numeric patterns made of '0', '#', ',' and '.', with literal text before or after:
  // "#,##0", ".0" (no digit before the point for values between -1 and 1), "0.0", "0.##",
  // "#,##0.00". A float is first taken to 7 significant digits, a double to 15, then rounded
  // half away from zero, so that a value shows and saves with the same digits on every
  // machine and stored texts read back as they were written.
  std::string FormatCustom(float value, std::string_view pattern) const;
  std::string FormatCustom(double value, std::string_view pattern) const;
  std::string FormatCustom(std::int64_t value, std::string_view pattern) const;
  // Fixed decimals with a leading digit ("F<n>"): 0.5 with 2 gives "0.50".
  std::string FormatFixed(float value, int decimals) const;
  std::string FormatFixed(double value, int decimals) const;
  // General text: a float to 7 significant digits, a double to 15; trailing zeros dropped;
  // exponent form ("1E+07", "1.5E-05") for large and small magnitudes.
  std::string FormatGeneral(float value) const;
  std::string FormatGeneral(double value) const;
  // Round-trip text: the shortest text that reads back to the same bits ("100", "3.5",
  // "0.1", "3.4028235E+38").
  std::string FormatRoundTrip(float value) const;
  std::string FormatRoundTrip(double value) const;

  // ---- Parsing ----
  // Integers: white space around, a leading sign, decimal digits only; out of range fails.
  std::optional<std::int32_t> ParseInt(std::string_view text) const;
  std::optional<std::int64_t> ParseInt64(std::string_view text) const;
  std::optional<std::uint64_t> ParseUInt64(std::string_view text) const;
  // Floats: white space around, a leading sign, group separators before the decimal separator,
  // the decimal separator, an exponent ("1.5e3"), "NaN" and "Infinity". A magnitude beyond the
  // type's range fails; one too small to represent reads as zero.
  std::optional<float> ParseFloat(std::string_view text) const;
  std::optional<double> ParseDouble(std::string_view text) const;

  bool TryParseInt(std::string_view text, std::int32_t& out) const;
  bool TryParseFloat(std::string_view text, float& out) const;

  Culture(const Culture&) = delete;
  Culture& operator=(const Culture&) = delete;

 private:
  explicit Culture(const CultureData& data);
  friend struct CultureRegistry;
  const CultureData& data_;
  std::string name_;
};

// Sets the calling thread's culture for its lifetime and restores the previous one after.
class CultureScope {
 public:
  explicit CultureScope(const Culture& culture);
  ~CultureScope();
  CultureScope(const CultureScope&) = delete;
  CultureScope& operator=(const CultureScope&) = delete;

 private:
  const Culture* previous_;
};

// Sets the device culture for its lifetime and restores the previous one after (tests).
class DeviceCultureScope {
 public:
  explicit DeviceCultureScope(const Culture& culture);
  ~DeviceCultureScope();
  DeviceCultureScope(const DeviceCultureScope&) = delete;
  DeviceCultureScope& operator=(const DeviceCultureScope&) = delete;

 private:
  const Culture* previous_;
};

}  // namespace engine
