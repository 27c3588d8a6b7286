#pragma once

#include "core/settings/LookSensitivityTarget.h"
#include "core/Singleton.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <string>
#include <string_view>

// The player's settings: loaded from the save store when the manager is created in a scene,
// applied to the audio buses, the look and touch controls and the shoot button, and stored and
// pushed by the settings window.
class SettingsManager : public Singleton<SettingsManager> {
 public:
  // The audio manager's bus names.
  static constexpr std::string_view SET_MUSIC = "MUSIC";
  static constexpr std::string_view SET_SFX = "SFX";

  SettingsManager();

  engine::Ref<engine::GameObject> settingsWindow;
  // The scene shows the touch-controls layer's touch pad, which takes the aim sensitivity.
  bool touchControls = false;
  // Found in the scene when unset.
  engine::Ref<LookSensitivityTarget> smoothMouse;
  // Shown only with auto-fire off; the input and the player bootstrap read it too.
  engine::Ref<engine::Component> shootButon;
  engine::Component* ShootButton() const { return shootButon.Get(); }
  bool DEBUG = false;

  bool Shadows = true;
  bool Autofire = true;
  bool PlayMusic = true;
  bool PlaySFX = true;
  // Set by its toggle only; never stored.
  bool AutoBuyAmmo = false;
  float TouchSensitivity = 0.45f;  // 0..1 from the slider
  int TargetFPS = 0;

  void LoadSettings();
  void ApplySettingsLive();
  // Writes the five keys and pushes them.
  void SaveSettings();
  void SetTouchSens();
  void SetMusicPlay(bool play);
  void MuteAll(bool mute);
  void ShowSettingsWindow();
  // Logs out: forgets the login, tells the player and quits a few seconds later.
  void ClearLogin();

  // Every button below the interface roots, inactive ones included, presses in 0.05 s to black.
  static void SetButtonPressEffect();
  static std::string AppendDeviceInfoToError(std::string_view message);

  void Awake() override;
  void Start() override;
};
