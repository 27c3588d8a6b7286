/*
 * Tests the player record from loading to saving: constructing a UserInfo reads TitleData and
 * SaveManager, the tests change the object, and SaveInstanceToDisk or a narrower save writes keys
 * back. Title data, the save store, the hooks and the game clock are shared global state, so the
 * fixture fills them before a player is built and clears them afterwards. Item changes go through
 * UpdateItem, which edits the encrypted list and raises a modified flag. Keys queued in
 * SaveManager show what was written and in which order.
 */
#include "core/items/EncryptedList.h"
#include "core/GameClock.h"
#include "core/Helpers.h"
#include "core/items/ItemOperation.h"
#include "core/player/RecordHooks.h"
#include "core/save/SaveManager.h"
#include "core/TitleData.h"
#include "core/player/UserInfo.h"
#include "engine/Culture.h"
#include "engine/Log.h"
#include "tests/core/items/ItemFixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <string>
#include <vector>

namespace {

using namespace item_fixtures;
using engine::DateTime;
using engine::TimeSpan;
using Keys = SaveManager::SaveSettings;
using Op = ItemOperationType;

// Builds the serialized level table by hand, so tests can feed in rows with zero, negative or huge
// values. A row covers the levels from LvlBetweenLower to LvlBetweenUpper.
std::string LevelTable(const std::vector<LevelUp>& rows) {
  std::string text = R"({"$type":"List[[LevelUp, Ashfang]]","$values":[)";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i) text += ",";
    text += R"({"$type":"LevelUp, Ashfang","LvlBetweenLower":)" + std::to_string(rows[i].LvlBetweenLower) +
            R"(,"LvlBetweenUpper":)" + std::to_string(rows[i].LvlBetweenUpper) + R"(,"RetVal":)" +
            std::to_string(rows[i].RetVal) + R"(,"RandomAdd":)" + std::to_string(rows[i].RandomAdd) + "}";
  }
  return text + "]}";
}

// Empties the queue of modified keys. Loading a player can write keys itself, so a test drains the
// queue before the step whose writes it wants to see.
void DrainQueue() {
  while (SaveManager::TakeModifiedKey()) {
  }
}

class UserInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveManager::ResetForTests();
    SaveManager::InitCloud(std::nullopt);
    TitleData::Clear();
    // These values must be set before a UserInfo is constructed, because the constructor does the
    // loading. A test that needs other title data replaces it first and then builds its player.
    TitleData::Set("cash", "8000");
    TitleData::Set("gold", "15");
    TitleData::Set("health", "300");
    auto gun = Weapon("gun", false);
    gun->IsEquipped = true;
    gun->EquipSlot = HUDSlot::WEAPON_FIRST;
    gun->IsUpgradable = true;
    gun->MaxUpgradeRank = 5;
    auto medkit = Pickup("med", 3);
    medkit->Type = PickupType::HEALTH;
    auto boost = Pickup("boost", 0, true);
    boost->Type = PickupType::INFINITE_AMMO;
    TitleData::Set("inventory_new", *EncryptedList::Serialize({gun, Weapon("rifle"), medkit, boost}));
    TitleData::Set("customization", *EncryptedList::Serialize({Custom("Boonie"), Custom("Aviator")}));
    // The value in a row is multiplied by the level to give the XP threshold: level 4 needs 4 *
    // 600 = 2400 and level 5 needs 5 * 600 = 3000. The last number is the random part, kept at 0
    // so that results are exact.
    TitleData::Set("lvl_up_data", LevelTable({{1, 3, 1000, 0}, {4, 10, 600, 0}}));
    hooks_.isMainMenu = [this] { return mainMenu_; };
    hooks_.setMatchmakingLevel = [this](int level) { matchmakingLevel_ = level; };
    hooks_.handleBackendError = [this] { ++backendErrors_; };
    // Stands in for the code that finishes an upgrade. It changes the same player from inside
    // UpdateUpgradables, so that method has to cope with its inventory being edited while it runs.
    hooks_.completeUpgrade = [this](UserInfo& player, CoinType coin, const BaseItem& item, bool quick) {
      completed_.push_back(item.ID);
      EXPECT_EQ(coin, CoinType::CASH);
      EXPECT_FALSE(quick);
      player.UpdateItem(item.ID, ItemOperation(Op::INCREMENT_UPGRADED_RANK_COMPLETE_UPG, 1));
    };
    RecordHooks::Set(hooks_);
    // The clock reads now_ on each call, so a test moves time by changing the member and never has
    // to wait.
    GameClock::SetSource([this] { return now_; });
  }
  void TearDown() override {
    // The hooks and the clock source capture this fixture, so they are removed before its members
    // are destroyed.
    RecordHooks::Set({});
    GameClock::SetSource({});
    TitleData::Clear();
    SaveManager::ResetForTests();
  }

  // Looks an item up by ID and casts it to the wanted type. Most callers dereference the result at
  // once, so the ID must exist and the type must match.
  template <class T>
  std::shared_ptr<T> Stored(const UserInfo& player, std::string_view id) {
    return As<T>(player.Inventory.Find([id](const BaseItem& item) { return item.ID == id; }));
  }

  // Holds the culture at US English for the life of the fixture, so that number and date text does
  // not depend on the machine.
  engine::CultureScope english_{engine::Culture::EnUS()};
  RecordHooks::Hooks hooks_;
  bool mainMenu_ = true;
  int matchmakingLevel_ = 0;
  int backendErrors_ = 0;
  std::vector<std::string> completed_;
  DateTime now_ = DateTime(2024, 5, 1, 12, 0, 0, engine::DateTimeKind::Utc);
};

