#pragma once

#include "engine/Math.h"
#include "ui/UITweener.h"

namespace engine {
class GameObject;
}

namespace ui {

// Tints the object's widget (or the first widget below it), alpha included.
class TweenColor : public UITweener {
 public:
  engine::Color from = engine::Color::White();
  engine::Color to = engine::Color::White();

  engine::Color value() const;
  void SetValue(const engine::Color& color);

  static TweenColor& Begin(engine::GameObject& object, float duration, const engine::Color& color);
  // Lerp that lets overshooting curves overshoot.
  static engine::Color LerpUnclamped(const engine::Color& a, const engine::Color& b, float t);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace ui
