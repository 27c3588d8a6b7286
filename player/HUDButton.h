#pragma once

#include "core/items/HUDSlot.h"
#include "engine/Component.h"

// An on-screen HUD button (fire, aim, reload, switch, quick-bar items). IsPressed is true while a
// finger is on it.
class HUDButton : public engine::Component {
 public:
  HUDSlot slot = HUDSlot::NOT_EQUIPPED;
  bool IsPressed = false;
  bool wasInit = false;

  void Init() { wasInit = true; }
  void OnPress(bool pressed) { IsPressed = pressed; }
  void OnDisable() override { IsPressed = false; }

  const engine::MessageTable* Messages() const override;
};
