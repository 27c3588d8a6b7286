/*
 * Checks the helper functions by their exact results: number and time texts, arrays written as
 * text, colour markup, random ranges, ids, mail links, the cursor and debug logging. Many of the
 * texts depend on the culture of the calling thread, so those tests set one with a CultureScope,
 * which holds until the end of its block. A LogCapture is created before the calls whose messages
 * are checked. The opened links are static state, so the mail test clears them first.
 */
#include "core/Helpers.h"

#include "core/save/SaveManager.h"
#include "engine/Application.h"
#include "engine/Culture.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Culture;
using engine::TimeSpan;

// One row of the table: a call and the text it must give in each of two cultures. The call is
// stored as a function because it has to run inside the culture scope, not while the table is
// built.
struct FormatCase {
  const char* what;
  std::function<std::string()> format;
  const char* english;
  const char* comma;  // a culture with a decimal comma and dots between groups
};

TEST(Helpers, FormatsAndTimeTextsFollowTheThreadsCulture) {
  // The rows also fix the rounding. Halves go away from zero: 1234.5 gives 1,235 and -3.25 gives
  // -3.3, where rounding to even would give 1,234 and -3.2. The countdown rounds up instead, so
  // 59.2 seconds show as 01:00, and whole hours are dropped, so 3600 seconds show as 00:00. One
  // decimal below one has no leading zero.
  const std::vector<FormatCase> cases = {
      {"grouped million", [] { return Helpers::GetStringWithCommas(1234567); }, "1,234,567", "1.234.567"},
      {"grouped negative", [] { return Helpers::GetStringWithCommas(-1234); }, "-1,234", "-1.234"},
      {"grouped zero", [] { return Helpers::GetStringWithCommas(0); }, "0", "0"},
      {"grouped unsigned beyond int64",
       [] { return Helpers::GetStringWithCommas(std::uint64_t{18446744073709551615u}); },
       "18,446,744,073,709,551,615", "18.446.744.073.709.551.615"},
      {"grouped decimal rounds", [] { return Helpers::GetStringWithCommas(1234.5); }, "1,235", "1.235"},
      {"grouped text unchanged", [] { return Helpers::GetStringWithCommas("12ab"); }, "12ab", "12ab"},
      {"one decimal", [] { return Helpers::GetFloatAsString(12.34f); }, "12.3", "12,3"},
      {"one decimal below one", [] { return Helpers::GetFloatAsString(0.5f); }, ".5", ",5"},
      {"one decimal negative", [] { return Helpers::GetFloatAsString(-3.25f); }, "-3.3", "-3,3"},
      {"minutes and seconds rounded", [] { return Helpers::GetTimeFormat(1.4f, 5.5f); }, "01:06", "01:06"},
      {"countdown rounds up", [] { return Helpers::GetCalculateTimeFormat(59.2f, true); }, "01:00", "01:00"},
      {"countdown minutes", [] { return Helpers::GetCalculateTimeFormat(125.0f, true); }, "02:05", "02:05"},
      {"countdown seconds only", [] { return Helpers::GetCalculateTimeFormat(125.0f, false); }, "5", "5"},
      {"countdown drops hours", [] { return Helpers::GetCalculateTimeFormat(3600.0f, true); }, "00:00", "00:00"},
      {"span with days", [] { return Helpers::GetSpanToString(TimeSpan(1, 2, 3, 4)); }, "1d 2h 3m 4s", "1d 2h 3m 4s"},
      {"span below a day", [] { return Helpers::GetSpanToString(TimeSpan(23, 59, 0)); }, "23h 59m 0s", "23h 59m 0s"},
      {"span clock", [] { return Helpers::GetTimeFormat(TimeSpan(1, 2, 3)); }, "01:02:03", "01:02:03"},
      {"span clock with days", [] { return Helpers::GetTimeFormat(TimeSpan(2, 3, 0, 0)); }, "02:03:00:00",
       "02:03:00:00"},
      {"float array", [] { return Helpers::FloatArrayToString(std::array{0.1f, -2.5f, 100.0f}); }, "0.1|-2.5|100",
       "0,1|-2,5|100"},
  };
  const Culture* comma = Culture::Find("de-DE");
  // The pointer is dereferenced for each case below, so a culture that isn't found must end the
  // test here.
  ASSERT_NE(comma, nullptr);
  for (const FormatCase& c : cases) {
    {
      engine::CultureScope scope(Culture::EnUS());
      EXPECT_EQ(c.format(), c.english) << c.what;
    }
    {
      engine::CultureScope scope(*comma);
      EXPECT_EQ(c.format(), c.comma) << c.what;
    }
  }
}

