/*
 * Turns the label's text into laid-out glyphs and answers which character or link lies at a
 * position. Setters that change a layout input call ProcessText, which parses the markup, computes
 * the layout and applies the overflow method. The lookups read the stored parse and layout, going
 * from position to glyph to character index to the run that holds the link.
 */
#include "ui/UILabel.h"

#include "engine/GameObject.h"
#include "ui/UIRoot.h"

#include <algorithm>
#include <cmath>

namespace ui {

void UILabel::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ProcessText();
}

void UILabel::SetFontSize(int size) {
  size = std::max(size, 0);
  if (size == fontSize_) return;
  fontSize_ = size;
  ProcessText();
}

void UILabel::SetSupportEncoding(bool encoding) {
  if (encoding == supportEncoding_) return;
  supportEncoding_ = encoding;
  ProcessText();
}

void UILabel::SetMaxLineCount(int lines) {
  lines = std::max(lines, 0);
  if (lines == maxLineCount_) return;
  maxLineCount_ = lines;
  ProcessText();
}

void UILabel::SetOverflowMethod(Overflow overflow) {
  if (overflow == overflow_) return;
  overflow_ = overflow;
  ProcessText();
}

void UILabel::SetAlignment(TextAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  ProcessText();
}

void UILabel::SetSpacing(float x, float y) {
  spacingX_ = x;
  spacingY_ = y;
  ProcessText();
}

void UILabel::SetLineOffset(int lines) {
  lines = std::max(lines, 0);
  if (lines == lineOffset_) return;
  lineOffset_ = lines;
  ProcessText();
}

void UILabel::OnResize() { ProcessText(); }

void UILabel::ProcessText() {
  // SetDimensions below can come back here through OnResize; the flag stops that recursion.
  if (processing_) return;
  processing_ = true;
  parsed_ = Markup::Parse(text_, supportEncoding_);

  TextLayoutSettings s;
  s.fontSize = fontSize_;
  // ResizeFreely passes a width of 0 so that the current box does not constrain the text.
  s.width = overflow_ == Overflow::ResizeFreely ? 0.0f : static_cast<float>(width());
  s.maxLines = maxLineCount_;
  s.firstLine = lineOffset_;
  s.spacingX = spacingX_;
  s.spacingY = spacingY_;
  s.alignment = alignment_;

  const float h = static_cast<float>(height());
  if (overflow_ == Overflow::ClampContent) {
    const float lineHeight = static_cast<float>(fontSize_) + spacingY_;
    // The last line needs no spacing after it, hence the added spacingY_. With font size 20,
    // spacing 4 and height 68, (68 + 4) / 24 gives 3 lines. At least one line is kept, however low
    // the box.
    const int fit = lineHeight > 0 ? std::max(1, static_cast<int>(std::floor((h + spacingY_) / lineHeight))) : 1;
    s.maxLines = s.maxLines > 0 ? std::min(s.maxLines, fit) : fit;
  }
  layout_ = TextLayout::Compute(parsed_, s);
  finalFontSize_ = fontSize_;
  if (overflow_ == Overflow::ShrinkContent) {
    // Tries one size smaller at a time, down to 1, until both height and line count fit; the small
    // tolerance absorbs rounding. Only the local setting shrinks, so fontSize_ keeps the requested
    // size and the next pass starts from it again.
    while (s.fontSize > 1 && (layout_.height > h + 0.001f || (maxLineCount_ > 0 && layout_.totalLines > maxLineCount_))) {
      --s.fontSize;
      layout_ = TextLayout::Compute(parsed_, s);
    }
    finalFontSize_ = s.fontSize;
  }
  if (overflow_ == Overflow::ResizeFreely)
    SetDimensions(static_cast<int>(std::ceil(layout_.width)), static_cast<int>(std::ceil(layout_.height)));
  else if (overflow_ == Overflow::ResizeHeight)
    SetDimensions(width(), static_cast<int>(std::ceil(layout_.height)));
  MarkAsChanged();
  processing_ = false;
}

// Glyph rectangles are relative to the top-left corner of the label's rectangle, so this is
// subtracted on the way into the layout and added on the way out.
engine::Vector2 UILabel::BlockOrigin() const {
  const Rect r = localRect();
  return {r.xMin(), r.yMax()};
}

// Returns -1 when no glyph is hit, which GetUrlAtCharacterIndex turns into an empty string.
int UILabel::GetCharacterIndexAtLocalPosition(const engine::Vector2& local) const {
  const int g = TextLayout::GlyphAt(layout_, local - BlockOrigin());
  return g < 0 ? -1 : static_cast<int>(layout_.glyphs[static_cast<std::size_t>(g)].start);
}

int UILabel::GetCharacterIndexAtPosition(const engine::Vector3& world) const {
  const engine::Vector3 local = transform().InverseTransformPoint(world);
  return GetCharacterIndexAtLocalPosition({local.x, local.y});
}

std::string UILabel::GetUrlAtCharacterIndex(int index) const {
  if (index < 0) return {};
  const auto at = static_cast<std::size_t>(index);
  for (std::size_t r = 0; r < parsed_.runs.size(); ++r) {
    const std::size_t start = parsed_.runStart[r];
    // Each run covers its start up to, but not including, its end. With runs "Go " at 0 and "here"
    // at 3, index 5 falls in the second, which covers 3 to 6.
    if (at >= start && at < start + parsed_.runs[r].text.size()) return parsed_.runs[r].url;
  }
  return {};
}

std::string UILabel::GetUrlAtLocalPosition(const engine::Vector2& local) const {
  return GetUrlAtCharacterIndex(GetCharacterIndexAtLocalPosition(local));
}

std::string UILabel::GetUrlAtPosition(const engine::Vector3& world) const {
  return GetUrlAtCharacterIndex(GetCharacterIndexAtPosition(world));
}

std::string UILabel::GetUrlAtScreenPosition(const engine::Vector2& screen) const {
  const UIRoot* root = UIRoot::Find(gameObject());
  const engine::Vector3 world = root ? root->ScreenToWorld(screen) : engine::Vector3(screen.x, screen.y, 0);
  return GetUrlAtPosition(world);
}

std::optional<engine::Vector2> UILabel::LocalPositionOf(std::string_view fragment) const {
  if (fragment.empty()) return std::nullopt;
  // An occurrence may have no glyphs in the layout, for instance when line limits drop it, so the
  // search goes on to the next one. The result is the centre of the first glyph found, not of the
  // whole fragment.
  for (std::size_t from = parsed_.plain.find(fragment); from != std::string::npos;
       from = parsed_.plain.find(fragment, from + 1)) {
    for (const LayoutGlyph& g : layout_.glyphs)
      if (g.start >= from && g.start < from + fragment.size()) return BlockOrigin() + g.rect.center();
  }
  return std::nullopt;
}

}  // namespace ui