TEST_F(UserInfoTest, AFreshStoreGivesANewPlayer) {
  UserInfo player;
  ASSERT_TRUE(player.IsLoaded());
  EXPECT_EQ(player.Cash, 8000);
  EXPECT_EQ(player.Geld, 15);
  EXPECT_EQ(player.Health, 300);
  EXPECT_EQ(player.LVL, 1);
  EXPECT_EQ(player.XP, 0);
  EXPECT_EQ(player.TotalXP, 0u);
  EXPECT_EQ(player.NextLVLUp, 1000);
  EXPECT_EQ(player.LastWeapon, 1);
  EXPECT_EQ(player.LastExplosive, "mine");
  EXPECT_TRUE(player.IsPlayerStatsModified);
  EXPECT_FALSE(player.Is_LVL_UP);
  // Loading also reports the level to matchmaking; no separate call is made here.
  EXPECT_EQ(matchmakingLevel_, 1);
  EXPECT_EQ(player.Inventory.AsList()->size(), 4u) << "a new player gets the whole catalogue";
  EXPECT_EQ(player.Customization.AsList()->size(), 2u);
  // The first load writes the customization catalogue and the default statistics to the store, so
  // a new player has them saved before any explicit save.
  EXPECT_EQ(SaveManager::GetString(Keys::CUSTOMIZATION), TitleData::GetCached("customization"));
  ASSERT_TRUE(player.Totals);
  EXPECT_EQ(SaveManager::GetString(Keys::TOTAL_PLAYER_STATS), player.Totals->CurrentStats());
  EXPECT_EQ(player.Totals->GetStringStat(GameType::LOCAL, "tot_fav_weap_1"), "AS_VAL");
  EXPECT_EQ(backendErrors_, 0);
}

