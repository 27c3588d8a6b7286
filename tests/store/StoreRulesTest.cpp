/*
 * Pins down the store's pure rules, with no menu or save behind them: the price of a pickup card,
 * the slot an item is equipped to and the price of an unlock. The first two run through tables
 * whose row names appear in a failure message.
 */
#include "store/StoreRules.h"

#include "core/items/CustomizationInfo.h"
#include "core/items/PickupInfo.h"
#include "core/items/WeaponInfo.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The price a card shows is what its purchase charges: one rule for both.
TEST(StoreRulesTest, APickupCardCostsWhatItsVariantOrASingleUnitCosts) {
  PickupInfo medkit;
  PickupInfo packs;
  // A variant is written as amount, price and span. The list's price wins over the one in the
  // request: asking for {5, 0} costs 300, and a listed 0 stays 0. An unlisted amount is charged
  // per unit at half the base, so 3 x 100 / 2 = 150. An unlisted span costs the full base of 100.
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

TEST(StoreRulesTest, AnItemGoesToTheSlotOfItsKind) {
  WeaponInfo rifle, pistol, knife;
  pistol.IsPistol = true;
  knife.IsMelee = true;
  CustomizationInfo helmet, mask, scope;
  helmet.ItemType = CustomizationInfo::CustomItem::HEADGEAR;
  mask.ItemType = CustomizationInfo::CustomItem::MASK;
  scope.ItemType = CustomizationInfo::CustomItem::WEAPON_SIGHTS;
  PickupInfo medkit, grenade, boost;
  medkit.Type = PickupType::HEALTH;
  grenade.Type = PickupType::GRENADE;
  // Its Type is left at the default; being expirable is enough to keep it out of the item slots.
  boost.IsExpirable = true;
  const struct {
    const char* name;
    // A reference keeps the derived type; a BaseItem held by value would be sliced and lose what
    // tells a knife from a helmet.
    const BaseItem& item;
    HUDSlot slot;
  } cases[] = {
      {"rifle", rifle, HUDSlot::WEAPON_FIRST},           {"pistol", pistol, HUDSlot::WEAPON_SECOND},
      {"knife", knife, HUDSlot::MELEE_FIRST},            {"helmet", helmet, HUDSlot::CUSTOMIZATION_HEAD},
      {"mask", mask, HUDSlot::CUSTOMIZATION_FACE},       {"weapon part", scope, HUDSlot::NOT_EQUIPPED},
      {"medkit", medkit, HUDSlot::ITEM_PRIMARY},         {"grenade", grenade, HUDSlot::ITEM_SECONDARY},
      {"timed boost", boost, HUDSlot::NOT_EQUIPPED},
  };
  for (const auto& c : cases) EXPECT_EQ(StoreRules::AutoEquipSlot(c.item), c.slot) << c.name;
}

TEST(StoreRulesTest, AnUnlockIsPricedInTheCoinAskedFor) {
  WeaponInfo rifle;
  rifle.UnlockPriceCash = 5000;
  rifle.UnlockPriceGold = 300;
  EXPECT_EQ(StoreRules::UnlockPrice(rifle, CoinType::CASH), 5000);
  EXPECT_EQ(StoreRules::UnlockPrice(rifle, CoinType::GOLD), 300);
  // A coin that is neither cash nor gold yields 0 and does not fall back to one of the two prices.
  EXPECT_EQ(StoreRules::UnlockPrice(rifle, static_cast<CoinType>(7)), 0);
}

}  // namespace
