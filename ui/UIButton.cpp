/*
 * Maps press, hover and enabled changes to a colour and sprite on the target object, and clicks to
 * onClick. Input arrives through the message table, and the look goes through SetState, which
 * relies on the defaults captured from the target before its first change. Colour changes fade
 * through a TweenColor unless they are instant, while sprites switch at once.
 */
#include "ui/UIButton.h"

#include "engine/GameObject.h"
#include "ui/TweenColor.h"
#include "ui/UIBoxCollider.h"
#include "ui/UISprite.h"
#include "ui/UIWidget.h"

namespace ui {

namespace {
// The button whose onClick is running, null otherwise; shared by all buttons.
UIButton* g_current = nullptr;
}

UIButton* UIButton::current() { return g_current; }

const engine::MessageTable* UIButton::Messages() const {
  static const auto table = engine::MessageTable::Of<UIButton>({
      {"OnClick", &UIButton::OnClick},
      {"OnPress", &UIButton::OnPress},
      {"OnHover", &UIButton::OnHover},
  });
  return &table;
}

engine::GameObject& UIButton::target() const {
  if (engine::GameObject* t = tweenTarget.Get()) return *t;
  return gameObject();
}

// Each default is read once and then kept. This must happen before the first tint, or a hover or
// pressed colour would be taken for the normal one.
void UIButton::CaptureDefaults() const {
  if (!defaultColor_) {
    const UIWidget* w = target().GetComponent<UIWidget>();
    defaultColor_ = w ? w->color() : engine::Color::White();
  }
  if (!normalSprite_) {
    const UISprite* s = target().GetComponent<UISprite>();
    normalSprite_ = s ? s->spriteName() : std::string();
  }
}

engine::Color UIButton::defaultColor() const {
  CaptureDefaults();
  return *defaultColor_;
}

void UIButton::SetDefaultColor(const engine::Color& color) {
  CaptureDefaults();
  defaultColor_ = color;
  // In other states the new colour waits until the button returns to Normal.
  if (state_ == State::Normal) SetState(State::Normal, true);
}

std::string UIButton::normalSprite() const {
  CaptureDefaults();
  return *normalSprite_;
}

void UIButton::SetNormalSprite(const std::string& sprite) {
  CaptureDefaults();
  normalSprite_ = sprite;
  if (state_ == State::Normal) SetState(State::Normal, true);
}

UIBoxCollider* UIButton::collider() const { return GetComponent<UIBoxCollider>(); }

bool UIButton::isEnabled() const {
  if (!enabled()) return false;
  const UIBoxCollider* c = collider();
  return !c || c->enabled();
}

// Collider and component are switched together because isEnabled needs both on.
void UIButton::SetIsEnabled(bool value) {
  if (UIBoxCollider* c = collider()) c->SetEnabled(value);
  SetEnabled(value);
  SetState(value ? State::Normal : State::Disabled, false);
}

void UIButton::SetState(State state, bool instant) {
  CaptureDefaults();
  state_ = state;
  engine::Color color = *defaultColor_;
  // Starts from the normal sprite, so a state without a sprite of its own falls back to it.
  std::string sprite = *normalSprite_;
  switch (state) {
    case State::Normal:
      break;
    case State::Hover:
      color = hover;
      if (!hoverSprite.empty()) sprite = hoverSprite;
      break;
    case State::Pressed:
      color = pressed;
      if (!pressedSprite.empty()) sprite = pressedSprite;
      break;
    case State::Disabled:
      color = disabledColor;
      if (!disabledSprite.empty()) sprite = disabledSprite;
      break;
  }
  engine::GameObject& t = target();
  if (UIWidget* w = t.GetComponent<UIWidget>()) {
    if (instant || duration <= 0.0f) {
      // A tween still running would overwrite the colour set next.
      if (TweenColor* running = t.GetComponent<TweenColor>()) running->SetEnabled(false);
      w->SetColor(color);
    } else {
      // Unscaled time keeps the feedback moving while the game is paused.
      TweenColor::Begin(t, duration, color).ignoreTimeScale = true;
    }
  }
  // An empty name leaves the current sprite alone.
  if (UISprite* s = t.GetComponent<UISprite>(); s && !sprite.empty()) s->SetSpriteName(sprite);
}

void UIButton::Start() { CaptureDefaults(); }

void UIButton::OnEnable() {
  CaptureDefaults();
  // Brings the look back in line with isEnabled; the second check covers a component that is on
  // while its collider is off.
  if (state_ == State::Disabled && isEnabled()) SetState(State::Normal, true);
  if (!isEnabled() && state_ != State::Disabled) SetState(State::Disabled, true);
}

void UIButton::OnDisable() {
  // A button switched off while held must not stay tinted as pressed.
  if (state_ == State::Pressed || state_ == State::Hover) SetState(State::Normal, true);
}

void UIButton::OnPress(bool isPressed) {
  if (!isEnabled()) return;
  SetState(isPressed ? State::Pressed : State::Normal, false);
}

void UIButton::OnHover(bool isOver) {
  if (!isEnabled()) return;
  SetState(isOver ? State::Hover : State::Normal, false);
}

void UIButton::OnClick() {
  // While one handler runs, further clicks are dropped, including those on other buttons, so
  // current() stays correct throughout the callback.
  if (g_current != nullptr || !isEnabled()) return;
  g_current = this;
  onClick.Invoke();
  g_current = nullptr;
}

}  // namespace ui
