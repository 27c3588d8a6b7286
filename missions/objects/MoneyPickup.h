#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class Transform;
}
namespace ui {
class HUDText;
}

// Cash dropped by a zombie: collected by walking over it, or by itself after a while.
class MoneyPickup : public engine::Component {
 public:
  static constexpr float PICKUP_DISTANCE = 3.0f;
  static constexpr float TIME_TO_AUTO_PICKUP = 5.0f;

  engine::Ref<engine::Transform> myTransform;
  int cashToAdd = 0;
  bool removeOnUse = true;
  std::string pickupSound;  // when set, the pickup plays the cash sound
  bool pickedUp = false;
  engine::Ref<engine::Transform> player;
  engine::Ref<engine::Transform> pivot;
  engine::Ref<ui::HUDText> pickupText;  // the cash text shown on pickup, on the HUD
  float sqr = 0;

  void Init();
  void SetCash(int cash) { cashToAdd = cash; }
  void PickUpItem();
  engine::Routine PickupIfNotPickedUp();
  void InitCashFloatingText();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  const engine::MessageTable* Messages() const override;

 private:
  engine::RoutineHandle autoPickup_;
};
