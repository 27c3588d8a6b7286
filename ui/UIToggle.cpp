/*
 * Holds an on/off state that clicks and code change through SetValue, which also updates the
 * group, the sprite and the listeners. Groups keep no member list; their toggles are looked up on
 * each call.
 */
#include "ui/UIToggle.h"

#include "engine/GameObject.h"
#include "ui/UIWidget.h"

namespace ui {

namespace {
UIToggle* g_current = nullptr;
}

UIToggle* UIToggle::current() { return g_current; }

const engine::MessageTable* UIToggle::Messages() const {
  static const auto table = engine::MessageTable::Of<UIToggle>({{"OnClick", &UIToggle::OnClick}});
  return &table;
}

UIToggle* UIToggle::GetActiveToggle(int group) {
  for (UIToggle* t : engine::FindObjectsOfType<UIToggle>(true))
    if (t->group == group && t->value_) return t;
  return nullptr;
}

void UIToggle::OnClick() {
  if (!enabled()) return;
  if (group != 0 && value_ && !optionCanBeNone) return;
  SetValue(!value_);
}

void UIToggle::SetValue(bool value, bool notify) {
  if (value == value_) return;
  if (group != 0 && value) {
    // The others go off before value_ is set, so their onChange callbacks still see this toggle as
    // off. Their calls pass false and skip this block, so the recursion stops there.
    for (UIToggle* other : engine::FindObjectsOfType<UIToggle>(true))
      if (other != this && other->group == group && other->value_) other->SetValue(false, notify);
  }
  value_ = value;
  if (UIWidget* sprite = activeSprite.Get()) sprite->SetAlpha(value ? 1.0f : 0.0f);
  if (notify) {
    // A callback may change another toggle; restoring the previous pointer makes current() right
    // again for the outer callback.
    UIToggle* previous = g_current;
    g_current = this;
    onChange.Invoke();
    g_current = previous;
  }
}

}  // namespace ui
