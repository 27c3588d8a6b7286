#pragma once

#include "core/items/CoinType.h"
#include "core/items/TransactionType.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

#include <string>
#include <string_view>

class UIStoreItem;

// A buy, unlock, upgrade, ammunition or equip button of an item card, with its labels, level lock
// and upgrade countdown. Its click goes to the store's transaction (GameHooks::storeButtonClicked).
class StoreButton : public engine::Component {
 public:
  static constexpr std::string_view BTN_BUY_AMMO = "btnBuyAmmo";

  StoreButton();

  TransactionType ButtonType = TransactionType::BUY_WITH_CASH;
  bool LvlLocked = false;  // set only by LevelLock and LevelUnlock
  engine::Ref<ui::UILabel> LblAmount;
  engine::Ref<ui::UILabel> lblBuy;
  engine::Ref<ui::UILabel> LblPrice;
  engine::Ref<ui::UILabel> LblEquip;
  engine::Ref<ui::UILabel> LblReqLvl;
  engine::Ref<ui::UILabel> LblUpgradeTimer;
  engine::Ref<ui::UILabel> LblTimeBeforeUpgrade;
  engine::Ref<engine::GameObject> cashLockedObject;
  engine::Ref<engine::GameObject> uprgadeTimerObj;  // may be absent
  engine::Ref<ui::UIButton> thisBtn;
  engine::Ref<ui::UISprite> sprItemIcon;
  engine::Ref<ui::UISprite> sprCoin;
  engine::Ref<UIStoreItem> parent;
  engine::Color GRAY;
  engine::Color BLUE;

  // The card the button sits on: `parent`, else the nearest card above (then kept).
  UIStoreItem* Parent();

  // EQUIP buttons only.
  void SetEquipped(bool equipped);
  void Aktivierung();
  void Deaktivierung();
  void LevelLock(int requiredLevel);
  void LevelUnlock();
  void SetAmountLabel(int amount);
  void SetAmountLabel(const std::string& text);
  void SetAmountLabel(const std::string& text, int amount);
  void SetUpgradeTimeRemaining(const std::string& text);
  void CompleteUpgrade();
  void SetTitle(const std::string& text);
  // Any value but CASH and GOLD changes nothing.
  void SetCurrencyType(CoinType coin);
  void SetButtonType(bool isTime);
  void SetAmmoType();
  void SetPriceLabel(int price);
  void SetTimeBeforeLabel(const std::string& text);

  void OnClick();
  const engine::MessageTable* Messages() const override;
};
