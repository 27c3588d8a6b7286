/*
 * Fills the cells that stand for one equipment slot each and handles clicks on them. Init resolves
 * the cell's child objects by path, and the methods that draw the cell as locked, filled or empty
 * run it first, so they need no separate setup call. A click goes through ThreadSlotItemClick to
 * UpdateSlotItem, which reads the selection on the main thread, searches the player's lists on a
 * worker, comes back to check view and item kind, and hops once more to change the equipment. UI
 * objects are touched only in the main-thread parts.
 */
#include "frontend/PopupSlotItem.h"

#include "core/Helpers.h"
#include "core/items/PickupInfo.h"
#include "core/items/WeaponInfo.h"
#include "core/items/CustomizationInfo.h"
#include "core/player/UserInfo.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "frontend/PopupButton.h"
#include "frontend/PopupManager.h"
#include "frontend/UILoadingCircle.h"
#include "frontend/UITutorialManager.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

#include <iterator>
#include <memory>

namespace {

// Ordered by HUDSlot value, since the value is used as the index: 1 gives ITEM_PRIMARY and 3 gives
// WEAPON_FIRST. A new name has to sit at the index equal to its enum value.
constexpr const char* kSlotNames[] = {
    "NOT_EQUIPPED", "ITEM_PRIMARY",  "ITEM_SECONDARY", "WEAPON_FIRST", "WEAPON_SECOND",      "MELEE_FIRST",
    "BOOST_FIRST",  "BOOST_SECOND", "BOOST_THIRD",    "BOOST_VIP",    "CUSTOMIZATION_HEAD", "CUSTOMIZATION_FACE",
};

engine::GameObject* Child(const engine::Transform& at, std::string_view path) {
  engine::Transform* found = at.Find(path);
  return found ? &found->gameObject() : nullptr;
}

// With no PopupManager in the scene the refusal shows nothing; the click is dropped either way,
// because the callers return right after.
void Refuse(const char* messageKey) {
  if (PopupManager* popups = engine::FindObjectOfType<PopupManager>())
    popups->ShowPopupNotice(PopupType::NOTICE, LocMan::Get(messageKey), LocMan::Get("UI_TITLE_ERROR"), true);
}

}  // namespace

std::string_view PopupSlotItem::SlotName(HUDSlot slot) {
  // The unsigned cast turns a negative value into a huge index, so one comparison covers both ends
  // of the range. Index 12, one past the last name, also gives NOT_EQUIPPED.
  const auto index = static_cast<std::size_t>(slot);
  return index < std::size(kSlotNames) ? kSlotNames[index] : "NOT_EQUIPPED";
}

// Runs again on each SetLocked, SetSlot and SetEmpty call, so it has to stay repeatable. A missing
// icon or label path keeps the earlier reference, while the two slot objects are overwritten even
// when the search finds nothing.
void PopupSlotItem::Init() {
  lockedItemObj = Child(transform(), "LockedSlot");
  equipItemObj = Child(transform(), "EquipItem");
  if (engine::GameObject* icon = Child(transform(), SPR_ICON)) sprIcon = icon->GetComponent<ui::UISprite>();
  if (engine::GameObject* label = Child(transform(), LBL_ITEMNAME)) lblItemName = label->GetComponent<ui::UILabel>();
  for (PopupButton* button : GetComponentsInChildren<PopupButton>(true)) button->SlotParent = this;
}

void PopupSlotItem::SetLocked(bool locked) {
  Init();
  engine::GameObject* lockedObject = lockedItemObj.Get();
  engine::GameObject* equipObject = equipItemObj.Get();
  if (!lockedObject || !equipObject) {
    engine::Log::Error("PopupSlotItem.SetLocked: items are null");
    return;
  }
  // The two objects are alternatives, which is why both must resolve before either is switched.
  lockedObject->SetActive(locked);
  equipObject->SetActive(!locked);
}

void PopupSlotItem::SetSlot(const std::string& itemName, const std::string& itemID, const std::string& sprite,
                            int width, int height) {
  Init();
  // Stored before the widgets are checked, so the ID is kept even when the icon or label can't be
  // found.
  CurrentItemID = itemID;
  ui::UISprite* icon = sprIcon.Get();
  ui::UILabel* label = lblItemName.Get();
  if (!icon || !label) {
    engine::Log::Error("PopupSlotItem: Init error");
    return;
  }
  // SetEmpty switches the icon object off, so a cell that was empty needs it on again.
  icon->gameObject().SetActive(true);
  icon->SetSpriteName(sprite);
  icon->SetDimensions(width, height);
  label->SetText(LocMan::SetIfHasKey(itemName));
}

void PopupSlotItem::SetEmpty() {
  Init();
  ui::UISprite* icon = sprIcon.Get();
  ui::UILabel* label = lblItemName.Get();
  if (!icon || !label) {
    engine::Log::Error("PopupSlotItem: Init error");
    return;
  }
  icon->gameObject().SetActive(false);
  label->SetText(LocMan::Get("UI_EMPTY"));
}

// Init doesn't look up sprHighlight, so the reference must already be set by the time this is
// called.
void PopupSlotItem::SetHighlight(bool highlighted) {
  engine::GameObject* highlight = sprHighlight.Get();
  if (!highlight) {
    Helpers::DebugLogError("SetHighlight: sprHighlihgt is null!");
    return;
  }
  highlight->SetActive(highlighted);
}

