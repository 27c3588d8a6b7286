#include "frontend/PopupManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "frontend/MenuManager.h"
#include "frontend/PopupWindow.h"
#include "missions/LevelManager.h"

const engine::MessageTable* PopupManager::Messages() const {
  static const auto table = engine::MessageTable::Of<PopupManager>({
      {"ShowDeleteAccount", &PopupManager::ShowDeleteAccount},
      {"HideDeleteAccount", &PopupManager::HideDeleteAccount},
  });
  return &table;
}

void PopupManager::HideWeaponOverlay() {
  if (!LevelManager::IsMainMenu()) return;
  if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->SetStoreOverlays(true);
}

void PopupManager::ShowPopupNotice(::PopupType type, const std::string& message, const std::string& title,
                                   bool showOK) {
  PopupWindow* window = PopupNotice.Get();
  if (!window) {
    engine::Log::Error("PopupNotice is null");
    return;
  }
  HideWeaponOverlay();
  engine::Log::Info("Show POPUP NOTICE");
  window->gameObject().SetActive(true);
  window->ShowPopupNotice(type, message, title, showOK);
}

void PopupManager::ShowPopupConnectionNotice(::PopupType type, const std::string& message, const std::string& title,
                                             bool exitGame, std::function<void()> retry) {
  PopupWindow* window = ConnectionNotice.Get();
  if (!window) {
    engine::Log::Error("ConnectionNotice is null");
    return;
  }
  HideWeaponOverlay();
  engine::Log::Info("Show POPUP ConnectionNotice");
  window->gameObject().SetActive(true);
  window->ShowPopupConnectionNotice(type, message, title, exitGame, std::move(retry));
}

void PopupManager::HideNotice() {
  PopupWindow* window = PopupNotice.Get();
  if (!window) {
    engine::Log::Error("PopupNotice is null");
    return;
  }
  if (LevelManager::IsMainMenu()) {
    if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->SetStoreOverlays(false);
  }
  window->gameObject().SetActive(false);
}

void PopupManager::ShowDeleteAccount() {
  if (engine::GameObject* view = DeleteAccount.Get()) view->SetActive(true);
}

void PopupManager::HideDeleteAccount() {
  if (engine::GameObject* view = DeleteAccount.Get()) view->SetActive(false);
}
