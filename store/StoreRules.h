#pragma once

#include "core/items/VirtualItem.h"

#include <optional>

class PickupInfo;

// The store's pure rules, kept apart from its screen so that the screen's price and the charge
// come from one place.
namespace StoreRules {

// What one card of a pickup costs at `basePrice`: a variant card by its span (expirable items)
// or its amount, any other card one unit, priced by the same rule as a pack of one.
int PickupPrice(const PickupInfo& item, int basePrice, const std::optional<VirtualItem>& variant);

}  // namespace StoreRules
