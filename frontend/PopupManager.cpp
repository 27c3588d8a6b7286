/*
 * Shows and hides the scene's modal windows. Most show calls go through Open, which covers the
 * store previews in the main menu and activates the window, and then the matching PopupWindow
 * method fills it. Some roles share a window: PopupConfirm serves purchases, upgrades and general
 * confirmations, so a later show replaces what an earlier one left there. Awake installs the
 * mission hooks, through which mission code reaches whichever manager is live. The pause and
 * failure windows bypass Open and leave the store previews alone.
 */
#include "frontend/PopupManager.h"

#include "core/settings/PlatformManager.h"
#include "core/text/LocMan.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "frontend/PopupWindow.h"
#include "frontend/UITutorialManager.h"
#include "missions/GameManager.h"
#include "missions/LevelManager.h"
#include "missions/MissionMenuHooks.h"
#include "missions/mission/MissionResults.h"
#include "player/body/FPSPlayer.h"
#include "player/manager/PlayerManager.h"

#include <utility>

// The table is built on the first call and shared by all instances. The quoted names are the keys,
// so renaming a method here does not rename its message.
const engine::MessageTable* PopupManager::Messages() const {
  static const auto table = engine::MessageTable::Of<PopupManager>({
      {"ShowDeleteAccount", &PopupManager::ShowDeleteAccount},
      {"HideDeleteAccount", &PopupManager::HideDeleteAccount},
      {"HideNotice", &PopupManager::HideNotice},
      {"HideGameMenu", &PopupManager::HideGameMenu},
  });
  return &table;
}

// Needs a matching SetStoreOverlays(false) when the popup goes away, as PopupButton and HideNotice
// do; otherwise the previews stay covered.
void PopupManager::HideWeaponOverlay() {
  if (!LevelManager::IsMainMenu()) return;
  if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->SetStoreOverlays(true);
}

// Callers must test the result, since an unset window gives nullptr.
PopupWindow* PopupManager::Open(const engine::Ref<PopupWindow>& ref, const char* errorText) {
  PopupWindow* window = ref.Get();
  if (!window) {
    // Null and "" both keep this quiet. The two notice methods pass "" because they have tested
    // the reference and logged already, while the hint and region windows pass null, so a scene
    // may go without them unremarked.
    if (errorText && *errorText) engine::Log::Error(errorText);
    return nullptr;
  }
  // Done only once the window is known to exist, so a failed show does not leave the previews
  // covered with no popup to close.
  HideWeaponOverlay();
  // Activation comes before the caller's fill, so the window's fill methods run on an active
  // object.
  window->gameObject().SetActive(true);
  return window;
}

// The reference is tested before Open so that the "Show" line is logged only when there is a
// window to show.
void PopupManager::ShowPopupNotice(::PopupType type, const std::string& message, const std::string& title,
                                   bool showOK) {
  if (!PopupNotice) {
    engine::Log::Error("PopupNotice is null");
    return;
  }
  engine::Log::Info("Show POPUP NOTICE");
  if (PopupWindow* window = Open(PopupNotice, "")) window->ShowPopupNotice(type, message, title, showOK);
}

// The retry action moves into the window and runs when its RETRY button is pressed. PopupButton
// honours it only for NOTICE_CONNECTION_ERROR, so another type makes that button a plain close.
void PopupManager::ShowPopupConnectionNotice(::PopupType type, const std::string& message, const std::string& title,
                                             bool exitGame, std::function<void()> retry) {
  if (!ConnectionNotice) {
    engine::Log::Error("ConnectionNotice is null");
    return;
  }
  engine::Log::Info("Show POPUP ConnectionNotice");
  if (PopupWindow* window = Open(ConnectionNotice, ""))
    window->ShowPopupConnectionNotice(type, message, title, exitGame, std::move(retry));
}

// The form with the unlock flag; the overload below carries a time span, an amount and the
// ammunition flag instead. Both fill the same PopupConfirm window, whose values
// PopupButton::ClickBuy reads back on BUY.
void PopupManager::ShowPopupConfirmBuy(::PopupType type, CoinType coin, bool unlocking, std::shared_ptr<BaseItem> item,
                                       int price, engine::Transform* anchor) {
  if (PopupWindow* window = Open(PopupConfirm, "PopupConfirmBuy is null"))
    window->ShowPopupConfirmPurchase(type, unlocking, coin, std::move(item), price, anchor);
}

void PopupManager::ShowPopupConfirmBuy(::PopupType type, CoinType coin, engine::Transform* anchor,
                                       std::shared_ptr<BaseItem> item, int price, engine::TimeSpan span, int amount,
                                       bool isAmmo) {
  if (PopupWindow* window = Open(PopupConfirm, "PopupConfirmBuy is null"))
    window->ShowPopupConfirmPurchase(type, coin, anchor, std::move(item), price, span, amount, isAmmo);
}

