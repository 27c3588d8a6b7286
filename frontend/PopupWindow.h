#pragma once

#include "core/items/BaseItem.h"
#include "core/items/CoinType.h"
#include "core/player/Reward.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Obscured.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/TimeSpan.h"
#include "frontend/PopupType.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {
class UICenterOnChild;
class UILabel;
class UISprite;
class TweenAlpha;
}  // namespace ui
class PlayerCharacter;
class PopupSlotItem;
class UIDateCountdown;

// The component of every popup window object. A fill records the kind and what the window's
// buttons need later, initialises those buttons for the kind and fills the labels and cards.
class PopupWindow : public engine::Component {
 public:
  // The mission results count each value up by this much a frame.
  static constexpr int ADD_SPEED = 500;
  static constexpr std::string_view LBL_MONEYFOUND = "lblMoneyFound";
  static constexpr std::string_view LBL_MISSIONREWARD = "lblMissionReward";
  static constexpr std::string_view LBL_GOLDREWARD = "lblGoldReward";
  static constexpr std::string_view LBL_XPREWARD = "lblXpReward";
  static constexpr std::string_view LBL_ZOMBIES = "lblZombies";

  // One value of the mission results: the label it fills, the amount added a frame and the
  // value it ends on.
  struct IntCounter {
    std::string ID;
    int DivideBy = ADD_SPEED;
    int CountValue = 0;
    IntCounter(std::string id, int divideBy, int countValue)
        : ID(std::move(id)), DivideBy(divideBy), CountValue(countValue) {}
  };

  // Recorded by the fills for the buttons.
  ::PopupType PopupType = ::PopupType::NOTICE;
  bool ShowBtnOK = false;
  bool ExitGameFromRetry = false;
  std::function<void()> RetryAction;
  bool ExitFromPause = false;
  ::CoinType CoinType = ::CoinType::CASH;
  std::shared_ptr<BaseItem> CurrentItem;
  std::shared_ptr<PlayerCharacter> CurrentCharacter;
  engine::ObscuredInt BuyPrice;
  engine::ObscuredInt BuyAmount;
  engine::TimeSpan BuySpan;
  engine::Transform* BuyTranform = nullptr;
  engine::ObscuredBool IsBuyingAmmo;
  engine::ObscuredBool IsUnlockingItem;
  std::vector<engine::Ref<PopupSlotItem>> SlotItems;
  // The rewards the window shows (the level-up and daily windows).
  std::vector<Reward> ShownRewards;

  // Scene references.
  engine::Ref<ui::UILabel> lblTitle;
  engine::Ref<ui::UILabel> lblMessage;
  engine::Ref<ui::UILabel> lblMission;
  engine::Ref<engine::GameObject> UIParticleEffect;
  engine::Ref<ui::UILabel> lblPrice;
  engine::Ref<ui::UISprite> sprCoin;
  engine::Ref<ui::UILabel> lblTime;
  engine::Ref<ui::UISprite> sprTime;
  engine::Ref<ui::UILabel> lblRevive;
  engine::Ref<UIDateCountdown> lblNextReward;
  engine::Ref<engine::GameObject> scrollView;
  engine::Ref<engine::GameObject> baseItem;
  engine::Ref<ui::UICenterOnChild> centerOn;
  engine::Ref<engine::GameObject> WeaponsWindow;
  engine::Ref<engine::GameObject> ItemWindow;
  // The fade-in; looked up on the window itself when unset.
  engine::Ref<ui::TweenAlpha> tweenAlpha;

  engine::Ref<engine::GameObject> centerOnItem;

