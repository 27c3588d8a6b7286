#pragma once

#include "core/items/BaseItem.h"
#include "core/items/CoinType.h"
#include "core/items/EncryptedList.h"
#include "core/items/HUDSlot.h"
#include "core/items/ItemOperation.h"
#include "core/player/LevelUp.h"
#include "core/items/PickupType.h"
#include "core/player/PlayerStats.h"
#include "engine/Obscured.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Achievements {
class AchievementManager;
}
class PickupInfo;
class WeaponInfo;

// The numbers a grant or a debug tool adjusts.
enum class UserStat { HP = 0, XP = 1, LVL = 2, NEXT_LVL_UP = 3 };

// The local player's record while the game runs: currencies, experience and level, health, the
// inventory and customisation lists, lifetime statistics and the last weapon and explosive. It is
// built from the save store and the cached title data, changed in memory, and written back by
// SaveInstanceToDisk; the push then sends the changed keys. A record is never reloaded in place:
// each owner builds a fresh one, so a record must be saved before the next one is built.
//
// The item lists take their own lock around every change; the numbers take none, so one record
// is changed by one thread at a time.
class UserInfo {
 public:
  static constexpr int LEVEL_VALUE_WITHOUT_TABLE = 1293;
  static constexpr int DEFAULT_LEVEL_UP_CASH = 2000;
  static constexpr int DEFAULT_LEVEL_UP_GOLD = 2;

  // Builds the record from the save store and the title data. Without cached starting values the
  // record stays empty (no lists, no statistics) and refuses to be saved; without a readable
  // item catalogue it has its numbers and inventory but no customisation, achievements or
  // statistics.
  UserInfo();
  ~UserInfo();
  UserInfo(const UserInfo&) = delete;
  UserInfo& operator=(const UserInfo&) = delete;

  EncryptedList Inventory;
  EncryptedList Customization;
  std::shared_ptr<Achievements::AchievementManager> AchievementMan;
  engine::ObscuredInt Cash;
  engine::ObscuredInt Geld;
  engine::ObscuredBool Is_LVL_UP;
  engine::ObscuredInt LVL;
  engine::ObscuredNumber<std::uint64_t> TotalXP;
  engine::ObscuredInt XP;
  engine::ObscuredInt NextLVLUp;
  engine::ObscuredInt Health;
  std::optional<PlayerStats> Totals;
  int LastWeapon = 0;
  std::string LastExplosive;
  bool IsPlayerStatsModified = false;

  // Raised by every item change and lowered by a store screen when it copies the inventory.
  // Read and written from several threads.
  bool WasInventoryModified() const;
  void SetWasInventoryModified(bool modified);
  // Changes with every raise of that flag and is never shared by two records, so a screen
  // that copied the inventory at one version knows whether its copy still holds, whichever
  // screen lowered the flag since.
  std::uint64_t InventoryVersion() const;

  // Whether the record was built from cached title data (an empty record is never saved).
  bool IsLoaded() const { return loaded_; }

  void LoadPlayerSats();

  // ---- Currencies ----
  void AddCoinToInstance(CoinType coin, int amount);
  // The balance becomes balance - amount, or 0 when that is 0 or less.
  void SubtractCoinFromInstance(CoinType coin, int amount);
  bool CheckTransaction(CoinType coin, int amount, int& missing) const;
  static bool HasEnough(int owned, int required, int& missing);
  void SaveCurrency() const;

  // ---- Experience and levels ----
  void AddStatToInstance(UserStat stat, int amount);
  void SubtractStatToInstance(UserStat stat, int amount);
  void SetStatToInstance(UserStat stat, int value);
  // LVL x GetValueForLevel(LVL), held at 1..int max.
  int CalculateNextLevelUp() const;
  // The level table's value for a level; 1293 without a table or a matching row. A row whose
  // value is below 1 is an error in the table and also gives 1293.
  static int GetValueForLevel(int level);
  // Levels up while the experience reaches the threshold, then saves once.
  void CheckNextLevelUp();
  void SetIsLevelUp(bool levelUp);
  static int GetCashReward();
  static int GetGoldReward();
  int GetPlayerScore() const { return XP; }
  static float ToFloatProportion(int current, int maximum);

  // ---- Statistics and usage ----
  void SetPlayerStatsModified(bool modified);
  void CalculateMostUsedWeapons();
  void SetLastWeapon(int index) { LastWeapon = index; }
  void SetEquippedWeaponDisk(const WeaponInfo& weapon) const;

  // ---- Saving ----
  void SaveInstanceToDisk(bool saveHealth);
  void SaveInventory() const;

  // ---- Item changes ----
  // Applies one operation to the inventory item with that ID, as one step on the stored list.
  void UpdateItem(std::string_view id, const ItemOperation& operation);
  // LOCK, UNLOCK and SET_RECENTLY_UNLOCKED on an item of the given list (the customisation list's
  // only way); other kinds change nothing.
  void UpdateItem(EncryptedList& list, std::string_view id, const ItemOperation& operation);
  void EquipItem(EncryptedList& list, const BaseItem& item, HUDSlot slot);
  void UnequipItem(EncryptedList& list, const BaseItem& item);
  static ItemPtr GetEquippedBySlot(const EncryptedList& list, HUDSlot slot);
  static ItemPtr GetEquippedBySlot(const ItemList& list, HUDSlot slot);
  // Equips the item of that ID (inventory first, then customisation) in the slot, in its own list.
  void SetItemSlot(std::string_view itemID, HUDSlot newSlot);
  static bool IsSlotUnlocked(HUDSlot slot);
  ItemList GetUpgradables() const;
  // In the main menu, completes every upgrade whose timer has run out (through the store).
  void UpdateUpgradables();
  bool IsItemActive(PickupType type) const;
  std::vector<std::shared_ptr<PickupInfo>> GetAllActiveExpirables() const;
  // Two IDs drawn from the pickups that are not one-time purchases; empty when there are none.
  std::vector<std::string> GetItemRewards() const;

 private:
  static std::optional<std::vector<LevelUp>> ReadLevelTable();
  static int ValueForLevel(int level, const std::optional<std::vector<LevelUp>>& table);
  int NextLevelUpFor(const std::optional<std::vector<LevelUp>>& table) const;

  static std::uint64_t NewInventoryVersion();

  mutable std::mutex modifiedMutex_;
  engine::ObscuredBool wasInventoryModified_;
  std::uint64_t inventoryVersion_ = NewInventoryVersion();
  bool loaded_ = false;
};
