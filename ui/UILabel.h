#pragma once

#include "ui/Markup.h"
#include "ui/TextLayout.h"
#include "ui/UIWidget.h"

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// Text with the toolkit's markup (see Markup), laid out headless (see TextLayout) inside the
// widget's rectangle from its top-left corner, so that what lies under a point is defined.
class UILabel : public UIWidget {
 public:
  enum class Overflow {
    ShrinkContent,  // wraps at the width; the font shrinks until the text fits the height
    ClampContent,   // wraps at the width; lines below the height are cut
    ResizeFreely,   // no wrapping; the widget takes the text's size
    ResizeHeight,   // wraps at the width; the widget's height follows the text
  };

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // The text with colour, style and link codes removed.
  const std::string& plainText() const { return parsed_.plain; }
  const ParsedMarkup& parsed() const { return parsed_; }

  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  // The size the text is laid out with (smaller than fontSize when shrunk to fit).
  int finalFontSize() const { return finalFontSize_; }
  bool supportEncoding() const { return supportEncoding_; }
  void SetSupportEncoding(bool encoding);
  int maxLineCount() const { return maxLineCount_; }
  void SetMaxLineCount(int lines);  // 0: no limit
  Overflow overflowMethod() const { return overflow_; }
  void SetOverflowMethod(Overflow overflow);
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment);
  float spacingX() const { return spacingX_; }
  float spacingY() const { return spacingY_; }
  void SetSpacing(float x, float y);
  // Lines scrolled out of view above the first shown one.
  int lineOffset() const { return lineOffset_; }
  void SetLineOffset(int lines);

  const TextLayoutResult& layout() const { return layout_; }
  engine::Vector2 printedSize() const { return {layout_.width, layout_.height}; }

  // Byte offset in plainText() of the character under a point, or -1.
  int GetCharacterIndexAtPosition(const engine::Vector3& world) const;
  int GetCharacterIndexAtLocalPosition(const engine::Vector2& local) const;
  // The value of the link under a point; empty when there is none.
  std::string GetUrlAtPosition(const engine::Vector3& world) const;
  std::string GetUrlAtScreenPosition(const engine::Vector2& screen) const;
  std::string GetUrlAtLocalPosition(const engine::Vector2& local) const;
  std::string GetUrlAtCharacterIndex(int index) const;
  // The centre, in local space, of the first shown character of `fragment` in the plain text.
  std::optional<engine::Vector2> LocalPositionOf(std::string_view fragment) const;

 protected:
  void OnResize() override;

 private:
  void ProcessText();
  engine::Vector2 BlockOrigin() const;

  std::string text_;
  ParsedMarkup parsed_;
  TextLayoutResult layout_;
  int fontSize_ = 16;
  int finalFontSize_ = 16;
  bool supportEncoding_ = true;
  int maxLineCount_ = 0;
  Overflow overflow_ = Overflow::ShrinkContent;
  TextAlignment alignment_ = TextAlignment::Left;
  float spacingX_ = 0, spacingY_ = 0;
  int lineOffset_ = 0;
  bool processing_ = false;
};

}  // namespace ui