// The bar between numbers clashes with neither a decimal point nor a decimal comma, so the text
// can be read back in both cultures. The values include the largest finite float and a very small
// one, and equality is exact: the text must keep enough digits to restore each float.
TEST(Helpers, FloatTextsReadBackInTheCultureTheyWereWrittenIn) {
  const std::array values{0.1f, -2.5f, 3.4028235e38f, 1e-7f};
  for (const Culture* culture : {&Culture::EnUS(), Culture::Find("de-DE")}) {
    engine::CultureScope scope(*culture);
    const std::optional<std::vector<float>> back = Helpers::StringToFloatArray(Helpers::FloatArrayToString(values));
    ASSERT_TRUE(back) << culture->name();
    EXPECT_EQ(*back, std::vector<float>(values.begin(), values.end())) << culture->name();
  }
  // The texts from here on are written with decimal points, so the culture is fixed to match.
  engine::CultureScope scope(Culture::EnUS());
  engine::LogCapture logs;
  // One unreadable part rejects the whole array; the good numbers around it are not returned.
  EXPECT_FALSE(Helpers::StringToFloatArray("1.5|x|2"));

  const std::optional<engine::Vector3> v = Helpers::StringToVector3("(1.5, -2, 3.25)");
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, engine::Vector3(1.5f, -2.0f, 3.25f));
  EXPECT_FALSE(Helpers::StringToVector3("(1.5, -2)"));

  const std::vector<engine::Vector3> vectors{{1, 2, 3}, {-0.5f, 0, 7}};
  EXPECT_EQ(Helpers::DeserializeVector3Array(Helpers::SerializeVector3Array(vectors)), vectors);
  // Bars separate vectors and spaces separate components. The second vector has only two, so the
  // whole text is refused and the error names both counts.
  EXPECT_FALSE(Helpers::DeserializeVector3Array("1 2 3|4 5"));
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "component count mismatch. Expected 3 components but got 2"));
}

TEST(Helpers, ColourMarkupAndCurrencies) {
  engine::CultureScope scope(Culture::EnUS());
  EXPECT_EQ(Helpers::ColorToHex(SaveManager::Colors::COLOR_TEAM_BLUE), "15A1FF");
  // Half intensity is 0.5 * 255 = 127.5, which rounds up to 128, or 80 in hex. Alpha is left out
  // of the result.
  EXPECT_EQ(Helpers::ColorToHex(engine::Color(1, 0.5f, 0, 0)), "FF8000");
  // The overloads differ in order: here the colour comes before the text, in the longer form each
  // name comes before its colour. The longer form also ends with a space.
  EXPECT_EQ(Helpers::GetColoredString(SaveManager::Colors::COLOR_CASH, "go"), "[73C543]go[-]");
  EXPECT_EQ(Helpers::GetColoredString("Ann", SaveManager::Colors::COLOR_TEAM_RED, "killed", "Bob",
                                      SaveManager::Colors::COLOR_TEAM_BLUE),
            "[F90000]Ann[-] killed [15A1FF]Bob[-] ");
  EXPECT_EQ(Helpers::GetAmountColored(CoinType::GOLD, 1500), "[FFC145]1,500[-]");
  EXPECT_EQ(Helpers::GetAmountColored(CoinType::CASH, 8000), "[73C543]8,000[-]");
  EXPECT_EQ(Helpers::GetTagByCoin(CoinType::CASH), ":cash:");
  EXPECT_EQ(Helpers::GetTagByCoin(CoinType::GOLD), ":gold:");
  // A value that is neither GOLD nor CASH. The two functions answer it differently: no tag at all,
  // but an empty string for the amount.
  const auto other = static_cast<CoinType>(2);
  EXPECT_EQ(Helpers::GetTagByCoin(other), std::nullopt);
  EXPECT_EQ(Helpers::GetAmountColored(other, 5), "");

  EXPECT_EQ(Helpers::GetColoredPlayerNameTeamString(1, "Ann"), "[F90000]Ann[-]");
  EXPECT_EQ(Helpers::GetColoredPlayerNameTeamString(2, "Bob"), "[15A1FF]Bob[-]");
  engine::LogCapture logs;
  // Team 0 gives no string and logs an error, while the colour lookup below logs nothing that is
  // checked and falls back to red for team 7.
  EXPECT_EQ(Helpers::GetColoredPlayerNameTeamString(0, "Eve"), std::nullopt);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error,
                            "GetColoredTeamString: called method without proper team argument!"));
  EXPECT_EQ(Helpers::GetColorByTeam(2), SaveManager::Colors::COLOR_TEAM_BLUE);
  EXPECT_EQ(Helpers::GetColorByTeam(7), SaveManager::Colors::COLOR_TEAM_RED);
}

TEST(Helpers, RandomRangeIncludesBothBoundsAndNothingElse) {
  EXPECT_EQ(Helpers::RandomRange(3, 3), 3);
  std::set<int> seen;
  // With five possible values, the chance of missing one in 2000 draws is negligible. Comparing
  // the whole set also catches a value outside the bounds.
  for (int i = 0; i < 2000; ++i) seen.insert(Helpers::RandomRange(-2, 2));
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  for (int i = 0; i < 100; ++i) {
    const int wide = Helpers::RandomRange(INT_MIN, INT_MAX);
    (void)wide;  // the full range must neither overflow nor trap
    // Making the upper bound exclusive by adding one would overflow at INT_MAX; this pair of
    // bounds would show it.
    const int top = Helpers::RandomRange(INT_MAX - 1, INT_MAX);
    EXPECT_GE(top, INT_MAX - 1);
  }
  engine::LogCapture logs;
  // Reversed bounds are not swapped: the first argument is returned and a warning logged.
  EXPECT_EQ(Helpers::RandomRange(5, 1), 5);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "RandomRange"));
}