void PopupManager::ShowPopupConfirmUpgrade(::PopupType type, CoinType coin, std::shared_ptr<BaseItem> item,
                                           engine::Transform* anchor) {
  if (PopupWindow* window = Open(PopupConfirm, "PopupConfirmUpgrade is null"))
    window->ShowPopupConfirmUpgrade(type, coin, std::move(item), anchor);
}

void PopupManager::ShowPopupConfirm(::PopupType type, const std::string& title, const std::string& message,
                                    CoinType coin) {
  if (PopupWindow* window = Open(PopupConfirm, "PopupConfirm is null")) {
    // ShowPopupConfirm is not given the coin, so it is set beforehand. Otherwise the window,
    // shared with the purchase popups, could keep the coin of an earlier one.
    window->CoinType = coin;
    window->ShowPopupConfirm(type, title, message);
  }
}

void PopupManager::ShowPopupUnlock(::PopupType type, const std::string& title, const std::string& message,
                                   std::shared_ptr<PlayerCharacter> character) {
  if (PopupWindow* window = Open(PopupUnlockSlot, "ShowPopupUnlockSlot is null"))
    window->ShowPopupUnlock(type, title, message, std::move(character));
}

void PopupManager::ShowPopupUnlockSlot(::PopupType, PopupSlotItem*, const std::string&, int) {
  // The window opens showing whatever it showed last.
  Open(PopupUnlockSlot, "ShowPopupUnlockSlot is null");
}

void PopupManager::ShowPopupConfirmExit(::PopupType type, bool fromPause) {
  if (PopupWindow* window = Open(PopupExit, "PopupExit is null")) window->ShowPopupConfirmExit(type, fromPause);
}

void PopupManager::ShowPopupEquip(::PopupType type) {
  if (PopupWindow* window = Open(PopupEquip, "PopupEquip is null")) window->ShowPopupEquip(type);
}

// Uses the ordinary notice window with its OK button shown, so it replaces any notice that is
// open.
void PopupManager::ShowPopupLevelReq(::PopupType type, const std::string& messageFormat, int level) {
  if (PopupWindow* window = Open(PopupNotice, "PopupLevlReq is null")) {
    std::string message = messageFormat;
    // Only the first marker is replaced, and 3 is the length of "{0}". "Reach level {0}" with
    // level 12 becomes "Reach level 12"; a text without the marker is shown unchanged.
    if (const auto at = message.find("{0}"); at != std::string::npos) message.replace(at, 3, std::to_string(level));
    window->ShowPopupNotice(type, message, LocMan::Get("UI_TITLE_LVL_REQ"), true);
  }
}

void PopupManager::ShowPopupLevelReached(::PopupType type, int level, std::deque<Reward> rewards) {
  if (PopupWindow* window = Open(PopupLevlReached, "PopupLevlReached is null"))
    window->ShowPopupLvlReached(type, level, std::move(rewards));
}

void PopupManager::ShowPopupDailyReward(::PopupType type, std::vector<Reward> rewards, engine::DateTime date) {
  if (PopupWindow* window = Open(PopupDailyReward, "PopupDailyReward is null"))
    window->ShowPopupDailyRewards(type, std::move(rewards), date);
}

void PopupManager::ShowPopupConfirmReward(::PopupType type, std::vector<Reward> rewards, bool is2x) {
  if (PopupWindow* window = Open(PopupRewardConfirmation, "PopupRewardConfirmation is null"))
    window->ShowPopupConfirmRewards(type, std::move(rewards), is2x);
}

void PopupManager::ShowPopupHint(const std::string& hintKey) {
  if (PopupWindow* window = Open(PopupHint, nullptr)) window->ShowPopupHint(hintKey);
}

void PopupManager::ShowPopupRegion() {
  if (PopupWindow* window = Open(PopupRegion, nullptr)) window->ShowPopupRegion();
}

void PopupManager::ShowPopupFinished(const std::string& title, std::deque<PopupWindow::IntCounter> queue,
                                     bool failed) {
  if (PopupWindow* window = Open(PopupFinished, "PopupFinished is null"))
    window->ShowPopupFinished(title, std::move(queue), failed);
}

