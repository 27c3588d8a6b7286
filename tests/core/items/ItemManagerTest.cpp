/*
 * Tests how the inventory is merged with the catalogue, stored, recommended from and changed
 * through EncryptedList. RefreshItems takes a saved list and a catalogue and returns a third list.
 * The load and save calls go through SaveManager's static store, which the fixture resets around
 * each test. The recommendation tests also fix the device clock, because the stored choice carries
 * a time. Their answers hold two facts: Ok tells whether the stored value could be read, and
 * Weapon may be null even when Ok is true.
 */
#include "core/items/EncryptedList.h"
#include "core/settings/GameSettings.h"
#include "core/Helpers.h"
#include "core/items/ItemManager.h"
#include "core/save/SaveManager.h"
#include "engine/Clock.h"
#include "engine/Culture.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "tests/core/items/ItemFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace item_fixtures;
using engine::DateTime;
using engine::TimeSpan;
using Keys = SaveManager::SaveSettings;

// Keeps order and duplicates, so comparing the result checks the positions of the items as well as
// their presence.
std::vector<std::string> Ids(const ItemList& items) {
  std::vector<std::string> ids;
  for (const auto& item : items) ids.push_back(item->ID);
  return ids;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts from an empty store without cloud data, and gives the device clock back afterwards
// because derived tests set it.
class ItemManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveManager::ResetForTests();
    SaveManager::InitCloud(std::nullopt);
  }
  void TearDown() override {
    SaveManager::ResetForTests();
    engine::Clock::ResetDevice();
  }
  engine::CultureScope english_{engine::Culture::EnUS()};
};