TEST(Helpers, RandomRangeIsSafeFromSeveralThreadsAndRepeatsFromASeed) {
  std::vector<std::thread> threads;
  // Each thread writes its own bool, which is a separate object in a std::array. In a
  // std::vector<bool> neighbours share a word, and the writes would race.
  std::array<bool, 4> inRange{};
  for (std::size_t t = 0; t < inRange.size(); ++t)
    threads.emplace_back([&inRange, t] {
      bool ok = true;
      for (int i = 0; i < 5000; ++i) {
        const int v = Helpers::RandomRange(0, 1);
        ok = ok && (v == 0 || v == 1);
      }
      inRange[t] = ok;
    });
  for (std::thread& t : threads) t.join();
  for (const bool ok : inRange) EXPECT_TRUE(ok);

  const auto draw = [] {
    std::vector<int> values;
    for (int i = 0; i < 16; ++i) values.push_back(Helpers::RandomRange(0, 1000));
    return values;
  };
  // Seeding and drawing happen on the same thread, and the same seed must give the same 16
  // numbers.
  Helpers::SeedRandom(42);
  const std::vector<int> first = draw();
  Helpers::SeedRandom(42);
  EXPECT_EQ(draw(), first);
}

TEST(Helpers, IdsAndDigests) {
  const std::string full = Helpers::GetUnqiueIDFull();
  // A full id has 32 hex digits and 4 hyphens. The ASSERT guards the fixed positions read below.
  ASSERT_EQ(full.size(), 36u);
  for (std::size_t i = 0; i < full.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(full[i], '-');
    } else {
      EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(full[i])) && !std::isupper(static_cast<unsigned char>(full[i])))
          << full;
    }
  }
  // In a UUID this position holds the version; 4 means randomly generated.
  EXPECT_EQ(full[14], '4');
  const std::string shortId = Helpers::GetUnqiueIDShort();
  EXPECT_EQ(shortId.size(), 8u);
  // The short id is generated anew, not cut from the full id above.
  EXPECT_NE(shortId, full.substr(0, 8));
  EXPECT_NE(Helpers::GetUnqiueIDFull(), full);

  EXPECT_EQ(Helpers::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // The minus sign counts as a digit: "-123" has four characters. The next value no longer fits in
  // 32 bits.
  EXPECT_EQ(Helpers::GetNumberOfDigits(-123), 4);
  EXPECT_EQ(Helpers::GetNumberOfDigits(std::uint64_t{10000000000}), 11);
  // No separator goes before the first capital.
  EXPECT_EQ(Helpers::ReplaceCamelCase("MaxEnemiesOnScreen", " "), "Max Enemies On Screen");
  EXPECT_TRUE(Helpers::Between(1, 3, 3));
  EXPECT_FALSE(Helpers::Between(1, 3, 4));
  EXPECT_EQ(Helpers::Clamp(7, 0, 5), 5);
}

TEST(Helpers, MailLinksAndCursor) {
  engine::Application::ClearOpenedURLs();
  // Spaces must become %20 and a literal plus %2B, so that the two can't be confused in the link.
  const std::string subject = Helpers::MyEscapeURL("Bug report: 1+1 & more");
  EXPECT_EQ(subject, "Bug%20report%3A%201%2B1%20%26%20more");
  // SendEmail inserts subject and body as given, so callers escape them first, and only once: a
  // second pass would turn %20 into %2520.
  Helpers::SendEmail("help@ashfang.example", subject, Helpers::MyEscapeURL("Hi"));
  ASSERT_FALSE(engine::Application::openedURLs().empty());
  EXPECT_EQ(engine::Application::openedURLs().back(),
            "mailto:help@ashfang.example?subject=Bug%20report%3A%201%2B1%20%26%20more&body=Hi");

  // False is the state for play, locked and hidden; true undoes both.
  Helpers::SetCursor(false);
  EXPECT_EQ(engine::Application::cursorLockState(), engine::CursorLockMode::Locked);
  EXPECT_FALSE(engine::Application::cursorVisible());
  Helpers::SetCursor(true);
  EXPECT_EQ(engine::Application::cursorLockState(), engine::CursorLockMode::None);
  EXPECT_TRUE(engine::Application::cursorVisible());
}

TEST(Helpers, DebugLinesAppearOnlyInDebugBuilds) {
  engine::LogCapture logs;
  Helpers::DebugLog("debug line");
  Helpers::DebugLogTime(std::chrono::steady_clock::now(), "Init prefs");
  // Comparing with the build flag lets the same test hold in debug builds, where the lines must
  // appear, and in others, where they must not.
  EXPECT_EQ(logs.Contains("debug line"), Helpers::IsDebugBuildThreadSafe());
  EXPECT_EQ(logs.Contains("Init prefs took "), Helpers::IsDebugBuildThreadSafe());
}

}  // namespace