bool PopupSlotItem::IsItemSlot() const { return SlotType == HUDSlot::ITEM_PRIMARY || SlotType == HUDSlot::ITEM_SECONDARY; }
bool PopupSlotItem::IsWeaponSlot() const {
  return SlotType == HUDSlot::WEAPON_FIRST || SlotType == HUDSlot::WEAPON_SECOND;
}
bool PopupSlotItem::IsMeleeSlot() const { return SlotType == HUDSlot::MELEE_FIRST; }
bool PopupSlotItem::IsBoostSlot() const {
  return SlotType == HUDSlot::BOOST_FIRST || SlotType == HUDSlot::BOOST_SECOND || SlotType == HUDSlot::BOOST_THIRD;
}
bool PopupSlotItem::IsCustomSlot() const {
  return SlotType == HUDSlot::CUSTOMIZATION_HEAD || SlotType == HUDSlot::CUSTOMIZATION_FACE;
}

void PopupSlotItem::ThreadSlotItemClick() {
  // A click during a running equip stops that routine first, so equip_ refers to the latest click.
  if (equip_.IsRunning()) StopCoroutine(equip_);
  equip_ = StartCoroutine(UpdateSlotItem());
}

engine::Routine PopupSlotItem::UpdateSlotItem() {
  MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  const std::shared_ptr<UserInfo> player = menu ? menu->CurrentPlayer : nullptr;
  if (!player) co_return;
  MenuServices& services = MenuServices::Current();
  // The equipment view's selected card is read here, on the main thread, where the view lives.
  const StoreScreen owner = HasParentPopup ? StoreScreen::EQUIP : StoreScreen::MAIN;
  const ItemPtr chosen = services.selectedEquipItem ? services.selectedEquipItem(owner) : nullptr;
  // Copied before the hop, so the worker part doesn't have to read the component.
  const HUDSlot slot = SlotType;
  const bool custom = IsCustomSlot();

  co_await engine::ToWorker();
  Helpers::DebugLog(std::string("UpdateSlotItem: slot type ") + kSlotNames[static_cast<int>(slot)]);
  EncryptedList& list = custom ? player->Customization : player->Inventory;
  ItemPtr selected;
  // Searched again by ID, because the record in the player's own list is the one that gets
  // equipped. No match leaves selected null.
  if (chosen) selected = list.Find([&](const BaseItem& item) { return item.ID == chosen->ID; });
  const ItemPtr current = UserInfo::GetEquippedBySlot(list, slot);
  co_await engine::ToMain();

  const std::optional<StoreScreenView> view =
      services.storeView ? services.storeView(owner) : std::nullopt;
  // Returns true when the view had to be changed, and the caller then ends the click: the first
  // click on a weapon slot opens the weapons view, and a second one, with that view showing, goes
  // on to equip. An unknown view compares unequal to any wanted one, so it also ends the click.
  auto switchTo = [&](StoreScreenView wanted) {
    if (view == wanted) return false;
    if (services.showStoreView) services.showStoreView(owner, wanted);
    return true;
  };
  if (IsWeaponSlot() && switchTo(StoreScreenView::WEAPONS)) co_return;
  if (IsMeleeSlot() && switchTo(StoreScreenView::MELEE)) co_return;
  if (IsItemSlot() && switchTo(StoreScreenView::ITEMS)) co_return;
  if (custom) {
    if (services.initCharacter) services.initCharacter();
    if (switchTo(StoreScreenView::CUSTOMIZATION)) co_return;
  }

  // A null selected fails all three casts, so a click with nothing chosen still reaches the
  // tutorial report below and stops after it.
  if (const auto* weapon = dynamic_cast<const WeaponInfo*>(selected.get())) {
    if (weapon->IsMelee && slot != HUDSlot::MELEE_FIRST) {
      Refuse("UI_CANNOT_INTO_FIREARM");
      co_return;
    }
    if (!weapon->IsMelee && slot == HUDSlot::MELEE_FIRST) {
      Refuse("UI_CANNOT_INTO_MELEE");
      co_return;
    }
  } else if (const auto* pickup = dynamic_cast<const PickupInfo*>(selected.get())) {
    // Values 3 to 5 are the two weapon slots and the melee slot, which take no pickup. A pickup
    // that isn't a boost is further limited to the item slots, 1 and 2.
    const int number = static_cast<int>(slot);
    if (number >= 3 && number <= 5) co_return;
    if (!pickup->IsBoost && !IsItemSlot()) co_return;
  } else if (dynamic_cast<const CustomizationInfo*>(selected.get())) {
    if (!custom) co_return;
  }

  if (slot == HUDSlot::WEAPON_FIRST || slot == HUDSlot::ITEM_SECONDARY)
    UITutorialManager::ReportStorePart(Tazmir::Tutorial::TutorialID::IN_MENU_CLICK_SLOT);
  if (!selected) co_return;

  if (UILoadingCircle* spinner = engine::FindObjectOfType<UILoadingCircle>()) spinner->ShowMini();
  co_await engine::ToWorker();
  // The old occupant leaves before the new item enters, so the slot doesn't hold two equipped
  // items.
  if (current) player->UnequipItem(list, *current);
  player->EquipItem(list, *selected, slot);
  co_await engine::ToMain();

  SetSlot(selected->Name, selected->ID, selected->Icon, selected->SpriteSizeX, selected->SpriteSizeY);
  // When a refill callback is set, this routine doesn't hide the spinner itself; without one it
  // must, or the spinner shown above would stay.
  if (services.populateSlots) {
    services.populateSlots();
  } else if (UILoadingCircle* spinner = engine::FindObjectOfType<UILoadingCircle>()) {
    spinner->Hide();
  }
}