TEST_F(ItemManagerTest, MergeWithAnEmptySavedListGivesTheCatalogue) {
  const ItemList catalogue = {Weapon("b"), Pickup("a"), Custom("c")};
  // No saved list and an empty saved list are two different inputs, and both must end as the full
  // catalogue in catalogue order.
  EXPECT_EQ(Ids(ItemManager::RefreshItems(std::nullopt, catalogue)), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(Ids(ItemManager::RefreshItems(ItemList{}, catalogue)), (std::vector<std::string>{"b", "a", "c"}));
}

// Each pair below differs in the fields under test, so the merged value shows which side it came
// from. Upgrade rank, usage and equipment follow the player, while prices and damage follow the
// catalogue.
TEST_F(ItemManagerTest, MergeRefreshesWhatTheCatalogueOwnsAndKeepsWhatThePlayerOwns) {
  auto savedGun = Weapon("gun", /*locked=*/false);
  // The saved rank 5 lies above the catalogue's maximum of 3, so the merge has to lower it to 3
  // along with the maximum.
  savedGun->CurrentUpgradeRank = 5;
  savedGun->MaxUpgradeRank = 5;
  savedGun->Damage = 10;
  savedGun->Range = 33;
  savedGun->Ammo = 77;
  savedGun->UsageSpan = TimeSpan::FromMinutes(5);
  savedGun->IsEquipped = true;
  savedGun->EquipSlot = HUDSlot::WEAPON_FIRST;
  auto catalogueGun = Weapon("gun", /*locked=*/true);
  catalogueGun->MaxUpgradeRank = 3;
  catalogueGun->Damage = 40;
  catalogueGun->Range = 90;
  catalogueGun->Name = "New name";

  // The reverse of the gun: here the save is locked and the catalogue is not. Together the two
  // pairs show that an item ends up unlocked when either side has it unlocked.
  auto savedRifle = Weapon("rifle", /*locked=*/true);
  auto catalogueRifle = Weapon("rifle", /*locked=*/false);

  auto savedGrenade = Pickup("grenade", 7, false);
  // The same ranks as the gun's, with another outcome: the current rank is cut to the catalogue's
  // 3, but the saved maximum of 5 stays.
  savedGrenade->CurrentUpgradeRank = 5;
  savedGrenade->MaxUpgradeRank = 5;
  savedGrenade->PriceGold = 1;
  auto catalogueGrenade = Pickup("grenade", 0, false);
  catalogueGrenade->MaxUpgradeRank = 3;
  catalogueGrenade->PriceGold = 9;
  catalogueGrenade->VirtualItems = std::vector<VirtualItem>{{5, 40, TimeSpan()}};

  auto savedBoost = Pickup("boost", 0, true);
  savedBoost->ExpireDate = DateTime(2030, 1, 1);
  auto catalogueBoost = Pickup("boost", 0, true);

  auto savedHat = Custom("hat", /*locked=*/false);
  // The two sides disagree on the type and on the price. The merge keeps the saved type and takes
  // the new price, 20 instead of 1.
  savedHat->ItemType = CustomizationInfo::CustomItem::MASK;
  savedHat->UnlockPriceGold = 1;
  auto catalogueHat = Custom("hat", /*locked=*/true);
  catalogueHat->ItemType = CustomizationInfo::CustomItem::HEADGEAR;
  catalogueHat->UnlockPriceGold = 20;

  // The catalogue is listed in another order, lacks \"gone\" and holds \"new1\" twice. The merged
  // list follows the saved order, drops \"gone\", and then appends each new ID once.
  const ItemList saved = {savedGun, Weapon("gone"), savedRifle, savedGrenade, savedBoost, savedHat};
  const ItemList catalogue = {Weapon("new1"), catalogueHat, catalogueBoost, catalogueGrenade, catalogueRifle, catalogueGun,
                              Weapon("new1"), Pickup("new2")};
  const ItemList merged = ItemManager::RefreshItems(saved, catalogue);
  ASSERT_EQ(Ids(merged), (std::vector<std::string>{"gun", "rifle", "grenade", "boost", "hat", "new1", "new2"}));

  const auto gun = As<WeaponInfo>(merged[0]);
  EXPECT_EQ(gun->CurrentUpgradeRank, 3);
  EXPECT_EQ(gun->MaxUpgradeRank, 3);
  EXPECT_FALSE(gun->IsLocked) << "a saved unlock is never taken back";
  EXPECT_EQ(gun->Damage, 40);
  EXPECT_EQ(gun->Range, 33) << "range is not refreshed";
  EXPECT_EQ(gun->Name, "New name");
  EXPECT_EQ(gun->Ammo, 77);
  EXPECT_EQ(gun->UsageSpan, TimeSpan::FromMinutes(5));
  EXPECT_EQ(gun->EquipSlot, HUDSlot::WEAPON_FIRST);
  EXPECT_FALSE(As<WeaponInfo>(merged[1])->IsLocked) << "the catalogue unlocked it";

  const auto grenade = As<PickupInfo>(merged[2]);
  EXPECT_EQ(grenade->CurrentUpgradeRank, 3);
  EXPECT_EQ(grenade->MaxUpgradeRank, 5) << "a pickup keeps its saved maximum";
  EXPECT_EQ(grenade->OwnedAmount, 7);
  EXPECT_EQ(grenade->PriceGold, 9);
  ASSERT_TRUE(grenade->VirtualItems);
  EXPECT_EQ(grenade->VirtualItems->at(0).Price, 40);
  EXPECT_EQ(As<PickupInfo>(merged[3])->ExpireDate, DateTime(2030, 1, 1));

  const auto hat = As<CustomizationInfo>(merged[4]);
  EXPECT_FALSE(hat->IsLocked);
  EXPECT_EQ(hat->ItemType, CustomizationInfo::CustomItem::MASK);
  EXPECT_EQ(hat->UnlockPriceGold, 20);
}

// The saved weapon meets a catalogue pickup with the same ID. A merge by kind would have no
// matching fields to refresh, so the result is a pickup with the catalogue's value that carries
// over the player's unlock, and a warning is logged.
TEST_F(ItemManagerTest, MergeKeepsAnItemWhoseCatalogueKindChanged) {
  engine::LogCapture log;
  auto owned = Weapon("thing", /*locked=*/false);
  owned->IsEquipped = true;
  owned->EquipSlot = HUDSlot::WEAPON_FIRST;
  auto nowAPickup = Pickup("thing", 0);
  nowAPickup->IsLocked = true;
  nowAPickup->Value = 12;
  const ItemList merged = ItemManager::RefreshItems(ItemList{owned, Pickup("other")}, ItemList{Pickup("other"), nowAPickup});
  ASSERT_EQ(Ids(merged), (std::vector<std::string>{"thing", "other"}));
  const auto thing = As<PickupInfo>(merged[0]);
  ASSERT_NE(thing, nullptr) << "the item takes the catalogue's kind";
  EXPECT_EQ(thing->Value, 12);
  EXPECT_FALSE(thing->IsLocked) << "what the player owned stays owned";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is of another kind in the catalogue now"));
}

// Saved duplicates are not collapsed: both stay, and both take damage 50 from the first catalogue
// record. The later record with 99 is ignored.
TEST_F(ItemManagerTest, MergeRefreshesEverySavedDuplicateFromTheFirstCatalogueRecord) {
  auto first = Weapon("dup");
  first->Damage = 5;
  auto second = Weapon("dup");
  second->Damage = 6;
  auto catalogue = Weapon("dup");
  catalogue->Damage = 50;
  auto later = Weapon("dup");
  later->Damage = 99;
  const ItemList merged = ItemManager::RefreshItems(ItemList{first, second}, ItemList{catalogue, later});
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(As<WeaponInfo>(merged[0])->Damage, 50);
  EXPECT_EQ(As<WeaponInfo>(merged[1])->Damage, 50);
}

TEST_F(ItemManagerTest, DefaultInventoryIsTheEncipheredBuiltInList) {
  ASSERT_TRUE(GameSettings::LoadFile(std::filesystem::path(ASHFANG_SOURCE_TREE) / "content/data/settings.json"));
  ASSERT_TRUE(SaveManager::LoadSettings());
  engine::Resources::RegisterText("inv", ReadFile(std::filesystem::path(ASHFANG_BINARY_DIR) / "content/data/inv"));
  const std::optional<ItemList> items = ItemManager::GetDefaultInventory();
  ASSERT_TRUE(items);
  const auto ids = Ids(*items);
  for (const char* id : {"Baretta92", "AS_VAL", "Kabar", "Katana", "ak47", "frag_grenade", "mine", "infinite_ammo",
                         "double_money"}) {
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  }
  EXPECT_EQ(ItemManager::GetWeaponsCount(), 22);
  EXPECT_EQ(ItemManager::GetUpgradeRankByID("AS_VAL"), 5);
  // Loading from RES gives the same built-in list as GetDefaultInventory, compared here by length.
  EXPECT_EQ(ItemManager::LoadInventory(SaveManager::SaveTo::RES)->size(), items->size());

  // Text that cannot be deciphered gives no list at all, which differs from the empty list that a
  // missing resource gives below.
  engine::Resources::RegisterText("inv", "not a DES text");
  EXPECT_FALSE(ItemManager::GetDefaultInventory());
  engine::Resources::ClearForTests();
  // An optional equals a plain list only when it holds a value, so this also proves that the
  // result is present.
  EXPECT_EQ(ItemManager::LoadInventory(SaveManager::SaveTo::RES), ItemList{}) << "a missing resource gives an empty list";
}

// DATA is the one target here that reaches the store. Saving to CLOUD leaves the key unset, and
// loading from CUSTOM gives an empty list, while DATA without a key gives no list.
TEST_F(ItemManagerTest, InventoryLoadsAndSavesOnlyUnderTheDataKey) {
  EXPECT_FALSE(ItemManager::LoadInventory(SaveManager::SaveTo::DATA));
  ItemManager::SaveInventory(SaveManager::SaveTo::CLOUD, ItemList{Weapon("a")});
  EXPECT_FALSE(SaveManager::HasKey(Keys::INVENTORY));
  ItemManager::SaveInventory(SaveManager::SaveTo::DATA, ItemList{Weapon("a"), Pickup("b")});
  EXPECT_EQ(Ids(*ItemManager::LoadInventory(SaveManager::SaveTo::DATA)), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ItemManager::LoadInventory(SaveManager::SaveTo::CUSTOM), ItemList{});

  // Starting from a, b the list becomes a, b, c after the addition, then b, c, a after the
  // replacement, and c, a after the removal.
  ItemManager::AddItem(SaveManager::SaveTo::DATA, Pickup("c"));
  ItemManager::ReplaceItem(Weapon("a", false), SaveManager::SaveTo::DATA);
  ItemManager::RemoveItem("b", SaveManager::SaveTo::DATA);
  const ItemList stored = *ItemManager::LoadInventory(SaveManager::SaveTo::DATA);
  EXPECT_EQ(Ids(stored), (std::vector<std::string>{"c", "a"})) << "a replaced record moves to the end";
  EXPECT_FALSE(stored[1]->IsLocked);
  EXPECT_EQ(ItemManager::GetItemByID("c", SaveManager::SaveTo::DATA)->ID, "c");
  ItemManager::DeleteInventory();
  EXPECT_FALSE(SaveManager::HasKey(Keys::INVENTORY));
}

// Runs with the device clock fixed at now_, so the age of a stored recommendation is exact. The
// base SetUp comes first, and the inherited TearDown releases the clock.
class RecommendedWeaponTest : public ItemManagerTest {
 protected:
  void SetUp() override {
    ItemManagerTest::SetUp();
    engine::Clock::SetDeviceTime(now_);
  }
  // Writes the stored form directly: the ID, a semicolon, and the time in the round-trip format
  // \"o\", which DateTime::Parse reads back without loss.
  void Store(std::string_view id, DateTime when) {
    SaveManager::SetString(Keys::REC_WEAPON, std::string(id) + ";" + when.ToString("o"));
  }
  const DateTime now_ = DateTime(2024, 6, 1, 12, 0, 0, engine::DateTimeKind::Local);
};

TEST_F(RecommendedWeaponTest, StaysForSixHoursOfDeviceTime) {
  const ItemList inventory = {Pickup("p"), Weapon("kept"), Weapon("b"), Weapon("c"), Weapon("d")};
  // One minute inside the limit. The other weapons are locked at the same price, so a new draw
  // could have picked one of them instead.
  Store("kept", now_ - TimeSpan(5, 59, 0));
  auto answer = ItemManager::GetRecommendedWeapon(inventory);
  ASSERT_TRUE(answer.Ok);
  ASSERT_TRUE(answer.Weapon);
  EXPECT_EQ(answer.Weapon->ID, "kept");

  Store("kept", now_ + TimeSpan::FromHours(30));
  EXPECT_EQ(ItemManager::GetRecommendedWeapon(inventory).Weapon->ID, "kept") << "a future time counts as recent";

  Store("p", now_);
  answer = ItemManager::GetRecommendedWeapon(inventory);
  EXPECT_TRUE(answer.Ok);
  EXPECT_FALSE(answer.Weapon) << "a stored ID that names no weapon gives none";

  // One minute past the limit, and \"kept\" is not in the new list. An answer must therefore come
  // from a new draw, which replaces the stored ID and time.
  Store("kept", now_ - TimeSpan(6, 1, 0));
  answer = ItemManager::GetRecommendedWeapon({Weapon("x"), Weapon("y"), Weapon("z")});
  ASSERT_TRUE(answer.Weapon);
  const std::string stored = SaveManager::GetString(Keys::REC_WEAPON, "");
  EXPECT_EQ(stored.substr(0, stored.find(';')), answer.Weapon->ID);
  EXPECT_EQ(DateTime::Parse(stored.substr(stored.find(';') + 1)), now_) << "stored with the device's local now";
}

// Sorted by gold price, the locked weapons are five (5), ten_a and ten_b (10), thirty and fifty.
// The unlocked weapon costs just 1, so it would be drawn if the lock were not checked first.
TEST_F(RecommendedWeaponTest, DrawsAmongTheThreeCheapestLockedWeapons) {
  const ItemList inventory = {Weapon("ten_a", true, 10), Weapon("ten_b", true, 10), Weapon("thirty", true, 30),
                              Weapon("owned", false, 1), Pickup("p"), Weapon("five", true, 5), Weapon("fifty", true, 50)};
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    // Without this the first answer would be returned every time, since the clock stands still and
    // the stored choice never ages. With an even draw, 200 rounds make it practically impossible
    // to miss one of three candidates.
    SaveManager::DeleteKey(Keys::REC_WEAPON);
    seen.insert(ItemManager::GetRecommendedWeapon(inventory).Weapon->ID);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"five", "ten_a", "ten_b"}));
}

