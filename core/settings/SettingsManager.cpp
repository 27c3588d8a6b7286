/*
 * Loads the player's options from the save, pushes them out to the audio buses, look sensitivity,
 * controls and fire button, and writes them back on request. Awake loads, and loading ends in
 * ApplySettingsLive. After a field is changed, ApplySettingsLive makes it take effect and
 * SaveSettings stores it; neither calls the other. Outside the main menu, applying also runs
 * PlatformManager's SetControls, which under touch calls SetTouchSens here again.
 */
#include "core/settings/SettingsManager.h"

#include "core/GameHooks.h"
#include "core/text/LocMan.h"
#include "core/settings/PlatformManager.h"
#include "core/player/RecordHooks.h"
#include "core/save/SaveManager.h"
#include "engine/Application.h"
#include "engine/audio/AudioManager.h"
#include "engine/input/TouchControls.h"
#include "ui/UIButton.h"
#include "ui/UIRoot.h"

namespace {

constexpr float kLookSensitivityScale = 6.0f;
constexpr float kPressEffectSeconds = 0.05f;

}  // namespace

SettingsManager::SettingsManager() : TargetFPS(60) {}

void SettingsManager::Awake() { LoadSettings(); }

void SettingsManager::Start() {
  SetButtonPressEffect();
  engine::Application::SetScreenNeverSleeps(true);
}

void SettingsManager::LoadSettings() {
  using Keys = SaveManager::SaveSettings;
  PlayMusic = SaveManager::GetBool(Keys::SET_PLAYMUSIC, true);
  PlaySFX = SaveManager::GetBool(Keys::SET_PLAYSFX, true);
  Autofire = SaveManager::GetBool(Keys::SET_AUTOFIRE, true);
  Shadows = SaveManager::GetBool(Keys::SET_SHADOWS, true);
  TouchSensitivity = SaveManager::GetFloat(Keys::SET_AIMSENS, 0.45f);
  ApplySettingsLive();
}

void SettingsManager::ApplySettingsLive() {
  // The buses take a mute flag, so the play settings are inverted: PlaySFX true gives mute false.
  engine::AudioManager::SetBusMute(SET_SFX, !PlaySFX);
  engine::AudioManager::SetBusMute(SET_MUSIC, !PlayMusic);
  SetTouchSens();
  if (!RecordHooks::IsMainMenu())
    if (PlatformManager* platform = PlatformManager::Instance()) platform->SetControls();
  // The fire button is shown only while Autofire is off.
  if (engine::Component* button = shootButon.Get()) button->gameObject().SetActive(!Autofire);
}

void SettingsManager::SaveSettings() {
  using Keys = SaveManager::SaveSettings;
  SaveManager::SetBool(Keys::SET_PLAYMUSIC, PlayMusic);
  SaveManager::SetBool(Keys::SET_PLAYSFX, PlaySFX);
  SaveManager::SetBool(Keys::SET_AUTOFIRE, Autofire);
  SaveManager::SetBool(Keys::SET_SHADOWS, Shadows);
  SaveManager::SetFloat(Keys::SET_AIMSENS, TouchSensitivity);
  // Runs after the five writes, so that the push comes when all of them are in place.
  RecordHooks::PushChangedKeys();
}

void SettingsManager::SetTouchSens() {
  if (RecordHooks::IsMainMenu()) return;
  if (!smoothMouse) smoothMouse = engine::FindObjectOfType<LookSensitivityTarget>();
  // The look component gets the setting times six, 0.45 becoming 2.7, while the touch pad gets it
  // unscaled.
  if (LookSensitivityTarget* look = smoothMouse.Get()) look->SetLookSensitivity(TouchSensitivity * kLookSensitivityScale);
  if (touchControls) engine::TouchControls::SetTouchPadSensitivity(TouchSensitivity);
}

// Leaves PlayMusic as it is, so the next ApplySettingsLive puts the player's own choice back.
void SettingsManager::SetMusicPlay(bool play) { engine::AudioManager::SetBusMute(SET_MUSIC, !play); }

void SettingsManager::MuteAll(bool mute) {
  engine::AudioManager::SetBusMute(SET_MUSIC, mute);
  engine::AudioManager::SetBusMute(SET_SFX, mute);
}

void SettingsManager::ShowSettingsWindow() {
  if (settingsWindow) settingsWindow->SetActive(true);
}

// Quitting comes last, after the login is cleared and the notice requested; a hook that is not set
// is skipped.
void SettingsManager::ClearLogin() {
  GameHooks& hooks = GameHooks::Current();
  if (hooks.clearLogin) hooks.clearLogin();
  if (hooks.showPopupNotice)
    hooks.showPopupNotice(GameHooks::POPUP_NOTICE, LocMan::Get("UI_LOGOUT_MESSAGE"), LocMan::Get("UI_TITLE_NOTICE"),
                          true);
  if (hooks.appQuit) hooks.appQuit();
}

// Changes just the buttons present at the time of the call; ones created later keep their own
// values until it runs again.
void SettingsManager::SetButtonPressEffect() {
  for (ui::UIRoot* root : ui::UIRoot::List(true))
    for (ui::UIButton* button : root->GetButtons()) {
      button->duration = kPressEffectSeconds;
      button->pressed = SaveManager::Colors::COLOR_BLACK;
    }
}

std::string SettingsManager::AppendDeviceInfoToError(std::string_view message) {
  return std::string(message) + "DEVICE: " + engine::Application::deviceModel() +
         " OS: " + engine::Application::operatingSystem();
}
