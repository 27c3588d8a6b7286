#pragma once

#include "core/items/BaseItem.h"
#include "core/items/HUDSlot.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>
#include <string_view>

class CountdownTimer;
class CountUpOnPressedTimer;
namespace ui {
class HUDText;
class UIButton;
class UILabel;
class UISprite;
}

// An on-screen HUD button: the two quick-bar item buttons (a medkit, grenade or mine with its
// owned count and a cooldown), the melee button, the touch buttons the input polls (shoot,
// reload, aim, switch), and the pause, buy-ammo and heal-buddy buttons. Its role comes from its
// slot and its object's name. IsPressed is true while a finger is on it.
class HUDButton : public engine::Component {
 public:
  static constexpr std::string_view BTN_CHAT = "btnChat";
  static constexpr std::string_view BTN_PAUSE = "btnPause";
  static constexpr std::string_view BTN_SHOOT = "btnShoot";
  static constexpr std::string_view BTN_RELOAD = "btnReload";
  static constexpr std::string_view BTN_BUY_AMMO = "btnBuyAmmo";
  static constexpr std::string_view BTN_HEAL_BUDDY = "btnHealBuddy";
  static constexpr std::string_view LBL_OWNED = "lblOwned";

  HUDSlot slot = HUDSlot::NOT_EQUIPPED;  // HudButtonType
  bool IsPressed = false;
  float Value = 0.0f;
  int OwnedItem = 0;
  ItemPtr pi;
  std::string btnName;
  engine::Color normalColor = engine::Color::White();
  engine::Color greyedOut{116 / 255.0f, 116 / 255.0f, 116 / 255.0f, 1.0f};
  engine::Ref<ui::UILabel> lblOwned;
  engine::Ref<ui::UIButton> btn;
  engine::Ref<ui::UISprite> icon;
  engine::Ref<ui::HUDText> ammoText;
  engine::Ref<CountdownTimer> timer;
  engine::Ref<CountUpOnPressedTimer> pressTimer;
  engine::Ref<ui::UILabel> lblTimer;
  engine::Ref<ui::UISprite> sprTimer;
  bool wasInit = false;

  void Init();
  void OnClick();
  void OnPress(bool pressed);
  void RefreshOwned();
  void SaveOwned();
  void UseItem();
  void UpdateItem();
  void StartTimer();
  void TimerFinished();
  void AddAmmoText(std::string_view amount);
  void AddNoFunds(std::string_view message);
  void OnPressTimerFinished();
  // Tells the guided tutorial of the shoot, reload and buy-ammo clicks while it runs.
  void HandleTutorial();
  // Whether the item cooldown still runs.
  bool CooldownRunning() const;

  void OnDisable() override { IsPressed = false; }
  void LateUpdate() override;
  const engine::MessageTable* Messages() const override;

 private:
  engine::Routine LoadItems();
  engine::Routine UpdateInv();
  int timerSubscription_ = 0;
  int pressSubscription_ = 0;
};