// With a single locked weapon the draw widens to the unlocked ones, so both weapons turn up. Five
// items are listed, but the three pickups must not count towards the candidates.
TEST_F(RecommendedWeaponTest, FewLockedWeaponsOrNoneStillGiveAnAnswer) {
  const ItemList fewLocked = {Pickup("p1"), Pickup("p2"), Weapon("owned", false), Pickup("p3"), Weapon("locked", true)};
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    SaveManager::DeleteKey(Keys::REC_WEAPON);
    const auto answer = ItemManager::GetRecommendedWeapon(fewLocked);
    ASSERT_TRUE(answer.Ok);
    ASSERT_TRUE(answer.Weapon);
    seen.insert(answer.Weapon->ID);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"owned", "locked"})) << "never a pickup";

  SaveManager::DeleteKey(Keys::REC_WEAPON);
  for (const ItemList& nothing : {ItemList{}, ItemList{Pickup("p")}}) {
    const auto answer = ItemManager::GetRecommendedWeapon(nothing);
    EXPECT_TRUE(answer.Ok);
    EXPECT_FALSE(answer.Weapon);
    EXPECT_FALSE(SaveManager::HasKey(Keys::REC_WEAPON)) << "nothing chosen, nothing stored";
  }
}

// The two texts fail at different steps: the first has no semicolon to split at, the second splits
// but its date does not parse. Neither is treated as an expired choice, so the text stays and no
// weapon is drawn.
TEST_F(RecommendedWeaponTest, AnUnreadableStoredValueIsAFailureThatStoresNothing) {
  for (const char* bad : {"no separator", "gun;not a date"}) {
    SaveManager::SetString(Keys::REC_WEAPON, bad);
    const auto answer = ItemManager::GetRecommendedWeapon({Weapon("gun")});
    EXPECT_FALSE(answer.Ok) << bad;
    EXPECT_FALSE(answer.Error.empty());
    EXPECT_EQ(SaveManager::GetString(Keys::REC_WEAPON, ""), bad);
  }
}

