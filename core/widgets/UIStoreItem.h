#pragma once

#include "core/items/BaseItem.h"
#include "core/widgets/StoreView.h"
#include "core/items/VirtualItem.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "ui/UIDragScrollView.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

#include <memory>
#include <string>
#include <string_view>

class StoreButton;
struct Reward;

// One item card of the store, equipment, results and reward screens: name, icon, amount or time,
// level lock, ribbon, equipped mark and highlight, bound to an item, an ID, a reward or a quick-bar
// button. Its child widgets are found by name on first use. Every operation that looks them up
// hides the equipped mark, so the equipped mark is set after the card's other setters.
class UIStoreItem : public engine::Component {
 public:
  static constexpr std::string_view LBL_REQ_LVL = "lock/lblRequiredLVL";
  static constexpr std::string_view LBL_ITEM_NAME = "lblItemName";
  static constexpr std::string_view LBL_EQUIPPED = "lblEquipped";
  static constexpr std::string_view LBL_RIBBON = "sprRibbon/lblNew";
  static constexpr std::string_view LBL_AMOUNT = "lblAmount";
  static constexpr std::string_view SPR_RIBBON = "sprRibbon";
  static constexpr std::string_view SPR_TIME = "sprTime";
  static constexpr std::string_view SPR_EQUIPPED = "sprEquipped";
  static constexpr std::string_view SPR_HIGHLIGHT = "sprHighlight";
  static constexpr std::string_view SPR_ICON = "icon";

  bool IsSelected = false;  // for the screens; the card does not read it
  std::string ID;
  std::shared_ptr<const ::Reward> Reward;
  ItemPtr Item;
  bool IsVirtualItem = false;
  ::VirtualItem VirtualItem;
  int BuyAmount = 0;
  int BuyPrice = 0;
  engine::Ref<StoreView> Store;
  engine::Ref<engine::Component> HudButton;  // the quick-bar button whose item the card offers

  engine::Ref<ui::UISprite> lockIcon, itemIcon, sprRibbon, sprTime, sprEquipped, sprHighlight;
  engine::Ref<ui::UILabel> lblReqLVL, lblEquipped, lblUnlocked, lblItemName, lblAmount, lblRibbon;
  engine::Ref<StoreButton> btnBuy;
  engine::Ref<ui::UIDragScrollView> drag;

  StoreButton* BtnBuy() const { return btnBuy.Get(); }

  void Init(StoreView& store, ItemPtr item);
  void Init(ItemPtr item);
  void Init(engine::Component& hudButton, ItemPtr item);
  void Init(std::string id);

  void SetItemName(const std::string& text);
  void SetRibbon(const std::string& text, bool shown);
  // Above 0 shows the lock icon with the level; 0 or less hides it.
  void Lock(int requiredLevel);
  void Lock();
  void Unlock();
  void SetIcon(const std::string& spriteName, int width, int height);
  void SetEquipped(bool equipped);
  void SetTimeIcon(bool shown);
  // "x" and the amount in white above 0; an empty text at 0 or less.
  void SetAmount(int amount);
  void SetTime(const std::string& text);
  void SetAmountEmpty();
  void SetHighlight(bool shown);
  void SetItemType(bool isTime);
  void SetAmmoType();
  void SetRewardLabel(const std::string& text);
  void SetRewardLabel(const std::string& text, const engine::Color& color);
  void Buy() {}

  void OnClick();
  const engine::MessageTable* Messages() const override;
  void Start() override;
  void OnDestroy() override;

 private:
  void InitLabels();

  engine::Ref<ui::UIScrollView> dragScrollView_;
  int dragSubscription_ = 0;
};
