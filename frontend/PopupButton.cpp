/*
 * Gives a popup's buttons their kind and caption, then carries out the press. InitButton runs when
 * a window is filled: it stores the window in Parent and may replace BtnType, which OnClick later
 * switches on while reading the purchase, item, character or retry action held by that window.
 * Store, network and mission effects go out through the MenuServices hooks, which are tested
 * before the call because they may be empty. Apart from the slot cells, a handled press also hides
 * the window through ClosePopup.
 */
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
#include "frontend/MenuServices.h"
#include "frontend/PopupManager.h"
#include "frontend/PopupSlotItem.h"
#include "frontend/PopupWindow.h"
#include "frontend/UITutorialManager.h"
#include "core/items/CustomizationInfo.h"
#include "core/items/WeaponInfo.h"
#include "engine/ObscuredPrefs.h"
#include "engine/Time.h"
#include "missions/LevelManager.h"
#include "ui/UILabel.h"

#include <optional>

namespace {

// The result points into the argument's characters and owns nothing, so it must not outlive them.
// Text made only of blanks gives an empty view. For " btnPositive" followed by a newline, first is
// 1 and last is 11, so 11 characters remain.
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

// CONFIRM_EXIT is the reverse of the other rows: its positive button cancels and its negative
// button leaves. A window kind without a row, such as DAILY_REWARDS, keeps the kinds set in the
// scene, as does the negative button of LVL_REACHED.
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

// Does nothing in a scene without a MenuManager.
void SetStoreOverlays(bool covered) {
  if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->SetStoreOverlays(covered);
}

}  // namespace

const engine::MessageTable* PopupButton::Messages() const {
  static const auto table = engine::MessageTable::Of<PopupButton>({{"OnClick", &PopupButton::OnClick}});
  return &table;
}

// Must run again whenever the window's kind or flags change, since one window object serves
// several kinds. A button with neither of the two names keeps its kind and only has its caption
// refreshed.
void PopupButton::InitButton(PopupWindow& window) {
  Parent = &window;
  const std::string_view name = Trim(gameObject().name());
  const bool positive = name == BTN_POSITIVE;
  const bool negative = name == BTN_NEGATIVE;
  if (window.PopupType == PopupType::NOTICE) {
    if (positive) {
      if (window.ShowBtnOK) BtnType = PopupButtonType::OK;
      // Written in both directions, because an earlier notice may have hidden the same button. A
      // notice's negative button is left as it is.
      gameObject().SetActive(window.ShowBtnOK);
    }
  } else {
    for (const KindRule& rule : kRules) {
      if (rule.window != window.PopupType) continue;
      if (positive && rule.positive) BtnType = *rule.positive;
      if (negative && rule.negative) BtnType = *rule.negative;
    }
  }
  // Comes last because the caption is chosen from the BtnType settled above.
  InitLocale();
}

void PopupButton::InitLocale() {
  ui::UILabel* label = GetComponentInChildren<ui::UILabel>(true);
  if (!label) return;
  const char* key = nullptr;
  // Each kind either sets a key or returns, so key is not null when it reaches LocMan::Get. A new
  // kind needs its own case here to keep that true.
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
    // The caption depends on a flag of the window, so ExitGameFromRetry has to be set before the
    // button is initialised. With no Parent the main menu caption is used.
    case PopupButtonType::EXIT_RETRY: {
      const PopupWindow* window = Parent.Get();
      key = window && window->ExitGameFromRetry ? "UI_BTN_EXIT_GAME" : "UI_BTN_EXIT_TO_MAIN_MENU";
      break;
    }
    // These two keep whatever caption the label already has.
    case PopupButtonType::EQUIP_SLOT:
    case PopupButtonType::TWOX_REWARD: return;
  }
  label->SetText(LocMan::Get(key));
}

