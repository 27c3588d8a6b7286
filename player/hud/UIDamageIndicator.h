#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Transform;
}
namespace ui {
class UIWidget;
}

// Kinds of HUD direction indicators.
enum class IndicatorType { DAMAGE = 0, SPAWN = 1 };

// One HUD arrow pointing from the player toward where a hit came from or a zombie appears; it
// fades out at damageFadeSpeed per second.
class UIDamageIndicator : public engine::Component {
 public:
  engine::Ref<ui::UIWidget> sprite;
  engine::Ref<engine::Transform> target;
  engine::Vector3 attackDirection{0.0f};  // the source's world position
  float damageFadeSpeed = 0.2f;
  float alpha = 1.0f;
  float rotationOffset = 0.0f;  // degrees about the screen's axis
  int mAttacker = 0;
  IndicatorType type = IndicatorType::DAMAGE;

  engine::Transform& cachedTransform() const;
  void UpdateDamage();
  // The indicator's turn for a source seen from target with the camera looking along forward:
  // 0 ahead, -90 on the right, +90 on the left, 180 behind.
  static float RotationFor(const engine::Vector3& targetPos, const engine::Vector3& source,
                           const engine::Vector3& cameraForward);
};
