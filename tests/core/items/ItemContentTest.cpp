/*
 * Checks the shipped JSON content against the rules the item code relies on, using the real files
 * from the source tree. The fixture puts them into TitleData under their file names. One test then
 * walks the parsed catalogue record by record, and the other builds a player from it. TitleData
 * and SaveManager keep static state, which is why both are cleared before and after a test.
 */
#include "core/items/EncryptedList.h"
#include "core/items/PickupInfo.h"
#include "core/save/SaveManager.h"
#include "core/TitleData.h"
#include "core/player/UserInfo.h"
#include "core/items/WeaponInfo.h"
#include "engine/Culture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Reads in binary mode so that line ends arrive unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadContent(const char* relative) {
  std::ifstream in(std::filesystem::path(ASHFANG_SOURCE_TREE) / "content/data" / relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ItemContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveManager::ResetForTests();
    SaveManager::InitCloud(std::nullopt);
    TitleData::Clear();
    for (const char* key : {"inventory_new", "customization", "lvl_up_data"}) {
      TitleData::Set(key, ReadContent((std::string("title/") + key + ".json").c_str()));
    }
    TitleData::Set("cash", "8000");
    TitleData::Set("gold", "15");
    TitleData::Set("health", "300");
  }
  void TearDown() override {
    TitleData::Clear();
    SaveManager::ResetForTests();
  }
  engine::CultureScope english_{engine::Culture::EnUS()};
};

TEST_F(ItemContentTest, TheCatalogueHoldsEveryItemTheGameNames) {
  const auto catalogue = EncryptedList::Deserialize(TitleData::GetCached("inventory_new"));
  ASSERT_TRUE(catalogue);
  std::set<std::string> weapons;
  std::set<std::string> pickups;
  for (const auto& item : *catalogue) {
    if (const auto* weapon = dynamic_cast<const WeaponInfo*>(item.get())) {
      weapons.insert(weapon->ID);
      // The factor 1.3 stands for the upgraded weapon: a base damage of 138 gives 179.4 and
      // passes, 139 gives 180.7 and fails.
      EXPECT_LE(weapon->Damage * 1.3, 180) << weapon->ID << " stays under the loadout's damage cap when upgraded";
      EXPECT_LE(weapon->Ammo, 180) << weapon->ID;
      EXPECT_TRUE(weapon->IsLocked == (weapon->UnlockPriceCash > 0 || weapon->UnlockPriceGold > 0)) << weapon->ID;
    } else if (const auto* pickup = dynamic_cast<const PickupInfo*>(item.get())) {
      pickups.insert(pickup->ID);
      ASSERT_TRUE(pickup->VirtualItems) << pickup->ID << " needs variants to be sold";
      // Comparing the two flags for inequality is an exclusive or, so a pickup priced in both
      // currencies fails, and so does one priced in neither.
      EXPECT_NE(pickup->PriceCash > 0, pickup->PriceGold > 0) << pickup->ID << " is sold in one currency";
      EXPECT_FALSE(pickup->IsExpirable && pickup->IsUpgradable) << pickup->ID << " would measure its expiry wrongly";
      for (const auto& variant : *pickup->VirtualItems) {
        // An amount variant priced 0 would be sold for nothing, because GetMultiplePrice takes its
        // 0 as the price. A time variant priced 0 falls back to the base price, so expirable
        // pickups may leave it out.
        EXPECT_TRUE(pickup->IsExpirable || variant.Price > 0) << pickup->ID << " x" << variant.Amount;
      }
    }
  }
  for (const char* id : {"Jackhammer", "Mossberg500", "KS23", "PKM", "M249_Toxic", "M249_USA", "G3SG1", "FNC", "PPSH",
                         "ak47", "M4", "M16A2", "9A91", "DesertEagleGold", "R870", "AS_VAL", "UZI9MM", "Baretta92",
                         "USPMatch", "Kabar", "Katana", "BaseballBat"}) {
    EXPECT_TRUE(weapons.contains(id)) << id;
  }
  for (const char* id : {"frag_grenade", "mine", "health_25", "infinite_ammo", "double_money"}) {
    EXPECT_TRUE(pickups.contains(id)) << id;
  }
  const auto custom = EncryptedList::Deserialize(TitleData::GetCached("customization"));
  ASSERT_TRUE(custom);
  EXPECT_EQ(custom->size(), 18u);
}

TEST_F(ItemContentTest, ANewPlayerStartsArmedAndCanAffordTheFirstPurchases) {
  // The catalogue is stored as the saved inventory before the player is built, so the slots
  // checked below show what the shipped records equip.
  SaveManager::SetString(SaveManager::SaveSettings::INVENTORY, *TitleData::GetCached("inventory_new"));
  UserInfo player;
  ASSERT_TRUE(player.Totals);
  EXPECT_EQ(UserInfo::GetEquippedBySlot(player.Inventory, HUDSlot::WEAPON_SECOND)->ID, "Baretta92");
  EXPECT_EQ(UserInfo::GetEquippedBySlot(player.Inventory, HUDSlot::MELEE_FIRST)->ID, "Kabar");
  EXPECT_EQ(UserInfo::GetEquippedBySlot(player.Inventory, HUDSlot::ITEM_PRIMARY)->ID, "health_25");
  EXPECT_EQ(UserInfo::GetEquippedBySlot(player.Inventory, HUDSlot::ITEM_SECONDARY)->ID, "frag_grenade");
  const auto asVal = std::dynamic_pointer_cast<WeaponInfo>(player.Inventory.Find([](const BaseItem& i) { return i.ID == "AS_VAL"; }));
  // Filled by CheckTransaction. The test needs only the yes or no answer.
  int missing = 0;
  EXPECT_TRUE(player.CheckTransaction(CoinType::CASH, asVal->UnlockPriceCash, missing));
  EXPECT_LE(asVal->UnlockLVLRequired, player.LVL);
  EXPECT_GE(player.NextLVLUp, 1000);
  EXPECT_LE(player.NextLVLUp, 1100);
  for (int level : {1, 5, 6, 40, 41, 100, 101, 2000000}) EXPECT_NE(UserInfo::GetValueForLevel(level), 1293) << level;
}

}  // namespace
