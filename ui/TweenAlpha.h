#pragma once

#include "ui/UITweener.h"

namespace engine {
class GameObject;
}

namespace ui {

// Fades the object's panel, or its widget, or failing both the first widget below it.
class TweenAlpha : public UITweener {
 public:
  float from = 1.0f;
  float to = 1.0f;

  float value() const;
  void SetValue(float alpha);

  // Fades from the current alpha to `alpha` over `duration` (adds the tween when missing).
  static TweenAlpha& Begin(engine::GameObject& object, float duration, float alpha);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace ui
