/*
 * Declares a tween whose end points are scale vectors, blended per axis.
 */
#pragma once

#include "engine/Math.h"
#include "ui/UITweener.h"

namespace engine {
class GameObject;
}

namespace ui {

// Scales the object (local scale).
class TweenScale : public UITweener {
 public:
  // Both ends default to unit scale, so an unconfigured tween sets the object to its natural size.
  engine::Vector3 from{1, 1, 1};
  engine::Vector3 to{1, 1, 1};

  engine::Vector3 value() const;
  void SetValue(const engine::Vector3& scale);

  static TweenScale& Begin(engine::GameObject& object, float duration, const engine::Vector3& scale);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace ui
