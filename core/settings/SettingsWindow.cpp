/*
 * Binds the settings screen's controls to the shared SettingsManager. Awake connects the toggles,
 * the slider and two named buttons; OnEnable then copies the manager's values into the controls
 * each time the window appears. A change by the player travels the other way: the handler writes
 * the value into the manager and calls ApplySettingsLive, while SaveSettings is called only from
 * Click. The onEnable flag is up while the controls are being filled, which keeps the slider
 * quiet. Unset widgets, hooks or a missing manager are skipped.
 */
#include "core/settings/SettingsWindow.h"

#include "core/GameHooks.h"
#include "core/text/LocMan.h"
#include "core/player/RecordHooks.h"
#include "core/save/SaveManager.h"
#include "core/settings/SettingsManager.h"
#include "core/SoundManagerWrapper.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/ObscuredPrefs.h"
#include "engine/input/Input.h"
#include "ui/UIButton.h"

namespace {

void SetOverlays(bool covered) {
  // The hook is optional; with none installed the overlays stay as they are.
  if (const auto& hook = GameHooks::Current().setStoreOverlays) hook(covered);
}

// "{0}" in a localised text, as the string table writes its placeholders.
std::string FormatFirst(std::string text, std::string_view value) {
  constexpr std::string_view placeholder = "{0}";
  // The search resumes behind the inserted value, so a value that itself contains "{0}" is not
  // replaced again and the loop ends. With "A {0} B {0}" and "Bob", the first hit is at 2, the
  // search goes on from 5 and the second hit is at 8.
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void SettingsWindow::Awake() {
  for (const engine::Ref<ui::UIToggle>* toggle : {&autofire, &autoBuy, &playSFX, &playMusic, &shadows})
    if (ui::UIToggle* t = toggle->Get()) {
      engine::Ref<ui::UIToggle> changed(t);
      engine::Ref<SettingsWindow> self(this);
      // The handler holds Refs and tests both before use, so a call that comes when either is
      // empty does nothing.
      t->onChange.Add([self, changed] {
        if (self && changed) self->SetToggleValue(*changed);
      });
    }
  if (ui::UISlider* slider = aim.Get()) {
    engine::Ref<SettingsWindow> self(this);
    slider->onChange.Add([self] {
      if (self) self->OnSliderValue();
    });
  }
  for (ui::UIButton* button : GetComponentsInChildren<ui::UIButton>(true)) {
    const std::string& buttonName = button->name();
    // Other buttons below the window get no handler here; Click acts on these two names only.
    if (buttonName != BTN_SAVE && buttonName != BTN_CANCEL) continue;
    engine::Ref<SettingsWindow> self(this);
    engine::Ref<engine::GameObject> clicked(button->gameObject());
    button->onClick.Add([self, clicked] {
      if (self && clicked) self->Click(*clicked);
    });
  }
}

void SettingsWindow::OnEnable() {
  // Raised before any control is touched and lowered at the end; OnSliderValue reads it to tell
  // filling from dragging.
  onEnable = true;
  if (!alpha) alpha = GetComponent<ui::TweenAlpha>();
  if (ui::TweenAlpha* fade = alpha.Get()) {
    fade->ResetToBeginning();
    fade->PlayForward();
  }
  if (SettingsManager* settings = SettingsManager::Instance()) {
    const std::pair<engine::Ref<ui::UIToggle>*, bool> values[] = {
        {&autofire, settings->Autofire}, {&autoBuy, settings->AutoBuyAmmo}, {&playSFX, settings->PlaySFX},
        {&playMusic, settings->PlayMusic}, {&shadows, settings->Shadows}};
    // Filling the controls is not a change by the player: no sounds, no re-applying.
    for (const auto& [toggle, value] : values)
      if (ui::UIToggle* t = toggle->Get()) {
        t->SetValue(value, false);
        // Called directly because the quiet SetValue is not meant to run the change handler, which
        // would otherwise bring the labels into line.
        ToggleOnOff(*t);
      }
    if (ui::UISlider* slider = aim.Get()) slider->SetValue(settings->TouchSensitivity, false);
  }
  if (RecordHooks::IsMainMenu()) {
    ShowObject(btnDeleteAccount, true);
    // Paired with OnDisable, which uncovers the overlays again under the same main menu test.
    SetOverlays(true);
  } else {
    ShowObject(btnDeleteAccount, false);
  }
  if (ui::UILabel* label = lblLoggedIn.Get()) label->SetText(FormatFirst(LocMan::Get("UI_LOGGED_IN"), LoggedInName()));
  onEnable = false;
}

void SettingsWindow::OnDisable() {
  if (RecordHooks::IsMainMenu()) SetOverlays(false);
}

// Turns the stored login type into the text for the "{0}" of UI_LOGGED_IN. An empty type counts as
// "Login" and shows the stored e-mail; an unknown type gives an empty string, so the placeholder
// just disappears.
std::string SettingsWindow::LoggedInName() const {
  const std::string type = engine::ObscuredPrefs::GetString(SaveManager::SaveSettings::LOGIN_TYPE);
  if (type == "Guest") return LocMan::Get("UI_GUEST");
  if (type == "Login" || type.empty())
    return engine::ObscuredPrefs::GetString(SaveManager::SaveSettings::LOGIN_EMAIL);
  if (type == "Google") return LocMan::Get("UI_GOOGLE_PLAY");
  if (type == "GameCenter") return LocMan::Get("UI_GAME_CENTER");
  return {};
}

void SettingsWindow::SetToggleValue() {
  // Does nothing when no toggle is current.
  if (ui::UIToggle* toggle = ui::UIToggle::current()) SetToggleValue(*toggle);
}

// The toggle's object name selects the setting, so renaming the object in the scene cuts the link.
// The manager's field is written before ApplySettingsLive, which takes no arguments and so has to
// find the new value there.
void SettingsWindow::SetToggleValue(ui::UIToggle& toggle) {
  SoundManagerWrapper::PlayClickSound();
  SettingsManager* settings = SettingsManager::Instance();
  if (!settings) return;
  const std::string& toggleName = toggle.name();
  const bool value = toggle.value();
  if (toggleName == TOG_AUTOBUY) {
    settings->AutoBuyAmmo = value;
  } else if (toggleName == TOG_PLAYMUSIC) {
    settings->PlayMusic = value;
  } else if (toggleName == TOG_PLAYSFX) {
    settings->PlaySFX = value;
  } else if (toggleName == TOG_SHADOWS) {
    settings->Shadows = value;
  } else if (toggleName == TOG_AUTOFIRE) {
    settings->Autofire = value;
  }
  ToggleOnOff(toggle);
  settings->ApplySettingsLive();
}

void SettingsWindow::ToggleOnOff(ui::UIToggle& toggle) {
  ui::UILabel* on = nullptr;
  ui::UILabel* off = nullptr;
  // Inactive labels are asked for too: one of the pair is normally hidden, and missing it would
  // end in the error below.
  for (ui::UILabel* label : toggle.GetComponentsInChildren<ui::UILabel>(true)) {
    if (label->name() == "lblOn") on = label;
    if (label->name() == "lblOff") off = label;
  }
  if (!on || !off) {
    engine::Log::Error("SettingsWindow->ToggleChanged: labels are null!");
    return;
  }
  const bool value = toggle.value();
  // Label and parent are switched together, since a label under an inactive parent would stay
  // invisible. For a value of true, lblOn and its parent show and lblOff and its parent hide. The
  // two need separate parents: with a shared one, the lblOff pass runs last and would decide.
  for (const auto& [label, shown] : {std::pair{on, value}, std::pair{off, !value}}) {
    label->gameObject().SetActive(shown);
    if (engine::Transform* parent = label->transform().parent()) parent->gameObject().SetActive(shown);
  }
}

void SettingsWindow::OnSliderValue() {
  if (!onEnable) SoundManagerWrapper::PlaySound(SoundManagerWrapper::UI_CLICK_MOVING, 1.0f);
  SettingsManager* settings = SettingsManager::Instance();
  if (!settings || !aim) return;
  settings->TouchSensitivity = aim->value();
  settings->ApplySettingsLive();
}

void SettingsWindow::Click(engine::GameObject& button) {
  SoundManagerWrapper::PlayClickSound();
  const std::string& buttonName = button.name();
  if (buttonName == BTN_CANCEL || buttonName == BTN_SAVE) {
    if (SettingsManager* settings = SettingsManager::Instance()) {
      // Storing comes before closing, and both button names take this same path.
      settings->SaveSettings();
      settings->ApplySettingsLive();
    }
    gameObject().SetActive(false);
  }
  onEnable = false;
}

void SettingsWindow::LateUpdate() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && gameObject().activeInHierarchy())
    gameObject().SetActive(false);
}

// HideAboot swaps the same two objects back. The version text is written on each opening.
void SettingsWindow::ShowAboot() {
  SoundManagerWrapper::PlayClickSound();
  ShowObject(abootWindow, true);
  ShowObject(settingsWindow, false);
  if (ui::UILabel* label = lblVersion.Get())
    label->SetText(engine::Application::productName() + " v" + engine::Application::version());
}

void SettingsWindow::HideAboot() {
  SoundManagerWrapper::PlayClickSound();
  ShowObject(abootWindow, false);
  ShowObject(settingsWindow, true);
}

void SettingsWindow::ShowSupport() {
  SoundManagerWrapper::PlayClickSound();
  if (const auto& hook = GameHooks::Current().redirectToSupport) hook();
}

// Only asks for confirmation; the stored login is not touched here. Without a popup hook nothing
// happens.
void SettingsWindow::Logout() {
  const auto& hook = GameHooks::Current().showPopupConnectionNotice;
  if (!hook) return;
  hook(GameHooks::POPUP_CONFIRM_LOGOUT, LocMan::Get("UI_CONFIRM_LOGOUT"), LocMan::Get("UI_TITLE_NOTICE"), false, {});
}