// The steps are independent tests on the same press, so several can apply: an OK on a notice in
// the main menu saves the stats, uncovers the store previews and then closes.
void PopupButton::ClickOK(PopupWindow& window) {
  if (IsHint && !Hint.empty()) {
    if (UITutorialManager* tutorial = engine::FindObjectOfType<UITutorialManager>()) tutorial->SetHintShown(Hint);
  }
  // The equip window's confirmation ends the tutorial's equip step.
  if (window.PopupType == PopupType::EQUIP_PANEL_WEAPONS || window.PopupType == PopupType::EQUIP_PANEL_ITEMS)
    UITutorialManager::ReportStorePart(Tazmir::Tutorial::TutorialID::IN_MENU_CLICK_OK_EQUIP_WINDOW);
  if (LevelManager::IsMainMenu()) {
    if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->SaveStats();
    // ClosePopup leaves these overlays alone for a NOTICE, so they are uncovered here.
    if (window.PopupType == PopupType::NOTICE) SetStoreOverlays(false);
  }
  // Placed after the save above, so in the main menu a banned player's stats are saved before the
  // quit is requested.
  if (window.PopupType == PopupType::NOTICE && CloudManager::IsBannedNow()) engine::Application::Quit();
  if (window.PopupType == PopupType::OUTDATED_VERSION) {
    // Every platform other than IPhonePlayer takes the GP_APP_URL page. An empty page opens
    // nothing and the window still closes.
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
  // A slot cell of the equipment view belongs to no window; its click needs none.
  if (BtnType == PopupButtonType::EQUIP_SLOT) {
    // Slot clicks never reach ClosePopup, which plays the sound for the other buttons, so it is
    // played here.
    SoundManagerWrapper::PlayClickSound();
    if (PopupSlotItem* slot = SlotParent.Get()) slot->ThreadSlotItemClick();
    return;
  }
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
    // For another window kind, or when no RetryAction was set, the press only closes the window.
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
    // Already handled before the window lookup; the case keeps the switch complete.
    case PopupButtonType::EQUIP_SLOT: return;
    case PopupButtonType::CONFIRM_EXIT:
      ClickConfirmExit(*window);
      return;
    case PopupButtonType::BUY:
      ClickBuy(*window);
      return;
    // Without a CurrentItem or a hook no upgrade starts, and the window closes all the same.
    case PopupButtonType::UPGRADE: {
      MenuServices& services = MenuServices::Current();
      if (services.beginUpgradeTimer && window->CurrentItem)
        services.beginUpgradeTimer(window->CoinType, *window->CurrentItem, window->BuyTranform);
      ClosePopup();
      return;
    }
    case PopupButtonType::UNLOCK: {
      MenuServices& services = MenuServices::Current();
      if (services.completeCharacterUnlock && window->CurrentCharacter)
        services.completeCharacterUnlock(*window->CurrentCharacter);
      ClosePopup();
      return;
    }
    case PopupButtonType::CLAIM_REWARD: {
      MenuManager* menu = engine::FindObjectOfType<MenuManager>();
      if (menu && window->PopupType == PopupType::DAILY_REWARDS) {
        MenuServices& services = MenuServices::Current();
        // The && stops at an empty vipActive hook, which therefore counts as no VIP time.
        menu->ClaimDailyRewards(services.vipActive && services.vipActive());
      } else if (menu && window->PopupType == PopupType::LVL_REACHED) {
        menu->ClaimLevelUpReward();
      }
      ClosePopup();
      return;
    }
    case PopupButtonType::TWOX_REWARD:
      if (window->PopupType == PopupType::DAILY_REWARDS && MenuServices::Current().adShowRewardedDaily)
        MenuServices::Current().adShowRewardedDaily();
      ClosePopup();
      return;
    case PopupButtonType::RECONNECT:
      if (window->PopupType == PopupType::RECONNECT_POPUP && MenuServices::Current().rejoinLastRoom)
        MenuServices::Current().rejoinLastRoom();
      ClosePopup();
      return;
  }
}