// Find, AsList and GetItemAtIndex hand out copies decoded from the text. A change to a copy takes
// effect only when it is passed back through ReplaceItem, SetUsage or SetItemAtIndex.
TEST_F(ItemManagerTest, EncryptedListReadsFreshCopiesAndWritesOnlyThroughItsOperations) {
  EncryptedList list;
  EXPECT_FALSE(list.AsList()) << "an empty list text is no list";
  list.Init({Weapon("gun"), Pickup("med", 2)});
  const std::string before = list.Text();

  auto copy = As<PickupInfo>(list.Find([](const BaseItem& i) { return i.ID == "med"; }));
  copy->OwnedAmount = 9;
  EXPECT_EQ(list.Text(), before) << "a copy changes nothing by itself";
  // A pointer from an earlier read matches no record of a later one, so a copy cannot be located
  // by its address.
  EXPECT_EQ(list.IndexOf(copy.get()), -1);

  {
    engine::LogCapture log;
    list.ReplaceItem(Pickup("unknown"));
    EXPECT_EQ(list.Text(), before);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ReplaceItem: id unknown not found. inevnotry string:{"));
  }
  list.ReplaceItem(copy);
  EXPECT_EQ(As<PickupInfo>(list.GetItemAtIndex(1))->OwnedAmount, 9);

  auto used = Weapon("gun");
  used->UsageSpan = TimeSpan::FromMinutes(3);
  auto missing = Weapon("missing");
  missing->UsageSpan = TimeSpan::FromMinutes(4);
  // Usage is matched by ID. The record that the list lacks is skipped and not added, so the size
  // stays 2.
  list.SetUsage({used, missing});
  EXPECT_EQ(As<WeaponInfo>(list.GetItemAtIndex(0))->UsageSpan, TimeSpan::FromMinutes(3));
  EXPECT_EQ(list.AsList()->size(), 2u);

  list.SetItemAtIndex(0, Weapon("swapped"));
  EXPECT_EQ(Ids(*list.AsList()), (std::vector<std::string>{"swapped", "med"}));
  EXPECT_EQ(list.FindAll([](const BaseItem& i) { return !i.ID.empty(); }).size(), 2u);
}

// Change must hold off other writers from reading the list until the new text is written. If two
// threads read the same text, one increment would be lost and the sum would fall short of 4 x 50 =
// 200.
TEST_F(ItemManagerTest, ChangesFromSeveralThreadsAreAllKept) {
  EncryptedList list;
  list.Init({Pickup("a"), Pickup("b")});
  constexpr int kThreads = 4;
  constexpr int kChanges = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&list, t] {
      for (int i = 0; i < kChanges; ++i) {
        list.Change([t](ItemList& items) {
          // Threads 0 and 2 raise the first item, 1 and 3 the second, so writers collide on one
          // record and also on different records of the same text. The cast holds because both
          // items were created as pickups.
          static_cast<PickupInfo&>(*items[static_cast<std::size_t>(t % 2)]).OwnedAmount += 1;
          return true;
        });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const ItemList items = *list.AsList();
  EXPECT_EQ(As<PickupInfo>(items[0])->OwnedAmount + As<PickupInfo>(items[1])->OwnedAmount, kThreads * kChanges);
}

TEST_F(ItemManagerTest, QuickBarIsStoredUnderItsKey) {
  EXPECT_TRUE(ItemManager::LoadQuickBarItems().empty());
  EXPECT_TRUE(SaveManager::HasKey(Keys::QUICK_BAR)) << "the default list is stored at once";
  ItemManager::SetQuickBarItem(QuickBarButtonType::PICKUP_FIRST, {QuickBarButtonType::PICKUP_FIRST, false, "med"});
  ItemManager::SetQuickBarItem(QuickBarButtonType::WEAPON_FIRST, {QuickBarButtonType::WEAPON_FIRST, true, "gun"});
  // Setting a button that is already taken replaces its entry in place: the list stays at two
  // entries and the first one now names the grenade.
  ItemManager::SetQuickBarItem(QuickBarButtonType::PICKUP_FIRST, {QuickBarButtonType::PICKUP_FIRST, false, "grenade"});
  const auto items = ItemManager::GetAllQuickBarItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].InventoryID, "grenade");
  EXPECT_EQ(ItemManager::GetQuickBarItem(QuickBarButtonType::WEAPON_FIRST)->InventoryID, "gun");
  EXPECT_FALSE(ItemManager::GetQuickBarItem(QuickBarButtonType::PICKUP_SECOND));
}

}  // namespace
