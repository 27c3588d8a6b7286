/*
 * Turns parsed markup into positioned glyphs in two passes. The first walks the runs, gives every
 * glyph a line and an x, and moves a word down when it overflows the wrap width. The second keeps
 * the lines inside the firstLine and maxLines window, measures them, then applies alignment and
 * the vertical position. GlyphAt works on that finished result to map a point back to a glyph.
 */
#include "ui/TextLayout.h"

#include "ui/Utf8.h"

#include <algorithm>

namespace ui {

float TextLayout::CharacterAdvance(int fontSize) { return static_cast<float>(std::max(fontSize, 0)) * 0.5f; }
float TextLayout::SymbolAdvance(int fontSize) { return static_cast<float>(std::max(fontSize, 0)); }

TextLayoutResult TextLayout::Compute(const ParsedMarkup& text, const TextLayoutSettings& settings) {
  TextLayoutResult out;
  const float size = static_cast<float>(std::max(settings.fontSize, 0));
  out.lineHeight = size + settings.spacingY;

  // Pass 1: every glyph with its line and x, wrapping as it goes.
  std::vector<LayoutGlyph> glyphs;
  std::vector<bool> isBlank;
  int line = 0;
  float x = 0;
  std::size_t lineFirst = 0;  // index of the first glyph of the current line
  int lastBlank = -1;         // last blank glyph on the current line

  // Lays the glyphs from the given index out again from x 0 on the current line, leaving x where
  // the next glyph goes.
  auto placeFrom = [&](std::size_t from) {
    x = 0;
    for (std::size_t k = from; k < glyphs.size(); ++k) {
      glyphs[k].line = line;
      glyphs[k].rect.x = x;
      x += glyphs[k].rect.width + settings.spacingX;
    }
  };

  for (std::size_t r = 0; r < text.runs.size(); ++r) {
    const MarkupRun& run = text.runs[r];
    const std::size_t base = text.runStart[r];
    std::size_t i = 0;
    while (i < run.text.size()) {
      const bool symbol = !run.sprite.empty();
      const std::size_t n = symbol ? run.text.size() : Utf8::CharacterLength(run.text, i);
      const char c = run.text[i];
      if (!symbol && c == '\n') {
        ++line;
        x = 0;
        lineFirst = glyphs.size();
        lastBlank = -1;
        i += n;
        continue;
      }
      if (!symbol && c == '\r') {
        i += n;
        continue;
      }
      LayoutGlyph g;
      g.start = base + i;
      g.length = n;
      g.run = static_cast<int>(r);
      g.rect.width = symbol ? SymbolAdvance(settings.fontSize) : CharacterAdvance(settings.fontSize);
      g.rect.height = size;
      const bool blank = !symbol && (c == ' ' || c == '\t');
      // A glyph that starts a line never overflows, so one wider than the wrap width still gets
      // placed and no empty line is made. Blanks may hang past the edge.
      const bool overflows = settings.width > 0 && x + g.rect.width > settings.width && glyphs.size() > lineFirst;
      if (overflows && !blank) {
        ++line;
        // With font size 16 and width 40, "ab cde" puts c at 24 and d at 32; e would end at 48, so
        // c and d move to 0 and 8 on the next line and e follows at 16. If the blank is the last
        // glyph, there is nothing to carry.
        if (lastBlank >= static_cast<int>(lineFirst) && static_cast<std::size_t>(lastBlank) + 1 < glyphs.size()) {
          // Carry the word that does not fit over to the new line.
          lineFirst = static_cast<std::size_t>(lastBlank) + 1;
          placeFrom(lineFirst);
        } else {
          lineFirst = glyphs.size();
          x = 0;
        }
        lastBlank = -1;
      }
      g.line = line;
      g.rect.x = x;
      x += g.rect.width + settings.spacingX;
      if (blank) lastBlank = static_cast<int>(glyphs.size());
      glyphs.push_back(g);
      isBlank.push_back(blank);
      i += n;
    }
  }
  // A trailing line break counts as a further line: "a\n" has two.
  out.totalLines = text.plain.empty() ? 0 : line + 1;

  // Pass 2: scroll, cut, align and place lines vertically.
  const int first = std::max(settings.firstLine, 0);
  int last = out.totalLines;  // one past the last shown line
  if (settings.maxLines > 0) last = std::min(last, first + settings.maxLines);
  out.lineCount = std::max(0, last - first);
  out.lineWidths.assign(static_cast<std::size_t>(out.lineCount), 0.0f);
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    const int shown = glyphs[k].line - first;
    if (shown < 0 || shown >= out.lineCount) continue;
    float& w = out.lineWidths[static_cast<std::size_t>(shown)];
    // Blanks are left out, so trailing ones do not shift centred or right-aligned text. Inner
    // blanks still count through the glyphs after them.
    if (!isBlank[k]) w = std::max(w, glyphs[k].rect.xMax());
  }
  for (float w : out.lineWidths) out.width = std::max(out.width, w);
  const float block = settings.width > 0 ? settings.width : out.width;
  for (LayoutGlyph g : glyphs) {
    const int shown = g.line - first;
    if (shown < 0 || shown >= out.lineCount) continue;
    g.line = shown;
    const float lineWidth = out.lineWidths[static_cast<std::size_t>(shown)];
    if (settings.alignment == TextAlignment::Center) g.rect.x += (block - lineWidth) * 0.5f;
    if (settings.alignment == TextAlignment::Right) g.rect.x += block - lineWidth;
    // The rectangle's y is its bottom edge: with font size 16 and spacingY 4, the first line sits
    // at -16 and the second at -36.
    g.rect.y = -static_cast<float>(shown) * out.lineHeight - size;
    out.glyphs.push_back(g);
  }
  out.height = out.lineCount > 0 ? static_cast<float>(out.lineCount) * out.lineHeight - settings.spacingY : 0.0f;
  return out;
}

// Edges are inclusive, so a point on the border of two glyphs goes to the earlier one.
int TextLayout::GlyphAt(const TextLayoutResult& layout, const engine::Vector2& point) {
  for (std::size_t k = 0; k < layout.glyphs.size(); ++k) {
    const Rect& r = layout.glyphs[k].rect;
    // A line's band includes its share of the line spacing, so a touch between lines still lands.
    const Rect band{r.x, r.y - (layout.lineHeight - r.height), r.width, layout.lineHeight};
    if (band.Contains(point)) return static_cast<int>(k);
  }
  return -1;
}

}  // namespace ui
