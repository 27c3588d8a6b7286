#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "ui/Delegate.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace ui {

class UIBoxCollider;

// A clickable widget. Its look follows its state: the tween target's widget is tinted toward
// the state's colour over `duration` seconds (the press effect) and its sprite takes the
// state's sprite. Clicks run onClick; the touched object's other components that answer
// "OnClick" get the click too (see UICamera).
class UIButton : public engine::Component {
 public:
  enum class State { Normal, Hover, Pressed, Disabled };

  // The object whose widget shows the state; this object when empty.
  engine::Ref<engine::GameObject> tweenTarget;
  engine::Color hover{225 / 255.0f, 200 / 255.0f, 150 / 255.0f, 1};
  engine::Color pressed{183 / 255.0f, 163 / 255.0f, 123 / 255.0f, 1};
  engine::Color disabledColor{0.5f, 0.5f, 0.5f, 1};
  float duration = 0.2f;  // the press effect
  std::string hoverSprite, pressedSprite, disabledSprite;
  Delegate<> onClick;

  // The colour of the normal state: the target widget's colour when first asked, unless set.
  engine::Color defaultColor() const;
  void SetDefaultColor(const engine::Color& color);
  // The sprite of the normal state: the target sprite's when first asked, unless set.
  std::string normalSprite() const;
  void SetNormalSprite(const std::string& sprite);

  // Enabled and, when it has one, its collider enabled too.
  bool isEnabled() const;
  // Switches the collider (when there is one) and this component, and shows the state.
  void SetIsEnabled(bool enabled);
  UIBoxCollider* collider() const;

  State state() const { return state_; }
  void SetState(State state, bool instant);

  // The button whose onClick is running; nullptr otherwise.
  static UIButton* current();

  void OnClick();
  void OnPress(bool isPressed);
  void OnHover(bool isOver);

  const engine::MessageTable* Messages() const override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::GameObject& target() const;
  void CaptureDefaults() const;

  State state_ = State::Normal;
  mutable std::optional<engine::Color> defaultColor_;
  mutable std::optional<std::string> normalSprite_;
};

}  // namespace ui
