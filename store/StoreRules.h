#pragma once

#include "core/items/CoinType.h"
#include "core/items/VirtualItem.h"
#include "core/items/HUDSlot.h"

#include <optional>

class BaseItem;
class IUnlockable;
class PickupInfo;

// The store's pure rules, kept apart from its screen so that the screen's price and the charge
// come from one place.
namespace StoreRules {

// What one card of a pickup costs at `basePrice`: a variant card by its span (expirable items)
// or its amount, any other card one unit, priced by the same rule as a pack of one.
int PickupPrice(const PickupInfo& item, int basePrice, const std::optional<VirtualItem>& variant);

// The unlock price of an item in a coin; 0 when it cannot be unlocked that way.
int UnlockPrice(const IUnlockable& item, CoinType coin);

// The slot a newly unlocked or bought item goes to: weapons by kind, headgear and face items to
// their slots, medkits and other countable pickups to the quick bar; anything else none.
HUDSlot AutoEquipSlot(const BaseItem& item);

}  // namespace StoreRules
