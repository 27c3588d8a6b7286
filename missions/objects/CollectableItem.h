#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string_view>

namespace engine {
class Transform;
}
namespace ui {
class UILabel;
}

// A supply of a collect quest: collected by coming close, which counts one step of the quest.
class CollectableItem : public engine::Component {
 public:
  enum class ThingToCollect { GAS_CAN = 0, AMMO_BOX = 1 };
  static constexpr float PICKUP_DISTANCE = 4.0f;

  ThingToCollect Type = ThingToCollect::GAS_CAN;
  bool pickedUp = false;
  bool wasInit = false;
  engine::Ref<engine::Transform> player;
  engine::Ref<engine::Transform> pivot;
  engine::Ref<ui::UILabel> label;  // the "collect" label over the item, on the HUD
  float sqr = 0;
  float m_MinIntensity = 2;
  float m_MaxIntensity = 5;
  float m_Rate = 1;
  float rimPower = 0;  // the glow the material shows

  // The template of a supply kind, and the kind's member name.
  static std::string_view PrefabName(int kind);
  static std::string_view KindName(int kind);

  void Init();
  void PickUpItem();
  void InitLabel();
  void MakeStatic();
  void Tween();
  void InitCashFloatingText() {}

  void LateUpdate() override;
  const engine::MessageTable* Messages() const override;
};
