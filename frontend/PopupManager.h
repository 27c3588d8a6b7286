#pragma once

#include "core/items/BaseItem.h"
#include "core/items/CoinType.h"
#include "core/player/Reward.h"
#include "core/Singleton.h"
#include "engine/DateTime.h"
#include "engine/Ref.h"
#include "engine/TimeSpan.h"
#include "frontend/PopupType.h"
#include "frontend/PopupWindow.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PlayerCharacter;
class PopupSlotItem;

// The one place through which the scene shows its modal windows. Each scene that shows popups
// carries its own manager with its own window objects; there is one window per role, refilled
// on every show, and no queue or stack of popups.
class PopupManager : public Singleton<PopupManager> {
 public:
  engine::Ref<PopupWindow> PopupConfirm;
  engine::Ref<PopupWindow> PopupUnlockSlot;
  engine::Ref<PopupWindow> PopupExit;
  engine::Ref<PopupWindow> PopupNotice;
  engine::Ref<PopupWindow> ConnectionNotice;
  engine::Ref<PopupWindow> PopupLevlReached;
  engine::Ref<PopupWindow> PopupDailyReward;
  engine::Ref<PopupWindow> PopupRewardConfirmation;
  engine::Ref<PopupWindow> GameFailed;
  engine::Ref<PopupWindow> GamePaused;
  engine::Ref<PopupWindow> PopupEquip;
  engine::Ref<PopupWindow> PopupHint;
  engine::Ref<PopupWindow> PopupRegion;
  engine::Ref<PopupWindow> PopupFinished;
  // The first scene's account panel, taken over by the backend client.
  engine::Ref<engine::GameObject> UserAccountObject;
  engine::Ref<engine::GameObject> DeleteAccount;

  // Callers pass texts already localised.
  void ShowPopupNotice(::PopupType type, const std::string& message, const std::string& title, bool showOK);
  void ShowPopupConnectionNotice(::PopupType type, const std::string& message, const std::string& title,
                                 bool exitGame, std::function<void()> retry);
  void ShowPopupConfirmBuy(::PopupType type, CoinType coin, bool unlocking, std::shared_ptr<BaseItem> item, int price,
                           engine::Transform* anchor);
  void ShowPopupConfirmBuy(::PopupType type, CoinType coin, engine::Transform* anchor, std::shared_ptr<BaseItem> item,
                           int price, engine::TimeSpan span, int amount, bool isAmmo);
  void ShowPopupConfirmUpgrade(::PopupType type, CoinType coin, std::shared_ptr<BaseItem> item,
                               engine::Transform* anchor);
  void ShowPopupConfirm(::PopupType type, const std::string& title, const std::string& message, CoinType coin);
  void ShowPopupUnlock(::PopupType type, const std::string& title, const std::string& message,
                       std::shared_ptr<PlayerCharacter> character);
  void ShowPopupUnlockSlot(::PopupType type, PopupSlotItem* slot, const std::string& itemName, int price);
  void ShowPopupConfirmExit(::PopupType type, bool fromPause);
  void ShowPopupEquip(::PopupType type);
  void ShowPopupLevelReq(::PopupType type, const std::string& messageFormat, int level);
  void ShowPopupLevelReached(::PopupType type, int level, std::deque<Reward> rewards);
  void ShowPopupDailyReward(::PopupType type, std::vector<Reward> rewards, engine::DateTime date);
  void ShowPopupConfirmReward(::PopupType type, std::vector<Reward> rewards, bool is2x);
  void ShowPopupHint(const std::string& hintKey);
  void ShowPopupRegion();
  // The mission results; the title is not shown.
  void ShowPopupFinished(const std::string& title, std::deque<PopupWindow::IntCounter> queue, bool failed);
  void HideNotice();
  void ShowGameMenu();
  void HideGameMenu();
  void ShowGameFailed();
  void HideGameFailed();
  // A match's pause and results panel on a view (Stats 0, Shop 1, Results 2): the crosshair hides,
  // the controls pause and the match is marked paused; the time scale is left as it is.
  void ShowNetworkPause(int view);
  void HideNetworkPause();
  // The match layer's side of the network pause, which it fills when its panel starts; the view
  // itself opens through MenuServices::showGameResultsView.
  struct NetworkPauseHooks {
    std::function<void(bool paused)> setPaused;
    std::function<void()> hidePanel;
  };
  static NetworkPauseHooks& NetworkPause();
  void ShowDeleteAccount();
  void HideDeleteAccount();
  bool IsEquipPopupActive() const;
  // In the main menu the store views hide their 3D previews while a popup is up.
  static void HideWeaponOverlay();

  // Points the mission's results at the live manager's results window.
  static void FillMissionHooks();

  void Awake() override;
  const engine::MessageTable* Messages() const override;

 private:
  // Steps 1-3 of every show: nullptr (logged when the error text is not empty) for an unset window.
  PopupWindow* Open(const engine::Ref<PopupWindow>& window, const char* errorText);
};
