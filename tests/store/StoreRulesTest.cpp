#include "store/StoreRules.h"

#include "core/items/PickupInfo.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The price a card shows is what its purchase charges: one rule for both.
TEST(StoreRulesTest, APickupCardCostsWhatItsVariantOrASingleUnitCosts) {
  PickupInfo medkit;
  PickupInfo packs;
  packs.VirtualItems = std::vector<VirtualItem>{{5, 300, {}}, {10, 0, {}}};
  PickupInfo boost;
  boost.IsExpirable = true;
  boost.VirtualItems = std::vector<VirtualItem>{{0, 40, engine::TimeSpan(1, 0, 0)}};
  const struct {
    const char* name;
    const PickupInfo& item;
    std::optional<VirtualItem> variant;
    int expected;
  } cases[] = {
      {"a card without variant: a pack of one, half the base", medkit, std::nullopt, 50},
      {"an amount variant with its own price", packs, VirtualItem{5, 0, {}}, 300},
      {"an amount variant priced 0 in the list", packs, VirtualItem{10, 0, {}}, 0},
      {"an amount the list does not hold", packs, VirtualItem{3, 0, {}}, 150},
      {"a span variant with its own price", boost, VirtualItem{0, 0, engine::TimeSpan(1, 0, 0)}, 40},
      {"a span the list does not hold: the base", boost, VirtualItem{0, 0, engine::TimeSpan(2, 0, 0)}, 100},
      {"an expirable card without variant: the base", boost, std::nullopt, 100},
  };
  for (const auto& c : cases) EXPECT_EQ(StoreRules::PickupPrice(c.item, 100, c.variant), c.expected) << c.name;
}

}  // namespace
