/*
 * Answers price and equip-slot questions from an item's own data, without touching the player or
 * any screen. Slots are chosen by the item's runtime type, then by its flags.
 */
#include "store/StoreRules.h"

#include "core/items/CustomizationInfo.h"
#include "core/items/IUnlockable.h"
#include "core/items/PickupInfo.h"
#include "core/items/WeaponInfo.h"

namespace StoreRules {

// Without a variant, an expirable item is priced with a zero span and a countable one with amount
// 1. A variant of amount 3 passes 3 to GetMultiplePrice, which applies the pack rule.
int PickupPrice(const PickupInfo& item, int basePrice, const std::optional<VirtualItem>& variant) {
  if (item.IsExpirable) return item.GetMultiplePrice(basePrice, variant ? variant->Span : engine::TimeSpan());
  return item.GetMultiplePrice(basePrice, variant ? variant->Amount : 1);
}

int UnlockPrice(const IUnlockable& item, CoinType coin) {
  if (coin == CoinType::GOLD) return item.GetUnlockPriceGold();
  if (coin == CoinType::CASH) return item.GetUnlockPriceCash();
  return 0;
}

HUDSlot AutoEquipSlot(const BaseItem& item) {
  if (const auto* weapon = dynamic_cast<const WeaponInfo*>(&item)) {
    // Melee is tested before pistol, so a weapon with both flags goes to the melee slot.
    if (weapon->IsMelee) return HUDSlot::MELEE_FIRST;
    return weapon->IsPistol ? HUDSlot::WEAPON_SECOND : HUDSlot::WEAPON_FIRST;
  }
  if (const auto* custom = dynamic_cast<const CustomizationInfo*>(&item)) {
    switch (custom->ItemType) {
      case CustomizationInfo::CustomItem::HEADGEAR: return HUDSlot::CUSTOMIZATION_HEAD;
      case CustomizationInfo::CustomItem::EYEWEAR:
      case CustomizationInfo::CustomItem::MASK: return HUDSlot::CUSTOMIZATION_FACE;
      default: return HUDSlot::NOT_EQUIPPED;  // weapon parts have no slot of their own
    }
  }
  if (const auto* pickup = dynamic_cast<const PickupInfo*>(&item)) {
    // Expirable pickups are filtered out before the type is looked at, so even a HEALTH one gets
    // no slot.
    if (pickup->IsExpirable) return HUDSlot::NOT_EQUIPPED;
    return pickup->Type == PickupType::HEALTH ? HUDSlot::ITEM_PRIMARY : HUDSlot::ITEM_SECONDARY;
  }
  return HUDSlot::NOT_EQUIPPED;
}

}  // namespace StoreRules
