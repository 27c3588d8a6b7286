/*
 * Carries out the backend's requests on whatever menu, popup, spinner or chat objects the current
 * scene holds. Objects are looked up afresh on each call and no pointer is kept, so a scene change
 * cannot leave a stale one behind. When the object is absent the request is mostly dropped without
 * a log line; loading the main menu and starting the country lookup have a fallback instead. Scene
 * checks go to LevelManager, and analytics and support go to their static managers.
 */
#include "social/BackendFrontLocal.h"

#include "core/items/CoinType.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "frontend/MenuManager.h"
#include "frontend/PopupManager.h"
#include "frontend/UILoadingCircle.h"
#include "missions/LevelManager.h"
#include "social/AnalyticsManager.h"
#include "social/ChatManager.h"
#include "social/CountryManager.h"
#include "social/SocialStartup.h"
#include "social/UIRemotePlayerPopupMenu.h"
#include "social/UISocialManager.h"
#include "store/UIStore.h"

#include <memory>

// Registers the front first, then runs the social start-up, so the front is already in place when
// SocialStartup::Install runs.
void BackendFrontLocal::Install() {
  BackendFront::Register(std::make_shared<BackendFrontLocal>());
  SocialStartup::Install();
}

bool BackendFrontLocal::IsInitScene() const { return LevelManager::IsInitScene(); }

bool BackendFrontLocal::IsMainMenu() const { return LevelManager::IsMainMenu(); }

void BackendFrontLocal::LoadInitScene() { LevelManager::LoadInitScene(); }

// The spinner shows progress while it loads the menu. A scene without one still reaches the main
// menu through the plain asynchronous load.
void BackendFrontLocal::LoadMainMenu() {
  if (UILoadingCircle* spinner = engine::FindObjectOfType<UILoadingCircle>()) {
    spinner->LoadMainMenuWithProgress();
  } else {
    engine::SceneManager::LoadSceneAsync(LevelManager::SCENE_MAINMENU);
  }
}

// The type arrives as a plain int and is cast without a range check, so the caller must pass a
// number that PopupType defines.
void BackendFrontLocal::ShowPopupNotice(int type, const std::string& message, const std::string& title, bool showOK) {
  if (PopupManager* popups = engine::FindObjectOfType<PopupManager>())
    popups->ShowPopupNotice(static_cast<PopupType>(type), message, title, showOK);
}

// The retry callback is moved into the popup. With no PopupManager in the scene it is discarded
// uncalled, so the caller cannot count on it running.
void BackendFrontLocal::ShowPopupConnectionNotice(int type, const std::string& message, const std::string& title,
                                                  bool exitGame, std::function<void()> retry) {
  if (PopupManager* popups = engine::FindObjectOfType<PopupManager>())
    popups->ShowPopupConnectionNotice(static_cast<PopupType>(type), message, title, exitGame, std::move(retry));
}

// May return null, either because the scene has no PopupManager or because its reference is empty.
engine::GameObject* BackendFrontLocal::UserAccountObject() {
  PopupManager* popups = engine::FindObjectOfType<PopupManager>();
  return popups ? popups->UserAccountObject.Get() : nullptr;
}

void BackendFrontLocal::ShowSpinnerMini() {
  if (UILoadingCircle* spinner = engine::FindObjectOfType<UILoadingCircle>()) spinner->ShowMini();
}

void BackendFrontLocal::HideSpinner() {
  if (UILoadingCircle* spinner = engine::FindObjectOfType<UILoadingCircle>()) spinner->Hide();
}

// The charge goes through the store when both the store and a current player exist, because the
// store's call needs the player. Otherwise the menu takes the same gold amount itself. Exactly one
// of the two branches runs, so the price is not taken twice; with no menu nothing is charged.
void BackendFrontLocal::ChargeNameChange(int gold) {
  MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  if (!menu) return;
  UIStore* store = menu->MainStore.Get();
  if (store && menu->CurrentPlayer)
    store->SubtractSaveStats(*menu->CurrentPlayer, CoinType::GOLD, gold, false);
  else
    menu->SubtractSaveStats(CoinType::GOLD, gold, false);
}

void BackendFrontLocal::RefreshStats() {
  if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->RefreshStats();
}

void BackendFrontLocal::ShowNameError(const std::string& name) {
  if (!LevelManager::IsMainMenu()) return;
  if (UIRemotePlayerPopupMenu* menu = engine::FindObjectOfType<UIRemotePlayerPopupMenu>()) menu->ShowError(name);
}

// ShowOK is a coroutine, so it has to be started rather than just called, and the popup menu
// itself runs it.
void BackendFrontLocal::ShowNameChanged() {
  if (UIRemotePlayerPopupMenu* menu = engine::FindObjectOfType<UIRemotePlayerPopupMenu>())
    menu->StartCoroutine(menu->ShowOK());
}

// A stored country ends the lookup here, so the web request is not repeated once a code has been
// saved. An existing CountryManager on the host is reused before a new one is added.
void BackendFrontLocal::StartCountryLookup(engine::GameObject& host) {
  if (CountryManager::HasCountry()) return;
  CountryManager* country = host.GetComponent<CountryManager>();
  if (!country) country = &host.AddComponent<CountryManager>();
  country->StartCoroutine(country->GetUserCountryByIp());
}

// The routine belongs to the chat manager but is started on the host component that the backend
// passes in.
void BackendFrontLocal::ReconnectChat(engine::Component& host) {
  if (ChatManager* chat = engine::FindObjectOfType<ChatManager>()) host.StartCoroutine(chat->ReconnectCoroutine());
}

void BackendFrontLocal::SendDesignEvent(const std::string& eventName) { AnalyticsManager::NewDesignEvent(eventName); }

void BackendFrontLocal::RedirectToSupport() { UISocialManager::RedirectToSupport(); }
