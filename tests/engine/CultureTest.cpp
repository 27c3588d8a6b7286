/*
 * Pins down how cultures are looked up, which one a thread uses, and how numbers are written and
 * read in each. Most tests are tables run through a loop: one row gives an input and the expected
 * result for one or more cultures, and the row's text is printed on failure. German and French
 * differ from US English in both decimal and group separators, so a mix-up shows as a wrong value.
 * The last test joins both directions by formatting random floats and parsing them back.
 */
#include "engine/Culture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>

using namespace engine;

namespace {

// Find returns null for an unknown name, so the dereference relies on this culture being present.
// Tests compare the addresses of these references, which works because repeated lookups yield the
// same object.
const Culture& De() { return *Culture::Find("de-DE"); }
const Culture& Fr() { return *Culture::Find("fr-FR"); }
const Culture& Us() { return Culture::EnUS(); }

// Kept as a separate string because a hex escape swallows all hex digits after it: "\xAF234" in
// one literal would not be the byte AF followed by 234.
const std::string kNarrowNbsp = "\xE2\x80\xAF";

}  // namespace

// Lookup ignores case and accepts an underscore for the hyphen, and a bare language finds its
// culture. An unknown name gives null instead of a fallback.
TEST(Culture, FindsCulturesByNameAndLanguage) {
  EXPECT_EQ(Culture::Find("de_de"), &De());
  EXPECT_EQ(Culture::Find("fr"), &Fr());
  EXPECT_EQ(Culture::Find("xx-YY"), nullptr);
  EXPECT_EQ(Culture::Find("")->name(), "");
}

// A CultureScope takes precedence over the device culture, but only on the thread that opened it.
// When it ends, the thread follows the device culture again.
TEST(Culture, ThreadCultureFollowsDeviceUntilSetAndScopesRestore) {
  const DeviceCultureScope device(De());
  EXPECT_EQ(&Culture::Current(), &De());
  {
    const CultureScope scope(Us());
    EXPECT_EQ(&Culture::Current(), &Us());
    // Another thread still sees the device culture.
    const Culture* seen = nullptr;
    // join() makes the thread's write to seen visible before it is read, and keeps the captured
    // reference valid while the thread runs.
    std::thread([&] { seen = &Culture::Current(); }).join();
    EXPECT_EQ(seen, &De());
  }
  EXPECT_EQ(&Culture::Current(), &De());
}