// Takes one of three ways out, tested in this order: leave a network game, return to the main menu
// from the pause menu, or end the mission as failed. The network test comes first, so
// ExitFromPause has no effect in a network game.
void PopupButton::ClickConfirmExit(PopupWindow& window) {
  // The window is only deactivated here, which is why its ExitFromPause flag can still be read
  // further down.
  ClosePopup();
  MenuServices& services = MenuServices::Current();
  if (services.setExiting) services.setExiting();
  engine::ObscuredPrefs::DeleteKey("network_last_err");
  if (services.isNetworkGame && services.isNetworkGame()) {
    if (services.leaveNetworkGame) services.leaveNetworkGame();
    return;
  }
  if (window.ExitFromPause) {
    UITutorialManager* tutorial = engine::FindObjectOfType<UITutorialManager>();
    // Leaving in the middle of the tutorial resets it before the scene is left; a finished one is
    // not touched.
    if (tutorial && !tutorial->tutFinished) {
      tutorial->ResetTutorial();
      if (services.designEvent) services.designEvent("TutorialResetOnExitGame", std::nullopt);
    }
    if (services.exitToMainMenu) services.exitToMainMenu();
    return;
  }
  // Reached when the exit came from neither a network game nor the pause menu, so the failure
  // window is taken down before the mission end is invoked.
  if (PopupManager* popups = engine::FindObjectOfType<PopupManager>()) popups->HideGameFailed();
  if (services.selectNoWeapon) services.selectNoWeapon();
  engine::Time::SetTimeScale(0.1f);
  // The argument means failed: giving up here counts as a lost mission.
  if (services.invokeMissionEnd) services.invokeMissionEnd(true);
}

// Gathers the window's fields into one PendingPurchase, so the store hook receives the whole order
// without needing to know the window.
void PopupButton::ClickBuy(PopupWindow& window) {
  MenuServices& services = MenuServices::Current();
  PendingPurchase purchase;
  purchase.Coin = window.CoinType;
  purchase.Item = window.CurrentItem;
  purchase.Anchor = window.BuyTranform;
  purchase.Price = window.BuyPrice;
  purchase.Amount = window.BuyAmount;
  purchase.Span = window.BuySpan;
  purchase.IsBuyingAmmo = window.IsBuyingAmmo;
  purchase.IsUnlockingItem = window.IsUnlockingItem;
  // A dynamic_cast of a null pointer gives null, so with no item both flags are false and no
  // tutorial step is reported.
  const bool weapon = dynamic_cast<const WeaponInfo*>(purchase.Item.get()) != nullptr;
  const bool custom = dynamic_cast<const CustomizationInfo*>(purchase.Item.get()) != nullptr;
  // Weapon and customisation unlocks and a weapon's ammunition are steps of the tutorial.
  if ((purchase.IsUnlockingItem && (weapon || custom)) || (weapon && purchase.IsBuyingAmmo))
    UITutorialManager::ReportStorePart(Tazmir::Tutorial::TutorialID::IN_MENU_CONFIRM_BUY);
  // An order without an item is dropped, and the window still closes.
  if (services.completePurchase && purchase.Item) services.completePurchase(purchase);
  ClosePopup();
}

// The shared end of the window buttons. Without a Parent it returns before any overlay or sound is
// touched.
void PopupButton::ClosePopup() {
  PopupWindow* window = Parent.Get();
  if (!window) return;
  if (LevelManager::IsMainMenu()) {
    MenuServices& services = MenuServices::Current();
    // ClickOK has already uncovered the overlays for a NOTICE. For CONFIRM_UNLOCK they are left as
    // they stand, though CANCEL uncovers them before calling this.
    if (window->PopupType != PopupType::CONFIRM_UNLOCK && window->PopupType != PopupType::NOTICE)
      SetStoreOverlays(false);
    // The EQUIP screen's overlay is lifted for every window kind, including the two excepted
    // above.
    if (services.setStoreOverlay) services.setStoreOverlay(StoreScreen::EQUIP, false);
  }
  if (!LevelManager::IsInitScene()) SoundManagerWrapper::PlayClickSound();
  // Hidden rather than destroyed, because PopupManager activates the same object for the next
  // show.
  window->gameObject().SetActive(false);
}
