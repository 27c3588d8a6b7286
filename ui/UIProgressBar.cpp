/*
 * Keeps a bar's value and draws it on the foreground widget. SetValue clamps and snaps the value,
 * calls ForceUpdate if it changed, then invokes onChange while current() points at this bar.
 * ForceUpdate sets a fill amount or a size derived from FullSize.
 */
#include "ui/UIProgressBar.h"

#include "engine/GameObject.h"
#include "ui/UISprite.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
UIProgressBar* g_current = nullptr;
bool Horizontal(UIProgressBar::FillDirection d) {
  return d == UIProgressBar::FillDirection::LeftToRight || d == UIProgressBar::FillDirection::RightToLeft;
}
}  // namespace

UIProgressBar* UIProgressBar::current() { return g_current; }

void UIProgressBar::SetValue(float value, bool notify) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (numberOfSteps > 1) {
    const float steps = static_cast<float>(numberOfSteps - 1);
    // With 5 steps, 0.3 * 4 = 1.2 rounds to 1 and gives 0.25. The comparison comes afterwards, so
    // a change within the same step notifies nobody.
    value = std::round(value * steps) / steps;
  }
  if (value == value_) return;
  value_ = value;
  ForceUpdate();
  if (notify) {
    // Put back afterwards, so a listener that sets another bar's value still finds this one as
    // current.
    UIProgressBar* previous = g_current;
    g_current = this;
    onChange.Invoke();
    g_current = previous;
  }
}

float UIProgressBar::FullSize() {
  const bool horizontal = Horizontal(fillDirection);
  if (const UIWidget* bg = backgroundWidget.Get()) return static_cast<float>(horizontal ? bg->width() : bg->height());
  const UIWidget* fg = foregroundWidget.Get();
  if (!fg) return 0.0f;
  // Measured once, because ForceUpdate resizes this same widget: 200 wide at 0.25 becomes 50, yet
  // 0.5 must still give 100.
  if (fullSize_ < 0) fullSize_ = horizontal ? fg->width() : fg->height();
  return static_cast<float>(fullSize_);
}

void UIProgressBar::ForceUpdate() {
  UIWidget* fg = foregroundWidget.Get();
  if (!fg) return;
  if (auto* sprite = dynamic_cast<UISprite*>(fg); sprite && sprite->type() == UISprite::Type::Filled) {
    sprite->SetInvert(fillDirection == FillDirection::RightToLeft || fillDirection == FillDirection::TopToBottom);
    sprite->SetFillAmount(value_);
    return;
  }
  const int size = static_cast<int>(std::lround(FullSize() * value_));
  if (Horizontal(fillDirection))
    fg->SetWidth(size);
  else
    fg->SetHeight(size);
}

}  // namespace ui