TEST_F(UserInfoTest, ReadsTheStoredProfile) {
  // Stored values are text. The tot_xp entry is 2^64 - 1, which only survives if it is parsed as
  // an unsigned 64-bit number.
  SaveManager::InitCloud(std::map<std::string, std::string>{
      {"cash", "120"}, {"gold", "7"}, {"xp", "30"}, {"tot_xp", "18446744073709551615"}, {"lvl", "4"},
      {"next_lvl_up", "2500"}, {"is_lvl_up", "True"}, {"player_stats_save", "False"}, {"health", "1"},
      {"last_weapon", "2"}, {"last_exp", "frag_grenade"}});
  UserInfo player;
  EXPECT_EQ(player.Cash, 120);
  EXPECT_EQ(player.Geld, 7);
  EXPECT_EQ(player.XP, 30);
  EXPECT_EQ(player.TotalXP, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(player.LVL, 4);
  EXPECT_EQ(player.NextLVLUp, 2500);
  EXPECT_TRUE(player.Is_LVL_UP);
  EXPECT_FALSE(player.IsPlayerStatsModified);
  EXPECT_EQ(player.Health, 300) << "health always comes from title data";
  EXPECT_EQ(player.LastWeapon, 2);
  EXPECT_EQ(player.LastExplosive, "frag_grenade");
  EXPECT_EQ(matchmakingLevel_, 4);
}

TEST_F(UserInfoTest, WithoutTitleDataTheRecordStaysEmptyAndIsNeverSaved) {
  // A health of 0 is taken as a sign that title data has not arrived, and loading stops before any
  // field is filled.
  TitleData::Set("health", "0");
  SaveManager::SetInt(Keys::CASH, 5000);
  // Removes the key queued by SetInt, so HasModifiedKeys below reports only what the refused save
  // might have written.
  DrainQueue();
  engine::LogCapture log;
  UserInfo player;
  EXPECT_FALSE(player.IsLoaded());
  EXPECT_EQ(player.Cash, 0);
  EXPECT_FALSE(player.Inventory.AsList());
  EXPECT_FALSE(player.Totals);
  player.SaveInstanceToDisk(true);
  EXPECT_EQ(SaveManager::GetInt(Keys::CASH, -1), 5000) << "the saved profile is not overwritten with zeros";
  // The refusal covers the whole save: not a single key is queued, even with health requested.
  EXPECT_FALSE(SaveManager::HasModifiedKeys());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveInstanceToDisk: the player record was never loaded"));
}

// The load stops at the inventory. Cash is already set and the record counts as loaded, but
// statistics and customization are never reached, even though a valid customization list is
// stored.
TEST_F(UserInfoTest, AnUnreadableCatalogueRunsTheBackendErrorHandler) {
  TitleData::Set("inventory_new", "{not json");
  SaveManager::SetString(Keys::CUSTOMIZATION, *EncryptedList::Serialize({Custom("Boonie", false)}));
  const std::string savedCustomization = *SaveManager::GetString(Keys::CUSTOMIZATION);
  UserInfo player;
  EXPECT_EQ(backendErrors_, 1);
  EXPECT_TRUE(player.IsLoaded());
  EXPECT_EQ(player.Cash, 8000);
  EXPECT_FALSE(player.Totals);
  EXPECT_FALSE(player.Customization.AsList());
  // Saving is allowed here because the record is loaded, so it has to skip the parts that are
  // still empty instead of writing them over stored data.
  player.SaveInstanceToDisk(false);
  EXPECT_EQ(SaveManager::GetString(Keys::CUSTOMIZATION), savedCustomization) << "nothing to write, nothing lost";
  EXPECT_FALSE(SaveManager::HasKey(Keys::TOTAL_PLAYER_STATS));
}

TEST_F(UserInfoTest, SaveInstanceToDiskWritesItsKeysInOrder) {
  UserInfo player;
  // Building the player queued keys of its own, which would otherwise appear in the expected
  // order.
  DrainQueue();
  player.SaveInstanceToDisk(false);
  const std::vector<std::string> withoutHealth = {"total_stats", "player_stats_save", "cash", "gold", "xp", "tot_xp",
                                                  "lvl", "next_lvl_up", "is_lvl_up", "last_weapon", "inventory",
                                                  "customization"};
  EXPECT_EQ(SaveManager::ModifiedKeys(), withoutHealth);
  DrainQueue();
  player.SaveInstanceToDisk(true);
  std::vector<std::string> withHealth = withoutHealth;
  // Index 9 puts health between is_lvl_up and last_weapon; the other twelve keys keep their order.
  withHealth.insert(withHealth.begin() + 9, "health");
  EXPECT_EQ(SaveManager::ModifiedKeys(), withHealth);
  EXPECT_EQ(SaveManager::GetString(Keys::INVENTORY), player.Inventory.Text());
  EXPECT_EQ(SaveManager::GetString(Keys::TOTAL_XP, ""), "0");
  EXPECT_EQ(SaveManager::GetString(Keys::HEALTH, ""), "300");
  EXPECT_FALSE(player.WasInventoryModified()) << "saving leaves the flag as it is";
}

// Traces the loop with exact numbers. For 5000 XP at level 3 with a threshold of 1000: 4000 remain
// at level 4, whose threshold is 2400; 1600 remain at level 5, whose threshold is 3000, and the
// loop ends.
TEST_F(UserInfoTest, LevelUpsFollowTheLevelTable) {
  struct Case {
    int xp;
    int next;
    int level;
    int expectedLevel;
    int expectedXp;
    int expectedNext;
    bool saved;
  };
  // The first comparison accepts equality but the repeated one does not: 1000 of 1000 levels up,
  // while a remainder of 2400 against a new threshold of 2400 waits for the next call.
  const Case cases[] = {
      {1500, 1000, 3, 4, 500, 2400, true},   // table: 600 for level 4
      {1000, 1000, 3, 4, 0, 2400, true},     // exactly the threshold
      {999, 1000, 3, 3, 999, 1000, false},   // not enough
      {5000, 1000, 3, 5, 1600, 3000, true},  // two level-ups in one call
      {4400, 2000, 3, 4, 2400, 2400, true},  // a remainder equal to the new threshold ends the loop
      {2400, 0, 4, 5, 2400, 3000, true},     // a stored threshold of 0
  };
  for (const Case& c : cases) {
    // Each case needs an empty store. The first one saves is_lvl_up as true, and a later player
    // that loaded it would fail the case that expects no level-up.
    SaveManager::InitCloud(std::nullopt);
    UserInfo player;
    DrainQueue();
    player.XP = c.xp;
    player.NextLVLUp = c.next;
    player.LVL = c.level;
    player.CheckNextLevelUp();
    EXPECT_EQ(player.LVL, c.expectedLevel) << c.xp;
    EXPECT_EQ(player.XP, c.expectedXp) << c.xp;
    EXPECT_EQ(player.NextLVLUp, c.expectedNext) << c.xp;
    EXPECT_EQ(static_cast<bool>(player.Is_LVL_UP), c.saved) << c.xp;
    // Without a level-up nothing may be written, so the queue has to stay empty for the case with
    // 999 XP.
    EXPECT_EQ(SaveManager::HasModifiedKeys(), c.saved) << c.xp;
    if (c.saved) {
      EXPECT_EQ(SaveManager::GetInt(Keys::LVL, 0), c.expectedLevel);
    }
  }
}

// A threshold of zero or less would let the loop run without using up XP. Unusable table values
// therefore fall back to 1293 per level, and products too large for an int are held at its
// maximum.
TEST_F(UserInfoTest, BadLevelTablesStillLetTheLevelUpEnd) {
  struct Case {
    std::string table;
    int level;
    int expectedNext;  // the threshold after one level-up from `level`
  };
  const Case cases[] = {
      {"", 1, 2 * 1293},                                                   // no table at all
      {LevelTable({{1, 100, 0, 0}}), 1, 2 * 1293},                         // a threshold of 0
      {LevelTable({{1, 100, -500, 0}}), 1, 2 * 1293},                      // a negative one
      {LevelTable({{1, 100, -5, -10}}), 1, 2 * 1293},                      // and a negative random part
      {LevelTable({{1, 2147483647, 2147483647, 0}}), 1, 2147483647},       // the product overflows
      {LevelTable({{1, 2147483647, 1000000, 2147483647}}), 5000, 2147483647},
  };
  for (const Case& c : cases) {
    if (c.table.empty()) {
      TitleData::Set("lvl_up_data", "");
    } else {
      TitleData::Set("lvl_up_data", c.table);
    }
    // The value per level must be at least 1 whatever the table says, as each round then consumes
    // some XP.
    EXPECT_EQ(UserInfo::GetValueForLevel(3) >= 1, true);
    UserInfo player;
    // Players in this loop may load what an earlier case saved, so the three fields the loop
    // depends on are all set by hand.
    player.LVL = c.level;
    // The largest possible XP gives the longest run. With the fallback the thresholds grow by 1293
    // per level, so it ends after roughly 1,800 level-ups.
    player.XP = std::numeric_limits<int>::max();
    player.NextLVLUp = 1;
    player.CheckNextLevelUp();  // must return
    EXPECT_GT(player.LVL, c.level);
    // Equality is allowed because a remainder equal to the new threshold ends the loop.
    EXPECT_LE(player.XP, player.NextLVLUp);
    EXPECT_GE(player.NextLVLUp, 1);
  }
  TitleData::Set("lvl_up_data", LevelTable({{1, 100, 0, 0}}));
  UserInfo player;
  player.LVL = 1;
  player.XP = 10;
  player.NextLVLUp = 10;
  player.CheckNextLevelUp();
  EXPECT_EQ(player.LVL, 2);
  // The 10 XP are used up, and the new threshold is the fallback times the new level: 2 * 1293 =
  // 2586.
  EXPECT_EQ(player.NextLVLUp, 2 * 1293);
  TitleData::Set("lvl_up_data", "");
  // GetValueForLevel returns the value per level, before it is multiplied by the level.
  EXPECT_EQ(UserInfo::GetValueForLevel(2), 1293);
}

TEST_F(UserInfoTest, Currencies) {
  UserInfo player;
  player.Geld = 15;
  // Subtracting more than the player holds stops at 0: 15 - 20 gives 0, not -5.
  player.SubtractCoinFromInstance(CoinType::GOLD, 20);
  EXPECT_EQ(player.Geld, 0);
  player.Cash = 300;
  int missing = -1;
  EXPECT_FALSE(player.CheckTransaction(CoinType::CASH, 500, missing));
  // The third argument receives the shortfall, 500 - 300 = 200, and is set back to 0 when the
  // player can pay.
  EXPECT_EQ(missing, 200);
  player.AddCoinToInstance(CoinType::CASH, 200);
  EXPECT_TRUE(player.CheckTransaction(CoinType::CASH, 500, missing));
  EXPECT_EQ(missing, 0);
  // An unknown coin type is refused with no shortfall, so a caller cannot take a missing amount of
  // 0 as proof that the purchase is affordable.
  EXPECT_FALSE(player.CheckTransaction(static_cast<CoinType>(5), 1, missing));
  EXPECT_EQ(missing, 0);
  player.AddCoinToInstance(static_cast<CoinType>(5), 100);
  // A negative amount is simply added, so the floor at 0 belongs to SubtractCoinFromInstance
  // alone.
  player.AddCoinToInstance(CoinType::GOLD, -3);
  EXPECT_EQ(player.Cash, 500);
  EXPECT_EQ(player.Geld, -3) << "adding has no bound";
  player.AddCoinToInstance(CoinType::CASH, std::numeric_limits<int>::max());
  EXPECT_EQ(player.Cash, std::numeric_limits<int>::max()) << "held at the top instead of wrapping";
  player.SaveCurrency();
  EXPECT_EQ(SaveManager::GetString(Keys::GOLD, ""), "-3");

  player.AddStatToInstance(UserStat::XP, 250);
  EXPECT_EQ(player.XP, 250);
  // Gained XP goes into both counters. Level-ups later reduce XP, while TotalXP keeps the running
  // sum.
  EXPECT_EQ(player.TotalXP, 250u);
  player.AddStatToInstance(UserStat::HP, 20);
  EXPECT_EQ(player.Health, 320);
}

TEST_F(UserInfoTest, LevelUpRewardsFromTitleData) {
  // The missing value has to come first, because once a key is set it stays in the title data for
  // the rest of the loop. Zero, negative and non-numeric values all give the fallback of 2000.
  const std::pair<const char*, int> cash[] = {{nullptr, 2000}, {"0", 2000}, {"-4", 2000}, {"1500", 1500}, {"x", 2000}};
  for (const auto& [value, expected] : cash) {
    if (value) TitleData::Set("level_up_cash", value);
    EXPECT_EQ(UserInfo::GetCashReward(), expected) << (value ? value : "missing");
  }
  EXPECT_EQ(UserInfo::GetGoldReward(), 2);
  TitleData::Set("level_up_gold", "5");
  EXPECT_EQ(UserInfo::GetGoldReward(), 5);
  EXPECT_FLOAT_EQ(UserInfo::ToFloatProportion(1, 4), 0.25f);
}

TEST_F(UserInfoTest, UpdateItemAppliesEachOperation) {
  struct Case {
    const char* id;
    ItemOperation op;
    std::function<bool(const UserInfo&)> holds;
  };
  const auto weapon = [this](const UserInfo& p) { return Stored<WeaponInfo>(p, "gun"); };
  const auto pickup = [this](const UserInfo& p) { return Stored<PickupInfo>(p, "med"); };
  const auto boost = [this](const UserInfo& p) { return Stored<PickupInfo>(p, "boost"); };
  const DateTime start(2024, 5, 1, 12, 0, 0, engine::DateTimeKind::Utc);
  // Each row names an item, an operation and a check on the stored result. Owned amounts start at
  // 3 and stop at 0, so taking 5 gives 0 and adding -9 gives 0 as well. Completing an upgrade sets
  // UpgradingRank to -1, which marks the item as idle. Adding 24 hours to a boost that was never
  // started counts from the minimum date, not from the present.
  const std::vector<Case> cases = {
      {"gun", ItemOperation(Op::LOCK), [&](const UserInfo& p) { return weapon(p)->IsLocked; }},
      {"rifle", ItemOperation(Op::UNLOCK), [&](const UserInfo& p) { return !Stored<WeaponInfo>(p, "rifle")->IsLocked; }},
      {"gun", ItemOperation(Op::INCREMENT_AMMO, 30), [&](const UserInfo& p) { return weapon(p)->Ammo == 30; }},
      {"gun", ItemOperation(Op::SET_DMG, 70), [&](const UserInfo& p) { return weapon(p)->Damage == 70; }},
      {"gun", ItemOperation(Op::SET_RELOAD_TIME, 2), [&](const UserInfo& p) { return weapon(p)->ReloadTime == 2.0f; }},
      {"gun", ItemOperation(Op::SET_FIRE_RATE, 3), [&](const UserInfo& p) { return weapon(p)->FireRate == 3.0f; }},
      {"gun", ItemOperation(Op::SET_ACCURACY, 4), [&](const UserInfo& p) { return weapon(p)->Accuracy == 4.0f; }},
      {"gun", ItemOperation(Op::SET_RANGE, 5), [&](const UserInfo& p) { return weapon(p)->Range == 5.0f; }},
      {"gun", ItemOperation(Op::SET_RECOIL, 6), [&](const UserInfo& p) { return weapon(p)->Recoil == 6.0f; }},
      {"gun", ItemOperation(Op::SET_AMMO, 90), [&](const UserInfo& p) { return weapon(p)->Ammo == 90; }},
      {"med", ItemOperation(Op::SET_PICKUP_VALUE, 40), [&](const UserInfo& p) { return pickup(p)->Value == 40; }},
      {"med", ItemOperation(Op::INCREMENT_PICKUP_VALUE, 5), [&](const UserInfo& p) { return pickup(p)->Value == 5; }},
      {"med", ItemOperation(Op::INCREMENT_PICKUP_OWNED, 2), [&](const UserInfo& p) { return pickup(p)->OwnedAmount == 5; }},
      {"med", ItemOperation(Op::DECREMENT_PICKUP_OWNED, 1), [&](const UserInfo& p) { return pickup(p)->OwnedAmount == 2; }},
      {"med", ItemOperation(Op::DECREMENT_PICKUP_OWNED, 5), [&](const UserInfo& p) { return pickup(p)->OwnedAmount == 0; }},
      {"med", ItemOperation(Op::SET_PICKUP_OWNED, -4), [&](const UserInfo& p) { return pickup(p)->OwnedAmount == 0; }},
      {"med", ItemOperation(Op::INCREMENT_PICKUP_OWNED, -9), [&](const UserInfo& p) { return pickup(p)->OwnedAmount == 0; }},
      {"med", ItemOperation(Op::SET_PICKUP_OWNED, 8), [&](const UserInfo& p) { return pickup(p)->OwnedAmount == 8; }},
      {"gun", ItemOperation(Op::INCREMENT_MULTIPLY_UPGRADE_PRICE, 3),
       [&](const UserInfo& p) { return weapon(p)->UpgradePrice == 0; }},
      {"gun", ItemOperation(Op::BEGIN_UPGRADE_TIMER, start, TimeSpan::FromHours(12), 1),
       [&](const UserInfo& p) { return weapon(p)->UpgradingRank == 1 && weapon(p)->UpgradeEnd == start + TimeSpan::FromHours(12); }},
      {"gun", ItemOperation(Op::INCREMENT_UPGRADED_RANK_COMPLETE_UPG, 1),
       [&](const UserInfo& p) { return weapon(p)->CurrentUpgradeRank == 1 && weapon(p)->UpgradingRank == -1; }},
      {"gun", ItemOperation(Op::SET_RECENTLY_UNLOCKED, true), [&](const UserInfo& p) { return weapon(p)->IsRecentlyUnlocked; }},
      {"gun", ItemOperation(Op::SET_NEXT_UPGRADE_REQ_LVL, 9), [&](const UserInfo& p) { return weapon(p)->NextUpgradeRequiredLVL == 9; }},
      {"boost", ItemOperation(Op::SET_TIME_EXPIRABLE, start), [&](const UserInfo& p) { return boost(p)->ExpireDate == start; }},
      {"boost", ItemOperation(Op::ADD_TIME_EXPIRABLE, TimeSpan::FromHours(24)),
       [&](const UserInfo& p) { return boost(p)->ExpireDate == DateTime::MinValue() + TimeSpan::FromHours(24); }},
  };
  for (const Case& c : cases) {
    // A new player per case only starts fresh because UpdateItem changes the object in memory and
    // leaves the saved profile alone: 3 + 2 = 5 in one case and 3 - 1 = 2 in the next.
    UserInfo player;  // the medkit starts with 3
    EXPECT_FALSE(player.WasInventoryModified());
    player.UpdateItem(c.id, c.op);
    EXPECT_TRUE(c.holds(player)) << "operation " << static_cast<int>(c.op.Type) << " on " << c.id;
    EXPECT_TRUE(player.WasInventoryModified());
  }
}

// Both items sit in the same encrypted list, so two workers changing different items still
// compete. Finding, changing and writing back must be one indivisible step, or one worker would
// overwrite the other's change.
TEST_F(UserInfoTest, ItemChangesFromWorkerThreadsAreAllKept) {
  UserInfo player;
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    // The index is captured by value, since the loop changes it while the workers are running.
    workers.emplace_back([&player, t] {
      for (int i = 0; i < 25; ++i) {
        if (t % 2 == 0) {
          player.UpdateItem("med", ItemOperation(Op::INCREMENT_PICKUP_OWNED, 1));
        } else {
          player.UpdateItem("gun", ItemOperation(Op::INCREMENT_AMMO, 1));
        }
      }
    });
  }
  for (auto& worker : workers) worker.join();
  // Workers 0 and 2 each add 25 to the medkit and workers 1 and 3 each add 25 to the ammo, so both
  // gain exactly 50.
  EXPECT_EQ(Stored<PickupInfo>(player, "med")->OwnedAmount, 3 + 50);
  EXPECT_EQ(Stored<WeaponInfo>(player, "gun")->Ammo, 50);
  EXPECT_TRUE(player.WasInventoryModified());
}

