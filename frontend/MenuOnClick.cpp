/*
 * Turns clicks and the back key into calls on the menu, the settings window, the tutorial and the
 * service hooks, chosen by comparing the object's name with the constants of the class. A click
 * runs Close first and then the chain in OnClick, while the back key runs Close alone. Opening and
 * closing a panel both go through the same ShowHide call, paired with ShowHideMissionsPanel for
 * the mission map.
 */
#include "frontend/MenuOnClick.h"

#include "core/SoundManagerWrapper.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/settings/SettingsManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "frontend/UITutorialManager.h"
#include "ui/UISprite.h"

using Tazmir::Tutorial::TutorialID;

const engine::MessageTable* MenuOnClick::Messages() const {
  // The table is static, built on the first call and shared by all instances, which keeps the
  // returned pointer valid.
  static const auto table = engine::MessageTable::Of<MenuOnClick>({{"OnClick", &MenuOnClick::OnClick}});
  return &table;
}

void MenuOnClick::Start() {
  const std::string& name = gameObject().name();
  // Cuts the name at the first underscore, so btnGameServices_Achivs and
  // btnGameServices_Leaderboards both give btnGameServices. Without an underscore, find returns
  // npos and substr keeps the whole name.
  if (name.substr(0, name.find('_')) == "btnGameServices") {
    if (ui::UISprite* icon = gameServicesIcon.Get()) {
      icon->SetSpriteName("gameservices");
      icon->SetDimensions(56, 40);
    }
  }
}

void MenuOnClick::LateUpdate() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Close();
}

void MenuOnClick::Close() {
  SoundManagerWrapper::PlayClickSound();
  const std::string& name = gameObject().name();
  if (name.empty()) return;
  MenuManager* menu = MenuManager::Instance();
  if (!menu) return;
  if (name == BTN_CLOSE_DAILY) {
    menu->ShowHideDailyPanel();
  } else if (name == BTN_CLOSE_ACHIEVEMENTS) {
    menu->ShowHideAchievemntPanel();
  } else if (name == BTN_CLOSE_STORE) {
    UITutorialManager::ReportStorePart(TutorialID::IN_MENU_CLICK_BACK);
    menu->ShowHideStore();
  } else if (name == BTN_CLOSE_CHARACTER) {
    menu->ShowHideCharacter();
  } else {
    // Leaves for names other than the four close buttons, so the mission map below is touched only
    // after a panel call was made.
    return;
  }
  // The branches of OnClick that open these panels make this call too, so a new panel needs it on
  // both sides.
  menu->ShowHideMissionsPanel();
  if (engine::GameObject* map = menu->Missions.Get()) map->SetActive(true);
}

void MenuOnClick::OnClick() {
  // For a close button this does all the work, since no branch below matches its name.
  Close();
  const std::string& name = gameObject().name();
  MenuManager* menu = MenuManager::Instance();
  if (!menu) return;
  MenuServices& services = MenuServices::Current();
  auto hide = [](const engine::Ref<engine::GameObject>& panel) {
    if (engine::GameObject* object = panel.Get()) object->SetActive(false);
  };
  if (name == BTN_PLAYER) {
    SoundManagerWrapper::PlayClickSound();
    menu->ShowHideProfile();
  } else if (name == BTN_PLAY) {
    SoundManagerWrapper::PlayClickSound();
    menu->ShowPrebattlePanel();
  } else if (name == BTN_SETTINGS) {
    SoundManagerWrapper::PlayClickSound();
    if (SettingsManager* settings = engine::FindObjectOfType<SettingsManager>()) settings->ShowSettingsWindow();
  } else if (name == BTN_DAILY_CHALLENGE) {
    menu->ShowHideDailyPanel();
    menu->ShowHideMissionsPanel();
  } else if (name == BTN_OPEN_ACHIEVEMENTS) {
    menu->ShowHideAchievemntPanel();
    menu->ShowHideMissionsPanel();
  } else if (name == BTN_OPEN_STORE) {
    // The store and character windows take turns: each branch hides the other window before
    // showing its own.
    hide(menu->CharacterWindow);
    menu->ShowHideStore();
    menu->ShowHideMissionsPanel();
    UITutorialManager::ReportStorePart(TutorialID::IN_MENU_CLICK_STORE_BTN);
  } else if (name == BTN_OPEN_CHARACTER) {
    hide(menu->StoreWindow);
    menu->ShowHideCharacter();
    menu->ShowHideMissionsPanel();
  } else if (name == BTN_BUY_VIP) {
    const engine::GameObject* store = menu->StoreWindow.Get();
    const bool storeShowing = store && store->activeSelf();
    // An unset hook counts as the VIP view not showing. The hooks in MenuServices are tested
    // before each call, so a button whose service is not connected skips that step.
    const bool vipShowing = services.storeView && services.storeView(StoreScreen::MAIN) == StoreScreenView::VIP;
    if (storeShowing || vipShowing) return;
    // The view is chosen before ShowHideStore, so it is already set when the store is shown.
    if (services.setInitialView) services.setInitialView(StoreScreenView::VIP);
    hide(menu->CharacterWindow);
    menu->ShowHideStore();
    menu->ShowHideMissionsPanel();
    if (services.designEvent) services.designEvent("BuyVipBtnMenu", std::nullopt);
  } else if (name == BTN_MULTIPLAYER) {
    SoundManagerWrapper::PlayClickSound();
    if (services.showLobby) services.showLobby();
  } else if (name == BTN_OPEN_SOCIAL) {
    if (services.openFriendsPanel) services.openFriendsPanel();
  } else if (name == BTN_OPEN_CHAT) {
    if (services.showChatWindow) services.showChatWindow(0);
  } else if (name == BTN_INBOX_NEWS) {
    SoundManagerWrapper::PlayClickSound();
    // Only the iPhone platform takes the App Store page; any other platform, the editor included,
    // takes the second one. An empty address opens nothing.
    const std::string page = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer
                                 ? SaveManager::DefaultValues::APP_STORE_PUB_URL()
                                 : SaveManager::DefaultValues::GP_MARKET_PUB_URL();
    if (!page.empty()) engine::Application::OpenURL(page);
  } else if (name == BTN_OPEN_FB) {
    const std::string page = SaveManager::DefaultValues::FB_PAGE_URL();
    if (!page.empty()) engine::Application::OpenURL(page);
  } else if (name == BTN_GAME_SERVICES_ACHIVS || name == BTN_GAME_SERVICES_LEADERBOARDS) {
    SoundManagerWrapper::PlayClickSound();
  } else if (name == BTN_RESTART_TUTORIAL) {
    if (UITutorialManager* tutorial = UITutorialManager::Instance()) {
      tutorial->ResetTutorial();
      tutorial->BeginTutorial();
    }
  }
}