TEST(Culture, FormatsNumbersPerCulture) {
  struct Case {
    const char* what;
    std::string us, de, fr;
    // A plain function pointer is enough because the lambdas capture nothing; kNarrowNbsp and the
    // cultures are reached at namespace scope or through the argument.
    std::string (*format)(const Culture&);
  } const cases[] = {
      {"grouped 1234567", "1,234,567", "1.234.567", "1" + kNarrowNbsp + "234" + kNarrowNbsp + "567",
       [](const Culture& c) { return c.FormatGrouped(1234567); }},
      {"grouped -1234", "-1,234", "-1.234", "-1" + kNarrowNbsp + "234", [](const Culture& c) { return c.FormatGrouped(-1234); }},
      {"grouped 0", "0", "0", "0", [](const Culture& c) { return c.FormatGrouped(0); }},
      {"grouped 999", "999", "999", "999", [](const Culture& c) { return c.FormatGrouped(999); }},
      {".0 of 0.45", ".5", ",5", ",5", [](const Culture& c) { return c.FormatCustom(0.45f, ".0"); }},
      {".0 of 1.25", "1.3", "1,3", "1,3", [](const Culture& c) { return c.FormatCustom(1.25f, ".0"); }},
      {".0 of -0.5", "-.5", "-,5", "-,5", [](const Culture& c) { return c.FormatCustom(-0.5f, ".0"); }},
      {".0 of -0.04", ".0", ",0", ",0", [](const Culture& c) { return c.FormatCustom(-0.04f, ".0"); }},
      {".0 of 12", "12.0", "12,0", "12,0", [](const Culture& c) { return c.FormatCustom(12.0f, ".0"); }},
      {".0 of 9.96", "10.0", "10,0", "10,0", [](const Culture& c) { return c.FormatCustom(9.96f, ".0"); }},
      {"0.## of 5", "5", "5", "5", [](const Culture& c) { return c.FormatCustom(5.0, "0.##"); }},
      {"#,##0.00 of 1234.5", "1,234.50", "1.234,50", "1" + kNarrowNbsp + "234,50",
       [](const Culture& c) { return c.FormatCustom(1234.5, "#,##0.00"); }},
      {"F2 of 0.5", "0.50", "0,50", "0,50", [](const Culture& c) { return c.FormatFixed(0.5f, 2); }},
      {"int -5", "-5", "-5", "-5", [](const Culture& c) { return c.FormatInt(-5); }},
      {"int 8000", "8000", "8000", "8000", [](const Culture& c) { return c.FormatInt(8000); }},
      {"general 0.45", "0.45", "0,45", "0,45", [](const Culture& c) { return c.FormatGeneral(0.45f); }},
      {"general pi", "3.141593", "3,141593", "3,141593", [](const Culture& c) { return c.FormatGeneral(3.14159265f); }},
      {"general 1234567", "1234567", "1234567", "1234567", [](const Culture& c) { return c.FormatGeneral(1234567.0f); }},
      {"general 1e7", "1E+07", "1E+07", "1E+07", [](const Culture& c) { return c.FormatGeneral(1e7f); }},
      {"general 0.0001", "0.0001", "0,0001", "0,0001", [](const Culture& c) { return c.FormatGeneral(0.0001f); }},
      {"general 1.5e-5", "1.5E-05", "1,5E-05", "1,5E-05", [](const Culture& c) { return c.FormatGeneral(1.5e-5f); }},
      {"general -2.5", "-2.5", "-2,5", "-2,5", [](const Culture& c) { return c.FormatGeneral(-2.5f); }},
      {"general 0.1 as double", "0.1", "0,1", "0,1", [](const Culture& c) { return c.FormatGeneral(0.1); }},
      {"round-trip 3.5", "3.5", "3,5", "3,5", [](const Culture& c) { return c.FormatRoundTrip(3.5f); }},
      {"round-trip 100", "100", "100", "100", [](const Culture& c) { return c.FormatRoundTrip(100.0f); }},
      {"round-trip 0.1", "0.1", "0,1", "0,1", [](const Culture& c) { return c.FormatRoundTrip(0.1f); }},
      {"round-trip 1/3", "0.33333334", "0,33333334", "0,33333334", [](const Culture& c) { return c.FormatRoundTrip(1.0f / 3); }},
      {"round-trip max", "3.4028235E+38", "3,4028235E+38", "3,4028235E+38",
       [](const Culture& c) { return c.FormatRoundTrip(std::numeric_limits<float>::max()); }},
      {"round-trip -0", "-0", "-0", "-0", [](const Culture& c) { return c.FormatRoundTrip(-0.0f); }},
      {"round-trip NaN", "NaN", "NaN", "NaN", [](const Culture& c) { return c.FormatRoundTrip(std::nanf("")); }},
  };
  // The general form keeps 7 significant digits for a float: pi ends in 3.141593 and 1234567 still
  // prints in full, but 1e7 needs an eighth digit and switches to an exponent. At the small end
  // 0.0001 stays plain and 1.5e-5 does not.
  for (const Case& c : cases) {
    EXPECT_EQ(c.format(Us()), c.us) << c.what;
    EXPECT_EQ(c.format(De()), c.de) << c.what;
    EXPECT_EQ(c.format(Fr()), c.fr) << c.what;
  }
  // The smallest value has no positive counterpart in int64, so a formatter that simply negates it
  // would overflow. Its magnitude is one more than the int64 maximum.
  EXPECT_EQ(Us().FormatGrouped(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
}

// The whole text must be one integer: blanks around it and a single leading sign are fine, but
// group separators, a decimal part or anything left over give nullopt. Out-of-range input is
// refused, not wrapped or clamped: 2147483647 parses and 2147483648 does not.
TEST(Culture, ParsesIntegers) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  } const cases[] = {
      {"42", 42}, {"  42 \t", 42}, {"+7", 7}, {"-5", -5}, {"-0", 0}, {"007", 7},
      {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"99999999999999999999", std::nullopt},
      {"1,000", std::nullopt}, {"1.5", std::nullopt}, {"", std::nullopt}, {"   ", std::nullopt},
      {"- 5", std::nullopt}, {"5-", std::nullopt}, {"0x10", std::nullopt}, {"1 2", std::nullopt}, {"+", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Us().ParseInt(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(De().ParseInt(c.text), c.value) << '"' << c.text << '"';
  }
  // The unsigned maximum is accepted and the next number refused. Negative input is refused too,
  // not wrapped to a large value.
  EXPECT_EQ(Us().ParseUInt64("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(Us().ParseUInt64("18446744073709551616"), std::nullopt);
  EXPECT_EQ(Us().ParseUInt64("-1"), std::nullopt);
  EXPECT_EQ(Us().ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
}

TEST(Culture, ParsesFloats) {
  // Group separators are dropped and only the decimal separator splits the number, so "0,45" reads
  // as 045, that is 45, in US English and as 0.45 in German. A group separator may not come first
  // or follow the decimal one. Too large and too small are treated differently: 1e39 exceeds the
  // float range and fails, while 1e-50 quietly becomes 0.
  struct Case {
    const Culture* culture;
    std::string text;
    std::optional<float> value;
  } const cases[] = {
      {&Us(), "0.45", 0.45f},
      {&Us(), " -1.5E-3 ", -1.5e-3f},
      {&Us(), "+2", 2.0f},
      {&Us(), "1,234.5", 1234.5f},
      {&Us(), "1,2,3", 123.0f},  // separators are not checked for position
      {&Us(), "1e3", 1000.0f},
      {&Us(), ".5", 0.5f},
      {&Us(), "5.", 5.0f},
      {&Us(), "1e-50", 0.0f},
      {&Us(), "0,45", 45.0f},  // a comma text read in a point culture
      {&De(), "0,45", 0.45f},
      {&De(), "1.234,5", 1234.5f},
      {&De(), "0.45", 45.0f},  // the classic mix-up: the point groups in German
      {&Fr(), "1 234,5", 1234.5f},
      {&Fr(), "1" + kNarrowNbsp + "234,5", 1234.5f},
      {&Us(), "1e39", std::nullopt},
      {&Us(), "-1e39", std::nullopt},
      {&Us(), "1e", std::nullopt},
      {&Us(), "abc", std::nullopt},
      {&Us(), "", std::nullopt},
      {&Us(), ".", std::nullopt},
      {&Us(), "1.2.3", std::nullopt},
      {&Us(), ",5", std::nullopt},
      {&Us(), "1.5,0", std::nullopt},
      {&Us(), "--1", std::nullopt},
      {&De(), "1,5,0", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.culture->ParseFloat(c.text), c.value) << c.culture->name() << " \"" << c.text << '"';
  }
  // NaN is unequal even to itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(*Us().ParseFloat("NaN")));
  EXPECT_EQ(Us().ParseFloat("-Infinity"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(Us().ParseFloat("infinity"), std::numeric_limits<float>::infinity());
  // -0 compares equal to 0, so the sign bit has to be looked at directly.
  EXPECT_TRUE(std::signbit(*Us().ParseFloat("-0")));
}

TEST(Culture, RoundTripAndGeneralTextsReadBackInTheirOwnCulture) {
  // The fixed seed makes a failing value come up again on the next run.
  std::mt19937 gen(7);
  // Without arguments the range is 0 to the uint32 maximum, so any float bit pattern can turn up,
  // including tiny subnormal values.
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 2000; ++i) {
    const std::uint32_t b = bits(gen);
    float f;
    std::memcpy(&f, &b, sizeof f);
    // Infinities and NaN are skipped; a NaN's text carries no payload bits, so its pattern could
    // not be restored.
    if (!std::isfinite(f)) continue;
    for (const Culture* c : {&Us(), &De(), &Fr()}) {
      const std::optional<float> back = c->ParseFloat(c->FormatRoundTrip(f));
      ASSERT_TRUE(back.has_value()) << c->FormatRoundTrip(f);
      std::uint32_t backBits;
      std::memcpy(&backBits, &*back, sizeof backBits);
      // Comparing bits is stricter than comparing floats, as it also tells -0 from 0.
      ASSERT_EQ(backBits, b) << c->FormatRoundTrip(f);
      // The general text keeps 7 digits, so it comes back close, not exact.
      const std::optional<float> general = c->ParseFloat(c->FormatGeneral(f));
      ASSERT_TRUE(general.has_value()) << c->FormatGeneral(f);
      // Rounding to 7 significant digits moves a value by at most 5e-7 of itself. The bound of
      // 1e-6 leaves room for the second rounding, when the text becomes a float again.
      ASSERT_LE(std::fabs(*general - f), std::fabs(f) * 1e-6f) << c->FormatGeneral(f);
    }
  }
}