TEST_F(UserInfoTest, UpdateItemRefusalsAndNoOps) {
  UserInfo player;
  const std::string before = player.Inventory.Text();
  {
    engine::LogCapture log;
    // A boost is measured by its expiry date, so operations on value or owned amount do not apply
    // to it. Each is refused with an error.
    for (const Op op : {Op::INCREMENT_PICKUP_VALUE, Op::INCREMENT_PICKUP_OWNED, Op::DECREMENT_PICKUP_OWNED, Op::SET_PICKUP_OWNED}) {
      player.UpdateItem("boost", ItemOperation(op, 1));
    }
    EXPECT_EQ(log.Count("UpdateItem: invalid parameter for expirable item!"), 4);
  }
  EXPECT_FALSE(player.WasInventoryModified()) << "a refused operation leaves the flag down";
  // An unknown ID also leaves the flag down.
  player.UpdateItem("missing", ItemOperation(Op::UNLOCK));
  EXPECT_FALSE(player.WasInventoryModified());
  EXPECT_EQ(player.Inventory.Text(), before);

  player.UpdateItem("gun", ItemOperation(Op::INCREMENT_UPGRADED_TIMES));
  // The flag means that an operation was carried out on a found item, not that a field changed;
  // even an unknown operation raises it, as shown below.
  EXPECT_TRUE(player.WasInventoryModified());
  EXPECT_EQ(player.Inventory.Text(), before) << "no field changes";
  // The flag never clears itself here, so it is lowered by hand before the next check can prove
  // anything.
  player.SetWasInventoryModified(false);
  player.UpdateItem("gun", ItemOperation(static_cast<Op>(99), 1));
  EXPECT_TRUE(player.WasInventoryModified());
  EXPECT_EQ(player.Inventory.Text(), before);
  player.SetWasInventoryModified(false);
  player.UpdateItem("med", ItemOperation(Op::SET_DMG, 5));  // a weapon operation on a pickup
  EXPECT_EQ(player.Inventory.Text(), before);

  // This overload names the list to change, while the shorter one works on the inventory.
  player.UpdateItem(player.Customization, "Boonie", ItemOperation(Op::UNLOCK));
  player.UpdateItem(player.Customization, "Aviator", ItemOperation(Op::SET_DMG, 1));
  EXPECT_FALSE(player.Customization.Find([](const BaseItem& i) { return i.ID == "Boonie"; })->IsLocked);
  EXPECT_TRUE(player.WasInventoryModified());
}

