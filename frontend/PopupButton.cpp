#include "frontend/PopupButton.h"

#include "backend/CloudManager.h"
#include "core/text/LocMan.h"
#include "core/settings/SettingsManager.h"
#include "core/SoundManagerWrapper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "core/save/SaveManager.h"
#include "frontend/MenuManager.h"
#include "frontend/PopupWindow.h"
#include "missions/LevelManager.h"
#include "ui/UILabel.h"

#include <optional>

namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The kinds the window's kind gives to its positive and negative buttons; none leaves the
// scene's kind.
struct KindRule {
  PopupType window;
  std::optional<PopupButtonType> positive;
  std::optional<PopupButtonType> negative;
};

constexpr KindRule kRules[] = {
    {PopupType::CONFIRM_BUY, PopupButtonType::BUY, PopupButtonType::CANCEL},
    {PopupType::CONFIRM_UPGRADE, PopupButtonType::UPGRADE, PopupButtonType::CANCEL},
    {PopupType::CONFIRM_UNLOCK, PopupButtonType::UNLOCK, PopupButtonType::CANCEL},
    {PopupType::RECONNECT_POPUP, PopupButtonType::RECONNECT, PopupButtonType::CANCEL},
    {PopupType::CONFIRM_LOGOUT, PopupButtonType::OK, PopupButtonType::CANCEL},
    {PopupType::CONFIRM_EXIT, PopupButtonType::CANCEL, PopupButtonType::CONFIRM_EXIT},
    {PopupType::LVL_REACHED, PopupButtonType::CLAIM_REWARD, std::nullopt},
    {PopupType::NOTICE_CONNECTION_ERROR, PopupButtonType::RETRY, PopupButtonType::EXIT_RETRY},
};

void SetStoreOverlays(bool covered) {
  if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->SetStoreOverlays(covered);
}

}  // namespace

const engine::MessageTable* PopupButton::Messages() const {
  static const auto table = engine::MessageTable::Of<PopupButton>({{"OnClick", &PopupButton::OnClick}});
  return &table;
}

void PopupButton::InitButton(PopupWindow& window) {
  Parent = &window;
  const std::string_view name = Trim(gameObject().name());
  const bool positive = name == BTN_POSITIVE;
  const bool negative = name == BTN_NEGATIVE;
  if (window.PopupType == PopupType::NOTICE) {
    if (positive) {
      if (window.ShowBtnOK) BtnType = PopupButtonType::OK;
      gameObject().SetActive(window.ShowBtnOK);
    }
  } else {
    for (const KindRule& rule : kRules) {
      if (rule.window != window.PopupType) continue;
      if (positive && rule.positive) BtnType = *rule.positive;
      if (negative && rule.negative) BtnType = *rule.negative;
    }
  }
  InitLocale();
}

void PopupButton::InitLocale() {
  ui::UILabel* label = GetComponentInChildren<ui::UILabel>(true);
  if (!label) return;
  const char* key = nullptr;
  switch (BtnType) {
    case PopupButtonType::OK: key = "UI_OK"; break;
    case PopupButtonType::CONFIRM_EXIT: key = "UI_CONFIRM_EXIT"; break;
    case PopupButtonType::BUY: key = "UI_BUY"; break;
    case PopupButtonType::UPGRADE: key = "UI_CONFIRM_UPGRADE"; break;
    case PopupButtonType::CANCEL: key = "UI_CANCEL"; break;
    case PopupButtonType::UNLOCK: key = "UI_CONFIRM_UNLOCK"; break;
    case PopupButtonType::CLAIM_REWARD: key = "UI_CLAIM_REWARDS"; break;
    case PopupButtonType::RETRY:
    case PopupButtonType::RECONNECT: key = "UI_BTN_RETRY"; break;
    case PopupButtonType::EXIT_RETRY: {
      const PopupWindow* window = Parent.Get();
      key = window && window->ExitGameFromRetry ? "UI_BTN_EXIT_GAME" : "UI_BTN_EXIT_TO_MAIN_MENU";
      break;
    }
    case PopupButtonType::EQUIP_SLOT:
    case PopupButtonType::TWOX_REWARD: return;
  }
  label->SetText(LocMan::Get(key));
}

void PopupButton::ClickOK(PopupWindow& window) {
  // Hints are recorded by the guided tutorial, which this build does not have yet.
  if (LevelManager::IsMainMenu()) {
    if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->SaveStats();
    if (window.PopupType == PopupType::NOTICE) SetStoreOverlays(false);
  }
  if (window.PopupType == PopupType::NOTICE && CloudManager::IsBannedNow()) engine::Application::Quit();
  if (window.PopupType == PopupType::OUTDATED_VERSION) {
    const std::string page = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer
                                 ? SaveManager::DefaultValues::APP_STORE_APP_URL()
                                 : SaveManager::DefaultValues::GP_APP_URL();
    if (!page.empty()) engine::Application::OpenURL(page);
  }
  if (window.PopupType == PopupType::CONFIRM_LOGOUT) {
    if (SettingsManager* settings = engine::FindObjectOfType<SettingsManager>()) settings->ClearLogin();
  }
  ClosePopup();
}

void PopupButton::OnClick() {
  PopupWindow* window = Parent.Get();
  if (!window) {
    engine::Log::Warning("PopupButton: " + gameObject().name() + " belongs to no window");
    return;
  }
  switch (BtnType) {
    case PopupButtonType::OK:
      ClickOK(*window);
      return;
    case PopupButtonType::CANCEL:
      if (LevelManager::IsMainMenu()) SetStoreOverlays(false);
      ClosePopup();
      return;
    case PopupButtonType::RETRY: {
      // The action may show this window again, so it is taken before the close.
      std::function<void()> retry =
          window->PopupType == PopupType::NOTICE_CONNECTION_ERROR ? window->RetryAction : nullptr;
      ClosePopup();
      if (retry) retry();
      return;
    }
    case PopupButtonType::EXIT_RETRY:
      if (window->PopupType == PopupType::NOTICE_CONNECTION_ERROR && window->ExitGameFromRetry)
        engine::Application::Quit();
      ClosePopup();
      return;
    case PopupButtonType::EQUIP_SLOT:
      SoundManagerWrapper::PlayClickSound();
      return;
    default:
      // The store, reward, match and mission actions belong to screens this build does not
      // have yet; their buttons only close.
      ClosePopup();
      return;
  }
}

void PopupButton::ClosePopup() {
  PopupWindow* window = Parent.Get();
  if (!window) return;
  // The equipment view's flag is cleared for every kind, so with one switch for both views
  // every close in the menu clears them.
  if (LevelManager::IsMainMenu()) SetStoreOverlays(false);
  if (!LevelManager::IsInitScene()) SoundManagerWrapper::PlayClickSound();
  window->gameObject().SetActive(false);
}