// The lambdas capture nothing and ask for Instance() on each call, so they hold no pointer to a
// manager whose scene has gone. With no live manager the exit and save notices do nothing, while
// the results hook logs an error.
void PopupManager::FillMissionHooks() {
  MissionMenuHooks& hooks = MissionMenuHooks::Current();
  hooks.showConfirmExit = [](bool fromPause) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowPopupConfirmExit(PopupType::CONFIRM_EXIT, fromPause);
  };
  hooks.showMissionResults = [] {
    PopupManager* popups = PopupManager::Instance();
    const GameManager* game = GameManager::Instance();
    if (!popups || !game) {
      engine::Log::Error("ShowMissionResults: no popup manager or mission controller in this scene");
      return;
    }
    std::deque<PopupWindow::IntCounter> queue;
    // Copies the counters in their order, so the window gets a queue of its own and game->Results
    // is left unchanged.
    for (const MissionResultCounter& counter : game->Results.Counters)
      queue.emplace_back(counter.ID, counter.DivideBy, counter.CountValue);
    popups->ShowPopupFinished(game->Results.Title, std::move(queue), game->Results.Failed);
  };
  hooks.showSaveFailed = [] {
    if (PopupManager* popups = PopupManager::Instance())
      popups->ShowPopupNotice(PopupType::NOTICE, LocMan::Get("UI_MSG_SAVE_FAILED"), LocMan::Get("UI_TITLE_ERROR"), true);
  };
}

// Each scene's manager installs the hooks again; this only puts equivalent lambdas in place of the
// old ones.
void PopupManager::Awake() { FillMissionHooks(); }

// The way to close a notice without its button. It uncovers the previews itself, since it does not
// pass through PopupButton, and plays no click sound.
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

// Kept on the running engine and not in a manager, so the hooks can be filled without one and are
// shared by all managers. Both are empty until then, so callers test them.
PopupManager::NetworkPauseHooks& PopupManager::NetworkPause() {
  return engine::Engine::Current().Service<NetworkPauseHooks>();
}

namespace {

// Does nothing while there is no player manager or no FPS player object.
void SetLocalCrosshair(bool active) {
  if (PlayerManager* player = PlayerManager::Instance(); player && player->FPSPlayerObj())
    player->FPSPlayerObj()->SetCrosshairActive(active);
}

}  // namespace

// Each step is skipped by itself when its target is absent, so a missing platform manager, for
// example, does not stop the view from opening.
void PopupManager::ShowNetworkPause(int view) {
  SetLocalCrosshair(false);
  if (PlatformManager* platform = PlatformManager::Instance()) platform->PauseControls(true);
  // The match is marked paused before the view opens, so a view that asks on opening finds it
  // paused.
  if (const NetworkPauseHooks& hooks = NetworkPause(); hooks.setPaused) hooks.setPaused(true);
  if (const auto& show = MenuServices::Current().showGameResultsView) show(view);
}

// The pause mark is cleared before the panel is hidden, and either hook may be empty without
// holding back the other.
void PopupManager::HideNetworkPause() {
  SetLocalCrosshair(true);
  const NetworkPauseHooks& hooks = NetworkPause();
  if (hooks.setPaused) hooks.setPaused(false);
  if (hooks.hidePanel) hooks.hidePanel();
}

void PopupManager::ShowGameMenu() {
  PopupWindow* window = GamePaused.Get();
  if (!window) {
    engine::Log::Error("GamePaused is null");
    return;
  }
  window->gameObject().SetActive(true);
  // Only an unfinished tutorial has its panel hidden, to keep it from showing along with the pause
  // menu.
  if (UITutorialManager* tutorial = engine::FindObjectOfType<UITutorialManager>(); tutorial && !tutorial->tutFinished)
    tutorial->HidePanel();
}

// Unlike ShowGameMenu, an unset window is passed over without a log entry.
void PopupManager::HideGameMenu() {
  if (PopupWindow* window = GamePaused.Get()) window->gameObject().SetActive(false);
}

// Activates the window before filling it, the same order as in Open.
void PopupManager::ShowGameFailed() {
  PopupWindow* window = GameFailed.Get();
  if (!window) {
    engine::Log::Error("GameFailed is null");
    return;
  }
  window->gameObject().SetActive(true);
  window->ShowGameFailed();
}

// Also called by PopupButton when the player confirms leaving outside the pause menu, before the
// mission end is invoked.
void PopupManager::HideGameFailed() {
  PopupWindow* window = GameFailed.Get();
  if (!window) {
    engine::Log::Error("GameFailed is null");
    return;
  }
  window->gameObject().SetActive(false);
}

// This panel is a plain object with no PopupWindow to fill, so showing it is only an activation.
// An unset reference is ignored.
void PopupManager::ShowDeleteAccount() {
  if (engine::GameObject* view = DeleteAccount.Get()) view->SetActive(true);
}

void PopupManager::HideDeleteAccount() {
  if (engine::GameObject* view = DeleteAccount.Get()) view->SetActive(false);
}

// Reads the object's own active flag; an unset window counts as not active.
bool PopupManager::IsEquipPopupActive() const {
  const PopupWindow* window = PopupEquip.Get();
  return window && window->gameObject().activeSelf();
}