  // The mission results: headline icons, VIP marks, the five value labels and the button back.
  engine::Ref<ui::UISprite> sprLeftIconCompl;
  engine::Ref<ui::UISprite> sprRightIconCompl;
  engine::Ref<engine::GameObject> vip1;
  engine::Ref<engine::GameObject> vip2;
  engine::Ref<ui::UILabel> lblMoneyFound;
  engine::Ref<ui::UILabel> lblGoldReward;
  engine::Ref<ui::UILabel> lblMissionReward;
  engine::Ref<ui::UILabel> lblXpReward;
  engine::Ref<ui::UILabel> lblZombies;
  engine::Ref<engine::GameObject> btnComplete;
  // The count-up of the results.
  std::deque<IntCounter> intQueue;
  std::optional<IntCounter> currentIntCounter;
  engine::Ref<ui::UILabel> currentLabelObj;
  int curCountValue = 0;
  bool beginCount = false;
  bool interruptCount = false;

  // Initialises every popup button below the given object, inactive ones included, for this window.
  void SetParent(engine::GameObject& parent);

  void ShowPopupConfirmPurchase(::PopupType kind, bool unlocking, ::CoinType coin, std::shared_ptr<BaseItem> item,
                                int price, engine::Transform* anchor);
  void ShowPopupConfirmPurchase(::PopupType kind, ::CoinType coin, engine::Transform* anchor,
                                std::shared_ptr<BaseItem> item, int price, engine::TimeSpan span, int amount,
                                bool isAmmo);
  void ShowPopupConfirmUpgrade(::PopupType kind, ::CoinType coin, std::shared_ptr<BaseItem> item,
                               engine::Transform* anchor);
  void ShowPopupUnlock(::PopupType kind, const std::string& title, const std::string& message,
                       std::shared_ptr<PlayerCharacter> character);
  void ShowPopupConfirmExit(::PopupType kind, bool fromPause);
  void ShowPopupEquip(::PopupType kind);
  void ShowPopupNotice(::PopupType kind, const std::string& message, const std::string& title, bool showOK);
  void ShowPopupConnectionNotice(::PopupType kind, const std::string& message, const std::string& title,
                                 bool exitGame, std::function<void()> retry);
  void ShowPopupLvlReached(::PopupType kind, int level, std::deque<Reward> rewards);
  void ShowPopupDailyRewards(::PopupType kind, std::vector<Reward> rewards, engine::DateTime date);
  void ShowPopupConfirmRewards(::PopupType kind, std::vector<Reward> rewards, bool is2x);
  void ShowPopupConfirm(::PopupType kind, const std::string& title, const std::string& message);
  void ShowPopupHint(const std::string& hintKey);
  void ShowPopupRegion();
  void ShowGameFailed();
  // The mission results: completed or failed, then the queued values counted up label by label
  // (the title is not shown).
  void ShowPopupFinished(const std::string& title, std::deque<IntCounter> queue, bool failed);
  // A click on the results shows every value at once.
  void OnClick();

  // Plays the click sound and deactivates the window.
  void Close();
  // Lays the reward grid out again.
  void Recenter();
  // The reward cards of the current fill.
  std::vector<engine::GameObject*> Cards() const;

  void OnEnable() override;
  void LateUpdate() override;

  const engine::MessageTable* Messages() const override;

 private:
  void CountStep();
  engine::Routine SetNextLblLater();
  void SetNextLbl();
  void SetNextLabel(const IntCounter& entry, bool showFull);
  ui::UILabel* ResultLabel(std::string_view id) const;
  void FinishCount();

  void SetTexts(const std::string& message, const std::string& title);
  void ShowPrice(::CoinType coin, int price);
  void ShowCoinAndPrice(bool shown);
  void ShowTimeSprite(bool shown);
  void ClearCards();
  engine::GameObject* NewCard();
  engine::Routine AddRewardItems(std::deque<Reward> rewards);
  engine::Routine AddDailyRewardItems(std::vector<Reward> rewards, bool doubled);
  engine::Routine PopulateCollection(engine::Ref<engine::GameObject> view);
  engine::Routine RecenterAfter(float seconds);
  engine::Routine CenterAfter();

  std::vector<engine::Ref<engine::GameObject>> cards_;
  int fill_ = 0;
};