TEST_F(UserInfoTest, EquipmentSlots) {
  UserInfo player;
  // This is a copy taken before the changes. EquipItem uses it to identify the item, and results
  // must be read again from the list.
  const auto med = Stored<PickupInfo>(player, "med");
  player.EquipItem(player.Inventory, *med, HUDSlot::ITEM_PRIMARY);
  EXPECT_EQ(UserInfo::GetEquippedBySlot(player.Inventory, HUDSlot::ITEM_PRIMARY)->ID, "med");
  EXPECT_EQ(UserInfo::GetEquippedBySlot(*player.Inventory.AsList(), HUDSlot::WEAPON_FIRST)->ID, "gun");
  player.UnequipItem(player.Inventory, *med);
  EXPECT_FALSE(UserInfo::GetEquippedBySlot(player.Inventory, HUDSlot::ITEM_PRIMARY));
  EXPECT_EQ(Stored<PickupInfo>(player, "med")->EquipSlot, HUDSlot::NOT_EQUIPPED);

  player.SetWasInventoryModified(false);
  engine::LogCapture log;
  player.EquipItem(player.Inventory, *Pickup("nope"), HUDSlot::ITEM_PRIMARY);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "EquipItem: item not found!"));
  // Unlike UpdateItem with an unknown ID, a failed EquipItem still raises the flag.
  EXPECT_TRUE(player.WasInventoryModified());
  player.UnequipItem(player.Inventory, *Pickup("nope"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UnequipItem: item not found!"));

  player.SetItemSlot("med", HUDSlot::ITEM_SECONDARY);
  EXPECT_EQ(Stored<PickupInfo>(player, "med")->EquipSlot, HUDSlot::ITEM_SECONDARY);
  // Only an ID is passed, so SetItemSlot itself has to find which of the two lists holds the item.
  player.SetItemSlot("Aviator", HUDSlot::CUSTOMIZATION_FACE);
  EXPECT_EQ(UserInfo::GetEquippedBySlot(player.Customization, HUDSlot::CUSTOMIZATION_FACE)->ID, "Aviator")
      << "a customisation item is written back into its own list";

  // The paid flag opens the second boost slot and no other. ITEM_PRIMARY reports false although
  // EquipItem filled it above, so equipping does not depend on this answer.
  SaveManager::SetBool(Keys::IS_PAID_BOOST_SLOT_UNLOCKED, true);
  EXPECT_TRUE(UserInfo::IsSlotUnlocked(HUDSlot::BOOST_SECOND));
  EXPECT_FALSE(UserInfo::IsSlotUnlocked(HUDSlot::WEAPON_SECOND));
  EXPECT_FALSE(UserInfo::IsSlotUnlocked(HUDSlot::ITEM_PRIMARY));
}

TEST_F(UserInfoTest, DueUpgradesAreCompletedInTheMainMenuOnly) {
  UserInfo player;
  // Started 13 hours ago with a duration of 12 hours, so the upgrade has been due for one hour.
  player.UpdateItem("gun", ItemOperation(Op::BEGIN_UPGRADE_TIMER, now_ - TimeSpan::FromHours(13), TimeSpan::FromHours(12), 1));
  ASSERT_EQ(player.GetUpgradables().size(), 1u);

  mainMenu_ = false;
  player.SetWasInventoryModified(false);
  player.UpdateUpgradables();
  EXPECT_TRUE(completed_.empty());
  // Outside the main menu nothing is completed, yet the call still raises the flag.
  EXPECT_TRUE(player.WasInventoryModified());

  mainMenu_ = true;
  player.UpdateUpgradables();
  EXPECT_EQ(completed_, std::vector<std::string>{"gun"});
  EXPECT_EQ(Stored<WeaponInfo>(player, "gun")->CurrentUpgradeRank, 1);
  // Completion set the item back to idle, which keeps the next pass from running the hook again.
  player.UpdateUpgradables();
  EXPECT_EQ(completed_.size(), 1u) << "an idle item is not completed again";

  // This timer starts now and runs for 24 hours, so the item is upgrading but not yet due.
  player.UpdateItem("gun", ItemOperation(Op::BEGIN_UPGRADE_TIMER, now_, TimeSpan::FromHours(24), 2));
  player.UpdateUpgradables();
  EXPECT_EQ(completed_.size(), 1u) << "a running upgrade waits for its timer";
}

TEST_F(UserInfoTest, ActiveBoostsOnTheGameClock) {
  UserInfo player;
  EXPECT_TRUE(player.GetAllActiveExpirables().empty());
  EXPECT_FALSE(player.IsItemActive(PickupType::INFINITE_AMMO));
  // A boost stops counting as active shortly before it expires: 11 seconds left is active and 9 is
  // not, so the cutoff lies between them.
  player.UpdateItem("boost", ItemOperation(Op::SET_TIME_EXPIRABLE, now_ + TimeSpan::FromSeconds(11)));
  ASSERT_EQ(player.GetAllActiveExpirables().size(), 1u);
  EXPECT_TRUE(player.IsItemActive(PickupType::INFINITE_AMMO));
  now_ += TimeSpan::FromSeconds(2);
  EXPECT_TRUE(player.GetAllActiveExpirables().empty()) << "nine seconds left is not active";
}

// Rewards are drawn from pickups that can be bought repeatedly, which rules out the weapon and the
// one-time purchase. With one candidate left, both rewards are the same item.
TEST_F(UserInfoTest, ItemRewardsComeFromRepeatablePickups) {
  auto once = Pickup("vip");
  once->IsOneTimePurchase = true;
  TitleData::Set("inventory_new", *EncryptedList::Serialize({Weapon("gun"), once, Pickup("med")}));
  {
    UserInfo player;
    EXPECT_EQ(player.GetItemRewards(), (std::vector<std::string>{"med", "med"}));
  }
  TitleData::Set("inventory_new", *EncryptedList::Serialize({Weapon("gun"), once}));
  UserInfo player;
  // With no candidate the result is empty, so callers must not assume two rewards.
  EXPECT_TRUE(player.GetItemRewards().empty());
}

// Weapons are ranked by usage time and the pickup between them is ignored. The order is b with 300
// seconds, then a and c with 10 each, and a wins because it comes first in the inventory.
TEST_F(UserInfoTest, MostUsedWeaponsBecomeTheFavourites) {
  auto a = Weapon("a");
  a->UsageSpan = TimeSpan::FromSeconds(10);
  auto b = Weapon("b");
  b->UsageSpan = TimeSpan::FromSeconds(300);
  auto c = Weapon("c");
  c->UsageSpan = TimeSpan::FromSeconds(10);
  TitleData::Set("inventory_new", *EncryptedList::Serialize({a, Pickup("p"), b, c}));
  UserInfo player;
  player.CalculateMostUsedWeapons();
  EXPECT_EQ(player.Totals->GetStringStat(GameType::LOCAL, "tot_fav_weap_1"), "b");
  EXPECT_EQ(player.Totals->GetStringStat(GameType::LOCAL, "tot_fav_weap_2"), "a") << "ties keep inventory order";

  // One weapon cannot fill two favourite places, so the method logs an error instead of ranking.
  TitleData::Set("inventory_new", *EncryptedList::Serialize({a, Pickup("p")}));
  UserInfo single;
  engine::LogCapture log;
  single.CalculateMostUsedWeapons();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CalculateMostUsedWeapons: weapon are null!"));
}

}  // namespace
