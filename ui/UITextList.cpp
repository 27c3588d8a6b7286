/*
 * Joins the stored blocks into one string for a label and scrolls by setting the label's line
 * offset. Adding, clearing and scrolling all end in Rebuild, which sets the text first because the
 * line counts are read from the label's layout.
 */
#include "ui/UITextList.h"

#include "engine/GameObject.h"
#include "ui/UILabel.h"

#include <algorithm>
#include <cmath>

namespace ui {

UILabel* UITextList::Label() const {
  if (UILabel* l = textLabel.Get()) return l;
  return GetComponent<UILabel>();
}

void UITextList::Start() {
  if (UILabel* l = Label()) l->SetOverflowMethod(UILabel::Overflow::ClampContent);
  Rebuild();
}

void UITextList::Add(std::string text) {
  // A paragraphHistory of 0 or less keeps every block; otherwise the oldest are dropped from the
  // front.
  paragraphs_.push_back(std::move(text));
  while (paragraphHistory > 0 && static_cast<int>(paragraphs_.size()) > paragraphHistory) paragraphs_.pop_front();
  Rebuild();
}

void UITextList::Clear() {
  paragraphs_.clear();
  scrollValue_ = 0.0f;
  Rebuild();
}

void UITextList::SetScrollValue(float value) {
  scrollValue_ = std::clamp(value, 0.0f, 1.0f);
  Rebuild();
}

int UITextList::totalLines() const {
  const UILabel* l = Label();
  return l ? l->layout().totalLines : 0;
}

int UITextList::visibleLines() const {
  const UILabel* l = Label();
  if (!l) return 0;
  const float lineHeight = static_cast<float>(l->fontSize()) + l->spacingY();
  if (lineHeight <= 0) return 0;
  // n lines have only n - 1 gaps, so one spacing is added to the height: height 92, font 20 and
  // spacing 4 give 96 / 24 = 4 lines, where 92 / 24 would give 3.
  return std::max(1, static_cast<int>(std::floor((static_cast<float>(l->height()) + l->spacingY()) / lineHeight)));
}

void UITextList::Rebuild() {
  UILabel* l = Label();
  if (!l) return;
  std::string all;
  for (std::size_t i = 0; i < paragraphs_.size(); ++i) {
    if (i) all.push_back('\n');
    all += paragraphs_[i];
  }
  l->SetText(std::move(all));
  const int hidden = std::max(0, totalLines() - visibleLines());
  // The scroll value is a share of the hidden lines: 0.5 with 10 hidden gives offset 5, and 1
  // stays at the end as blocks are added.
  l->SetLineOffset(static_cast<int>(std::lround(scrollValue_ * static_cast<float>(hidden))));
}

}  // namespace ui
