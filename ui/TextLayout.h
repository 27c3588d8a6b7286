#pragma once

#include "ui/Markup.h"
#include "ui/Rect.h"

#include <vector>

namespace ui {

enum class TextAlignment { Left, Center, Right };

struct TextLayoutSettings {
  int fontSize = 16;
  float width = 0;    // wrap width; 0 or less: lines break only at line breaks
  int maxLines = 0;   // 0: no limit
  int firstLine = 0;  // lines above this one are scrolled out of view
  float spacingX = 0, spacingY = 0;
  TextAlignment alignment = TextAlignment::Left;
};

// One shown character (a code point) or inline sprite.
struct LayoutGlyph {
  std::size_t start = 0;   // byte offset in the plain text
  std::size_t length = 0;  // bytes
  int run = 0;             // index into ParsedMarkup::runs
  int line = 0;
  Rect rect;  // relative to the top-left corner of the text block (y grows up, so lines go negative)
};

struct TextLayoutResult {
  std::vector<LayoutGlyph> glyphs;
  std::vector<float> lineWidths;  // shown lines only
  int lineCount = 0;              // shown lines
  int totalLines = 0;             // every line of the text, before firstLine and maxLines
  float lineHeight = 0;
  float width = 0;   // widest shown line
  float height = 0;  // shown lines
};

// A headless text layout with fixed advances: a character is half the font size wide, an inline
// sprite is as wide as the font size, lines are the font size plus the line spacing apart. Words
// wrap at blanks; a word longer than the line breaks where it must.
class TextLayout {
 public:
  static float CharacterAdvance(int fontSize);
  static float SymbolAdvance(int fontSize);
  static TextLayoutResult Compute(const ParsedMarkup& text, const TextLayoutSettings& settings);
  // The glyph whose box holds the point (text-block coordinates), or -1.
  static int GlyphAt(const TextLayoutResult& layout, const engine::Vector2& point);
};

}  // namespace ui
