#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/Delegate.h"

namespace ui {

class UIWidget;

// A check box or, with a group, a radio button. A click flips it (a grouped toggle only turns
// on, unless optionCanBeNone); a change shows or hides activeSprite and fires onChange, with
// current() set to the toggle that changed.
class UIToggle : public engine::Component {
 public:
  int group = 0;  // 0: no group
  bool optionCanBeNone = false;
  engine::Ref<UIWidget> activeSprite;
  Delegate<> onChange;

  bool value() const { return value_; }
  void SetValue(bool value, bool notify = true);

  static UIToggle* current();
  // The toggle of a group that is on, or nullptr.
  static UIToggle* GetActiveToggle(int group);

  void OnClick();
  const engine::MessageTable* Messages() const override;

 private:
  bool value_ = false;
};

}  // namespace ui
