#pragma once

#include "engine/Math.h"
#include "ui/UITweener.h"

namespace engine {
class GameObject;
}

namespace ui {

// Turns the object: local Euler angles (degrees) from `from` to `to`, interpolated per axis so
// that a turn of more than 180 degrees goes the long way as asked.
class TweenRotation : public UITweener {
 public:
  engine::Vector3 from{0, 0, 0};
  engine::Vector3 to{0, 0, 0};

  engine::Quaternion value() const;
  void SetValue(const engine::Quaternion& rotation);

  static TweenRotation& Begin(engine::GameObject& object, float duration, const engine::Quaternion& rotation);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace ui
