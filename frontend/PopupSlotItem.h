#pragma once

#include "core/items/BaseItem.h"
#include "core/items/HUDSlot.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>
#include <string_view>

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

// One quick-bar slot cell of the equip window and of the equipment view: shows what the slot
// holds and, clicked, equips the item selected in the owning store view into the slot.
class PopupSlotItem : public engine::Component {
 public:
  static constexpr std::string_view SPR_ICON = "EquipItem/sprIcon";
  static constexpr std::string_view LBL_ITEMNAME = "EquipItem/lblItemName";
  // The slot's name as the logs write it ("ITEM_PRIMARY").
  static std::string_view SlotName(HUDSlot slot);

  HUDSlot SlotType = HUDSlot::NOT_EQUIPPED;
  engine::Ref<engine::GameObject> lockedItemObj;
  engine::Ref<engine::GameObject> equipItemObj;
  engine::Ref<ui::UISprite> sprIcon;
  engine::Ref<ui::UILabel> lblItemName;
  engine::Ref<engine::GameObject> sprHighlight;
  std::string CurrentItemID;
  // Whether the cell belongs to the equipment view (its slot fill sets it). The other cells are
  // those of the equip window that the store opens, so a click on one of them equips the store's
  // selected item and checks the store's view.
  bool HasParentPopup = false;

  void Init();
  void SetLocked(bool locked);
  void SetSlot(const std::string& itemName, const std::string& itemID, const std::string& sprite, int width,
               int height);
  void SetEmpty();
  void SetHighlight(bool highlighted);
  void SetParent(bool owned) { HasParentPopup = owned; }
  bool IsItemSlot() const;
  bool IsWeaponSlot() const;
  bool IsMeleeSlot() const;
  bool IsBoostSlot() const;
  bool IsCustomSlot() const;
  void ThreadSlotItemClick();

 private:
  engine::Routine UpdateSlotItem();
  engine::RoutineHandle equip_;
};
