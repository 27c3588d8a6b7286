#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/TweenAlpha.h"
#include "ui/UILabel.h"
#include "ui/UISlider.h"
#include "ui/UIToggle.h"

#include <string>
#include <string_view>

// The settings screen with its about part and the account rows (logged-in method, logout,
// account deletion, support). Changes apply at once and stay in memory; the save and cancel
// buttons store and push them, Escape closes the window without storing.
class SettingsWindow : public engine::Component {
 public:
  static constexpr std::string_view TOG_AUTOFIRE = "tglAutofire";
  static constexpr std::string_view TOG_AUTOBUY = "tglAutoBuyAmmo";
  static constexpr std::string_view TOG_PLAYSFX = "tglSFX";
  static constexpr std::string_view TOG_PLAYMUSIC = "tglMusic";
  static constexpr std::string_view TOG_SHADOWS = "tglShadows";
  static constexpr std::string_view BTN_SAVE = "btnSave";
  static constexpr std::string_view BTN_CANCEL = "btnCancel";

  engine::Ref<ui::TweenAlpha> alpha;  // taken from its own object when unset
  engine::Ref<ui::UIToggle> autofire;
  engine::Ref<ui::UIToggle> autoBuy;
  engine::Ref<ui::UIToggle> playSFX;
  engine::Ref<ui::UIToggle> playMusic;
  engine::Ref<ui::UIToggle> shadows;
  engine::Ref<ui::UISlider> aim;
  engine::Ref<engine::GameObject> settingsWindow;  // the settings part
  engine::Ref<engine::GameObject> abootWindow;     // the about part
  engine::Ref<ui::UILabel> lblVersion;
  engine::Ref<ui::UILabel> lblLoggedIn;
  engine::Ref<engine::GameObject> btnDeleteAccount;
  bool onEnable = false;  // the controls are being filled from the settings

  // A toggle changed: the one in ui::UIToggle::current(), or the one given.
  void SetToggleValue();
  void SetToggleValue(ui::UIToggle& toggle);
  void OnSliderValue();
  // Save and cancel both store, push, apply and close.
  void Click(engine::GameObject& button);
  void ShowAboot();
  void HideAboot();
  void ShowSupport();
  void Logout();

  // The toggles, the slider and the save and cancel buttons below the window report here.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  static void ToggleOnOff(ui::UIToggle& toggle);
  std::string LoggedInName() const;
};
