#pragma once

#include "engine/Math.h"
#include "ui/UITweener.h"

namespace engine {
class GameObject;
}

namespace ui {

// Moves the object's local position (its world position with worldSpace).
class TweenPosition : public UITweener {
 public:
  engine::Vector3 from{0, 0, 0};
  engine::Vector3 to{0, 0, 0};
  bool worldSpace = false;

  engine::Vector3 value() const;
  void SetValue(const engine::Vector3& position);

  static TweenPosition& Begin(engine::GameObject& object, float duration, const engine::Vector3& position,
                              bool worldSpace = false);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace ui
