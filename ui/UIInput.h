#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/Delegate.h"

#include <string>

namespace ui {

class UILabel;

// A text field: its label shows the value (or defaultText while empty and not selected).
// The typed value is shown without markup, so a player cannot colour or link text with it.
class UIInput : public engine::Component {
 public:
  engine::Ref<UILabel> label;  // the label on this object or below it when empty
  std::string defaultText;
  int characterLimit = 0;  // characters (code points); 0: none
  Delegate<> onChange;
  Delegate<> onSubmit;

  const std::string& value() const { return value_; }
  void SetValue(std::string text, bool notify = true);
  bool isSelected() const { return selected_; }
  // Fires onSubmit with current() set to this field.
  void Submit();
  void RemoveFocus();

  static UIInput* current();

  void OnSelect(bool selected);
  const engine::MessageTable* Messages() const override;
  void Start() override;

 private:
  UILabel* Label();
  void UpdateLabel();

  std::string value_;
  bool selected_ = false;
};

}  // namespace ui
