/*
 * Checks the parser that turns bracket codes and registered symbols into runs of text, and the
 * layout that places those runs as glyphs on lines. `Markup::Parse` yields the runs and a plain
 * string; `TextLayout::Compute` takes that result, and its glyphs point back into the plain string
 * by start and length. Symbols live in a table shared by the whole process, so tests that register
 * them also clear them.
 */
#include "ui/Markup.h"
#include "ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui {
namespace {

class MarkupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Markup::RegisterSymbol(":cash:", "cash");
    Markup::RegisterSymbol(":gold:", "gold_bar");
  }
  // Without this, the two symbols would stay registered for later tests, where ":cash:" or
  // ":gold:" in a text would turn into a sprite.
  void TearDown() override { Markup::ClearSymbols(); }
};

struct StripCase {
  std::string text;
  std::string plain;
};

// Only recognised codes disappear. Surplus "[-]" codes are swallowed, unknown or unclosed brackets
// stay, and newlines in and around a link survive. Registered symbols keep their written form, as
// ":gold:" shows.
TEST_F(MarkupTest, StripsColourStyleAndLinkCodesButKeepsWhatIsNotMarkup) {
  const std::vector<StripCase> cases = {
      {"plain", "plain"},
      {"[FF0000]red[-] and [00ff00]green[-]", "red and green"},
      {"[FF0000]a[00FF00]b[-]c[-]d", "abcd"},
      {"[FFC145FF]Bob[-]", "Bob"},
      {"[url=u1]12:30 [FFC145FF]Bob[-]hi\n\n[/url]\n", "12:30 Bobhi\n\n\n"},
      {"[b]bold[/b] [i]it[/i] [u]u[/u] [s]s[/s] [sub]x[/sub][sup]y[/sup] [c]c[/c]", "bold it u s xy c"},
      {"[-][-]extra pops", "extra pops"},
      {"[ZZZZZZ] not a colour", "[ZZZZZZ] not a colour"},
      {"[FF00] five digits", "[FF00] five digits"},
      {"[FF0000 unclosed", "[FF0000 unclosed"},
      {"a [note] b", "a [note] b"},
      {"Buy :gold: 100", "Buy :gold: 100"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Markup::StripSymbols(c.text), c.plain) << c.text;
}

// Colours nest like a stack: "a" is red with alpha 0x80 = 128, "b" is green, the first "[-]"
// brings red back for "c", and the second leaves "d" uncoloured.
TEST_F(MarkupTest, NestedColoursKeepTheOuterColourAndAlphaAfterTheInnerEnds) {
  const ParsedMarkup p = Markup::Parse("[FF000080]a[00FF00]b[-]c[-]d");
  ASSERT_EQ(p.runs.size(), 4u);
  EXPECT_EQ(p.runs[0].text, "a");
  EXPECT_EQ(p.runs[0].color, engine::Color(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(p.runs[1].text, "b");
  EXPECT_EQ(p.runs[1].color, engine::Color(0, 1, 0, 128 / 255.0f)) << "six digits keep the alpha around them";
  EXPECT_EQ(p.runs[2].color, p.runs[0].color);
  EXPECT_TRUE(p.runs[2].colored);
  EXPECT_EQ(p.runs[3].color, engine::Color::White());
  EXPECT_FALSE(p.runs[3].colored);
}

TEST_F(MarkupTest, LinksCoverTheirTextAndNest) {
  const ParsedMarkup p = Markup::Parse("x[url=outer]a[FFC145FF]b[-][url=inner]c[/url]d[/url]e");
  // Writing one entry per character makes the check independent of how the parser splits the text
  // into runs; the colour change at "b", for instance, may start a new run without affecting the
  // link.
  std::string linkOf;
  for (const MarkupRun& r : p.runs)
    for (char ch : r.text) linkOf += std::string(1, ch) + "=" + (r.url.empty() ? "-" : r.url) + " ";
  EXPECT_EQ(linkOf, "x=- a=outer b=outer c=inner d=outer e=- ");
  EXPECT_EQ(p.plain, "xabcde");
}

TEST_F(MarkupTest, RegisteredSymbolsBecomeSpriteRunsAndOthersStayText) {
  const ParsedMarkup p = Markup::Parse("[FFD700]:gold::cash:[-] 5 :silver:");
  // The number of text runs after the two symbols is left open, but three must exist before they
  // are indexed.
  ASSERT_GE(p.runs.size(), 3u);
  EXPECT_EQ(p.runs[0].sprite, "gold_bar");
  // A sprite run keeps its source code as text, so the plain string still holds ":gold:" at the
  // place the sprite stands for.
  EXPECT_EQ(p.runs[0].text, ":gold:");
  EXPECT_TRUE(p.runs[0].colored);
  EXPECT_EQ(p.runs[1].sprite, "cash");
  EXPECT_EQ(p.runs[2].sprite, "");
  EXPECT_EQ(p.plain, ":gold::cash: 5 :silver:");
}

TEST_F(MarkupTest, WithoutEncodingEverythingIsText) {
  // The second argument switches off colour codes and symbols together, although ":cash:" is
  // registered by the fixture.
  const ParsedMarkup p = Markup::Parse("[FF0000]:cash:[-]", false);
  ASSERT_EQ(p.runs.size(), 1u);
  EXPECT_EQ(p.plain, "[FF0000]:cash:[-]");
  EXPECT_TRUE(p.runs[0].sprite.empty());
}

TEST_F(MarkupTest, ColoursEncodeAndParseBothWays) {
  EXPECT_EQ(Markup::EncodeColor(engine::Color::FromBytes(0xFF, 0xC1, 0x45)), "FFC145");
  // Alpha is written only on request, as two more digits: 4 becomes "04".
  EXPECT_EQ(Markup::EncodeColor(engine::Color::FromBytes(1, 2, 3, 4), true), "01020304");
  EXPECT_EQ(Markup::ParseColor("ffc145"), engine::Color::FromBytes(0xFF, 0xC1, 0x45));
  // Five digits or a letter outside the hexadecimal range give no colour at all, while lower-case
  // digits are accepted.
  EXPECT_FALSE(Markup::ParseColor("ffc14"));
  EXPECT_FALSE(Markup::ParseColor("ggc145"));
}

TEST(TextLayoutTest, WrapsWholeWordsAndBreaksWordsLongerThanALine) {
  // 10-pixel font: 5 pixels a character, 40 pixels = 8 characters a line.
  TextLayoutSettings s;
  s.fontSize = 10;
  s.width = 40;
  const TextLayoutResult r = TextLayout::Compute(Markup::Parse("one two three abcdefghijk"), s);
  std::vector<std::string> lines(static_cast<std::size_t>(r.lineCount));
  const std::string plain = Markup::Parse("one two three abcdefghijk").plain;
  // Glyphs hold positions in the plain text, so collecting their pieces by line rebuilds what each
  // line shows. "one two " fills exactly 8 characters; the 11-letter word does not fit beside
  // "three " and is split into 8 and 3.
  for (const LayoutGlyph& g : r.glyphs) lines[static_cast<std::size_t>(g.line)] += plain.substr(g.start, g.length);
  EXPECT_EQ(lines, (std::vector<std::string>{"one two ", "three ", "abcdefgh", "ijk"}));
  EXPECT_FLOAT_EQ(r.lineHeight, 10.0f);
  EXPECT_FLOAT_EQ(r.height, 40.0f);
}

TEST(TextLayoutTest, ScrolledAndLimitedLinesAreCutAndTheRestMovesUp) {
  TextLayoutSettings s;
  s.fontSize = 10;
  s.firstLine = 1;
  s.maxLines = 1;
  const ParsedMarkup p = Markup::Parse("a\nb\nc");
  const TextLayoutResult r = TextLayout::Compute(p, s);
  EXPECT_EQ(r.totalLines, 3);
  ASSERT_EQ(r.glyphs.size(), 1u);
  EXPECT_EQ(p.plain.substr(r.glyphs[0].start, 1), "b");
  EXPECT_EQ(r.glyphs[0].line, 0);
  // The y axis points down from zero to negative values. At 10 pixels a line, -5 hits the only
  // kept line, and -15 lies below it and finds nothing, reported as -1.
  EXPECT_EQ(TextLayout::GlyphAt(r, {2, -5}), 0);
  EXPECT_EQ(TextLayout::GlyphAt(r, {2, -15}), -1);
}

TEST(TextLayoutTest, SymbolsAreAsWideAsTheFontAndAlignmentShiftsLines) {
  Markup::RegisterSymbol(":cash:", "cash");
  TextLayoutSettings s;
  s.fontSize = 20;
  s.width = 100;
  s.alignment = TextAlignment::Right;
  const TextLayoutResult r = TextLayout::Compute(Markup::Parse(":cash:5"), s);
  // The table is cleared before the first assertion, because a failed `ASSERT_EQ` leaves the test
  // at once and would skip the cleanup.
  Markup::ClearSymbols();
  ASSERT_EQ(r.glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(r.glyphs[0].rect.width, 20.0f);
  EXPECT_FLOAT_EQ(r.glyphs[1].rect.width, 10.0f);
  // The symbol takes 20 pixels and the digit 10, so the 30-pixel line is shifted right to span 70
  // to 100.
  EXPECT_FLOAT_EQ(r.glyphs[1].rect.xMax(), 100.0f);
}

}  // namespace
}  // namespace ui
