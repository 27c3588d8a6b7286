#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <deque>
#include <string>

namespace ui {

class UILabel;

// A scrolling list of text blocks shown in one label: the latest paragraphHistory blocks,
// one after another. scrollValue 0 shows the first lines, 1 the last ones.
class UITextList : public engine::Component {
 public:
  engine::Ref<UILabel> textLabel;  // the label on this object when empty
  int paragraphHistory = 100;

  void Add(std::string text);
  void Clear();
  const std::deque<std::string>& paragraphs() const { return paragraphs_; }

  float scrollValue() const { return scrollValue_; }
  void SetScrollValue(float value);  // clamped to [0, 1]
  // Lines of all blocks, and how many the label shows at once.
  int totalLines() const;
  int visibleLines() const;

  void Start() override;

 private:
  UILabel* Label() const;
  void Rebuild();

  std::deque<std::string> paragraphs_;
  float scrollValue_ = 0.0f;
};

}  // namespace ui
