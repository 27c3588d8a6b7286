#include "store/StoreRules.h"

#include "core/items/PickupInfo.h"

namespace StoreRules {

int PickupPrice(const PickupInfo& item, int basePrice, const std::optional<VirtualItem>& variant) {
  if (item.IsExpirable) return item.GetMultiplePrice(basePrice, variant ? variant->Span : engine::TimeSpan());
  return item.GetMultiplePrice(basePrice, variant ? variant->Amount : 1);
}

}  // namespace StoreRules
