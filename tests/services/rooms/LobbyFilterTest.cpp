/*
 * Checks LobbyFilter, the text filter that picks rooms by their properties. A table of filters is
 * parsed and matched against one fixed room, then malformed texts must be refused with an error,
 * and lastly length and nesting are pushed past their bounds. Parsing and matching are separate
 * steps: Parse gives an optional filter, and Matches is called once that optional is known to hold
 * one.
 */
#include <gtest/gtest.h>

#include "services/rooms/LobbyFilter.h"

namespace services::rooms {
namespace {

// C5 is left out on purpose, so the cases can ask for an absent key. C4 is a byte among 32-bit
// integers, so comparing it with a plain number covers a second integer type.
const PropertyTable kRoom = {{"C0", std::string("Motel_1")},
                             {"C1", std::int32_t{2}},
                             {"C2", std::int32_t{10}},
                             {"C3", std::int32_t{0}},
                             {"C4", std::uint8_t{7}}};

struct Case {
  const char* filter;
  bool matches;
};

TEST(LobbyFilterTest, EvaluatesTheGamesFiltersAndTheWholeGrammar) {
  const Case cases[] = {
      {"( C1 = 2 AND C2 > 7 AND C2 < 13 AND C3 = 0 )", true},
      {"( C1 = 2 AND C2 > 10 AND C2 < 13 AND C3 = 0 )", false},  // bounds are excluded
      {"( C1 = 2 AND C3 = 0 )", true},
      {"( C1 = 4 AND C3 = 0 )", false},
      {"C0 = 'Motel_1'", true},
      {"c0 == \"Motel_1\"", true},
      {"C0 <> 'Motel_1'", false},
      {"C0 < 'Z'", true},
      {"C4 >= 7 and c4 <= 7", true},
      {"C1 = 3 OR C2 = 10", true},
      {"NOT C1 = 3", true},
      {"NOT (C1 = 2 OR C1 = 3)", false},
      {"C1 = 2 AND (C3 = 1 OR C2 != 9)", true},
      {"C1 = -2", false},
      {"C5 = 1", false},      // absent: the comparison is false
      {"NOT C5 = 1", true},   // and so its negation is true
      {"C5 != 1", false},
      {"C0 = 1", false},      // a text compared with a number
      {"C1 = '2'", false},    // a number compared with a text
      {"", true},
      {"   ", true},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto filter = LobbyFilter::Parse(c.filter, &error);
    ASSERT_TRUE(filter.has_value()) << c.filter << ": " << error;
    EXPECT_EQ(filter->Matches(kRoom), c.matches) << c.filter;
  }
}

TEST(LobbyFilterTest, RefusesWhatIsNotTheGrammar) {
  const char* bad[] = {"C1 =",          "C1 = 2 AND",       "(C1 = 2",      "C1 = 2)",       "C10 = 1",
                       "X1 = 1",        "C1 = 2; DROP TABLE rooms", "C1 = 2 -- x", "C1 = 'open",    "C1 = 2.5",
                       "C1 ~ 2",        "C1 = 99999999999999999999", "AND C1 = 2", "C1 = 2 C2 = 3", "NOT",
                       "C1 = 2 ORC2 = 1"};
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(LobbyFilter::Parse(text, &error).has_value()) << text;
    // Refusing is not enough: the caller must also get a text that says why.
    EXPECT_FALSE(error.empty()) << text;
  }
}

// The nested filters are 206 and 406 characters long, well under the 1021 accepted below, so it is
// their depth that gets them refused. The blank one can fail by length alone, since short blank
// filters are valid.
TEST(LobbyFilterTest, BoundsLengthAndNesting) {
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "(";
  deep += "C1 = 2";
  for (int i = 0; i < 100; ++i) deep += ")";
  EXPECT_FALSE(LobbyFilter::Parse(deep).has_value());

  std::string nots;
  for (int i = 0; i < 100; ++i) nots += "NOT ";
  EXPECT_FALSE(LobbyFilter::Parse(nots + "C1 = 2").has_value());

  EXPECT_FALSE(LobbyFilter::Parse(std::string(LobbyFilter::kMaxLength + 1, ' ')).has_value());

  // A long flat filter within the length is fine.
  std::string wide = "C1=3";
  // The filter comes to 5 + 126 * 8 + 8 = 1021 characters and 128 comparisons. Only the last one
  // holds for kRoom, so a match shows that the whole chain was evaluated.
  for (int i = 0; i < 126; ++i) wide += " OR C1=3";
  wide += " OR C1=2";
  ASSERT_LE(wide.size(), LobbyFilter::kMaxLength);
  const auto parsed = LobbyFilter::Parse(wide);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_TRUE(parsed->Matches(kRoom));
}

}  // namespace
}  // namespace services::rooms
