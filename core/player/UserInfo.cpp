/*
 * Builds the local player's record, changes it in memory and writes it back to the save store. The
 * constructor reads the numbers first, then refreshes the saved item lists against their
 * catalogues and loads the statistics last. Sums on the numbers stop at the int limits, and
 * changed numbers stay in memory until SaveCurrency or SaveInstanceToDisk writes them. Adding
 * experience does not raise the level: CheckNextLevelUp must be called afterwards to turn it into
 * levels. Item changes run as callbacks inside EncryptedList::Change and then raise the modified
 * flag, which also draws a new inventory version.
 */
#include "core/player/UserInfo.h"

#include "core/items/CustomizationInfo.h"
#include "core/GameClock.h"
#include "core/Helpers.h"
#include "core/items/ItemManager.h"
#include "core/items/ItemTypes.h"
#include "core/items/PickupInfo.h"
#include "core/player/RecordHooks.h"
#include "core/save/SaveManager.h"
#include "core/TitleData.h"
#include "core/save/TypedJson.h"
#include "core/items/WeaponInfo.h"
#include "engine/Culture.h"
#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <random>

namespace {

using Keys = SaveManager::SaveSettings;
using Defaults = SaveManager::DefaultValues;

constexpr std::string_view kCatalogueKey = "inventory_new";
constexpr std::string_view kCustomizationKey = "customization";
constexpr std::string_view kLevelTableKey = "lvl_up_data";

// Narrows a 64-bit result to int by stopping at the int limits: 3000000000 becomes 2147483647,
// where a plain cast could give a negative number.
int Saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Widens one operand first so that the sum itself cannot overflow: 2147483647 + 1 stays at
// 2147483647.
int Add(int a, int b) { return Saturate(static_cast<std::int64_t>(a) + b); }

// Called by the constructor and by ReadLevelTable, because the static GetValueForLevel can need
// the level rows before a record is built. A concurrent second caller waits here until the first
// has finished registering.
void RegisterRecords() {
  static std::once_flag once;
  std::call_once(once, [] {
    ItemTypes::Register();
    const bool ok = TypedJson::Register<LevelUp>(
        "LevelUp",
        [](TypedJson::Writer& w, const LevelUp& row) {
          // The reader below asks for these same four keys, so a renamed key has to change in
          // both.
          w.Put("LvlBetweenLower", row.LvlBetweenLower);
          w.Put("LvlBetweenUpper", row.LvlBetweenUpper);
          w.Put("RetVal", row.RetVal);
          w.Put("RandomAdd", row.RandomAdd);
        },
        [](const TypedJson::Reader& r, LevelUp& row) {
          r.Get("LvlBetweenLower", row.LvlBetweenLower);
          r.Get("LvlBetweenUpper", row.LvlBetweenUpper);
          r.Get("RetVal", row.RetVal);
          r.Get("RandomAdd", row.RandomAdd);
        });
    if (!ok) engine::Log::Error("UserInfo: the level table record could not be registered");
  });
}

// Finds the item of that ID in a list being changed; nullptr when there is none.
BaseItem* FindById(ItemList& items, std::string_view id) {
  // Expects a list without null entries. With duplicate IDs the first match wins. The result
  // points at an item the list owns, so it is meant for use inside the Change callback that
  // supplied the list.
  const auto it = std::find_if(items.begin(), items.end(), [&](const ItemPtr& item) { return item->ID == id; });
  return it == items.end() ? nullptr : it->get();
}

void ReportKindMismatch(ItemOperationType type, const BaseItem& item) {
  engine::Log::Warning("UpdateItem: operation " + std::to_string(static_cast<int>(type)) + " does not suit item " +
                       item.ID);
}

}  // namespace

UserInfo::UserInfo() {
  // The item and level types must be known before the stored lists and the level table are parsed
  // below.
  RegisterRecords();
  const TitleData::StartingValues start = TitleData::GetStartingValues();
  // One starting value below 1 is enough to treat the title data as absent. Returning before
  // loaded_ is set is what makes SaveInstanceToDisk refuse this record.
  if (start.Cash < 1 || start.Gold < 1 || start.Health < 1) {
    engine::Log::Warning("UserInfo: the title data is not cached; the player record stays empty");
    return;
  }
  // Set before the lists load, so a record whose item catalogue cannot be read can still save its
  // numbers and inventory.
  loaded_ = true;
  Cash = SaveManager::GetInt(Keys::CASH, start.Cash);
  Geld = SaveManager::GetInt(Keys::GOLD, start.Gold);
  XP = SaveManager::GetInt(Keys::XP, Defaults::XP);
  // Kept as decimal text because the lifetime total is 64 bits wide and does not fit the int used
  // for the other numbers.
  const std::string totalXp = SaveManager::GetString(Keys::TOTAL_XP, "0");
  if (const auto parsed = engine::Culture::Current().ParseUInt64(totalXp)) {
    TotalXP = *parsed;
  } else {
    engine::Log::Warning("UserInfo: the stored lifetime experience is not a number; counting from 0");
    TotalXP = 0;
  }
  // Must be set before CalculateNextLevelUp runs below, since the threshold is a multiple of LVL.
  LVL = SaveManager::GetInt(Keys::LVL, Defaults::LVL);
  RecordHooks::SetMatchmakingLevel(LVL);

  IsPlayerStatsModified = SaveManager::GetBool(Keys::PLAYER_STATS_MODIFIED, true);
  Is_LVL_UP = SaveManager::GetBool(Keys::IS_LVL_UP, false);
  // Evaluated whether or not the key is stored, so it always draws its random number.
  const int computed = CalculateNextLevelUp();
  // The stored threshold wins. A fresh one can differ by its random part, which would move the
  // player's goal at every load.
  NextLVLUp = SaveManager::GetInt(Keys::NEXT_LVL_UP, computed);
  // Health starts from the title data on each build; the HEALTH key is not read here.
  Health = start.Health;
  LastWeapon = SaveManager::GetInt(Keys::LAST_WEAPON, Defaults::DEFAULT_WEAPON_ID);
  LastExplosive = SaveManager::GetString(Keys::LAST_EXPLOSIVE, Defaults::DEFAULT_EXPLOSIVE);

  const std::optional<ItemList> saved = ItemManager::LoadInventory(SaveManager::SaveTo::DATA);
  // Fills the inventory from the saved items alone, so it is there even if the catalogue below
  // cannot be read and the constructor returns early.
  if (saved) Inventory.Init(*saved);

  const std::optional<ItemList> catalogue = EncryptedList::Deserialize(TitleData::GetCached(kCatalogueKey));
  if (!catalogue) {
    RecordHooks::HandleBackendError();
    return;
  }
  // With both lists at hand, the inventory is set again from the saved items refreshed against the
  // catalogue.
  Inventory.Init(ItemManager::RefreshItems(saved, catalogue));

  std::optional<std::string> savedCustomization = SaveManager::GetString(Keys::CUSTOMIZATION);
  const std::optional<std::string> customizationCatalogue = TitleData::GetCached(kCustomizationKey);
  // With nothing saved yet, the catalogue text itself becomes the player's customisation list and
  // is stored at once, so the next build finds it as the saved one.
  if (!savedCustomization && customizationCatalogue && !customizationCatalogue->empty()) {
    savedCustomization = customizationCatalogue;
    SaveManager::SetString(Keys::CUSTOMIZATION, *customizationCatalogue);
  }
  Customization.Init(ItemManager::RefreshItems(EncryptedList::Deserialize(savedCustomization),
                                               EncryptedList::Deserialize(customizationCatalogue)));

  // The hook is optional; without it AchievementMan stays null, so users of the record have to
  // check it.
  if (const auto create = RecordHooks::Get().createAchievementManager) AchievementMan = create();
  LoadPlayerSats();
}

UserInfo::~UserInfo() = default;

bool UserInfo::WasInventoryModified() const {
  std::lock_guard lock(modifiedMutex_);
  return wasInventoryModified_;
}

void UserInfo::SetWasInventoryModified(bool modified) {
  std::lock_guard lock(modifiedMutex_);
  wasInventoryModified_ = modified;
  // Raising a flag that is already up still draws a new version, so two changes in a row can be
  // told apart.
  if (modified) inventoryVersion_ = NewInventoryVersion();
}

std::uint64_t UserInfo::InventoryVersion() const {
  std::lock_guard lock(modifiedMutex_);
  return inventoryVersion_;
}

std::uint64_t UserInfo::NewInventoryVersion() {
  // One counter serves all records, which is what keeps their versions distinct. Relaxed order is
  // enough because only uniqueness is needed from the counter itself; modifiedMutex_ guards the
  // stored version.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// The stored text has the form CurrentStats returns, which SaveInstanceToDisk writes back under
// the same key. Totals is replaced as a whole, so statistics changed in memory and not yet saved
// are lost by a second call.
void UserInfo::LoadPlayerSats() {
  const std::optional<std::string> stored = SaveManager::GetString(Keys::TOTAL_PLAYER_STATS);
  if (stored) {
    Totals.emplace(*stored);
    return;
  }
  // Without stored statistics, the object starts from a serialised empty map, receives its
  // defaults and is saved immediately, so later builds take the branch above.
  Totals.emplace(SaveManager::Serialize(TypedJson::StringMap<std::string>{}).value_or(""));
  Totals->SetDefaults();
  SaveManager::SetString(Keys::TOTAL_PLAYER_STATS, Totals->CurrentStats());
}

// ---- Currencies ----

void UserInfo::AddCoinToInstance(CoinType coin, int amount) {
  if (coin == CoinType::CASH) {
    Cash = Add(Cash, amount);
  } else if (coin == CoinType::GOLD) {
    Geld = Add(Geld, amount);
  }
}

void UserInfo::SubtractCoinFromInstance(CoinType coin, int amount) {
  // Subtracts in 64 bits and stops at 0: a balance of 100 less 250 gives 0, not -150. A negative
  // amount adds, up to the int maximum.
  const auto subtract = [amount](int balance) {
    const std::int64_t left = static_cast<std::int64_t>(balance) - amount;
    return left <= 0 ? 0 : Saturate(left);
  };
  if (coin == CoinType::CASH) {
    Cash = subtract(Cash);
  } else if (coin == CoinType::GOLD) {
    Geld = subtract(Geld);
  }
}

// Only asks; nothing is deducted. For a coin that is neither cash nor gold the answer is false
// with missing at 0, which tells it apart from a shortage, where missing is above 0.
bool UserInfo::CheckTransaction(CoinType coin, int amount, int& missing) const {
  if (coin == CoinType::CASH) return HasEnough(Cash, amount, missing);
  if (coin == CoinType::GOLD) return HasEnough(Geld, amount, missing);
  missing = 0;
  return false;
}

// Owning 300 with 500 required returns false and sets missing to 200; owning exactly 500 is
// enough. The output is written on both paths, so the caller need not clear it.
bool UserInfo::HasEnough(int owned, int required, int& missing) {
  if (owned >= required) {
    missing = 0;
    return true;
  }
  missing = Saturate(static_cast<std::int64_t>(required) - owned);
  return false;
}

// Writes the two balances alone; other changed fields wait for SaveInstanceToDisk.
void UserInfo::SaveCurrency() const {
  SaveManager::SetInt(Keys::CASH, Cash);
  SaveManager::SetInt(Keys::GOLD, Geld);
}

// ---- Experience and levels ----

void UserInfo::AddStatToInstance(UserStat stat, int amount) {
  switch (stat) {
    case UserStat::HP:
      Health = Add(Health, amount);
      break;
    case UserStat::XP: {
      XP = Add(XP, amount);
      const std::uint64_t total = TotalXP;
      // Negates after the conversion to unsigned, where wrapping is defined: -5 gives 5, and the
      // lowest int works too, although its negation does not fit an int.
      const std::uint64_t magnitude = amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
      // The unsigned total must not wrap below zero: a total of 100 with an amount of -250 becomes
      // 0.
      TotalXP = amount >= 0 ? total + magnitude : (total > magnitude ? total - magnitude : 0);
      break;
    }
    case UserStat::LVL:
      LVL = Add(LVL, amount);
      break;
    case UserStat::NEXT_LVL_UP:
      NextLVLUp = Add(NextLVLUp, amount);
      break;
  }
}

void UserInfo::SubtractStatToInstance(UserStat stat, int amount) {
  switch (stat) {
    case UserStat::HP:
      Health = Saturate(static_cast<std::int64_t>(Health) - amount);
      break;
    case UserStat::XP:
      // Lowers only the current experience and leaves TotalXP alone, whereas a negative amount
      // passed to AddStatToInstance lowers both.
      XP = Saturate(static_cast<std::int64_t>(XP) - amount);
      break;
    case UserStat::LVL:
      LVL = Saturate(static_cast<std::int64_t>(LVL) - amount);
      break;
    case UserStat::NEXT_LVL_UP:
      NextLVLUp = Saturate(static_cast<std::int64_t>(NextLVLUp) - amount);
      break;
  }
}

// Stores the value as given and triggers nothing: XP set past NextLVLUp raises no level until
// CheckNextLevelUp runs, and a new LVL leaves NextLVLUp as it was.
void UserInfo::SetStatToInstance(UserStat stat, int value) {
  switch (stat) {
    case UserStat::HP:
      Health = value;
      break;
    case UserStat::XP:
      XP = value;
      break;
    case UserStat::LVL:
      LVL = value;
      break;
    case UserStat::NEXT_LVL_UP:
      NextLVLUp = value;
      break;
  }
}

std::optional<std::vector<LevelUp>> UserInfo::ReadLevelTable() {
  // Needed here because the static GetValueForLevel reaches this method without a constructor
  // having run.
  RegisterRecords();
  std::optional<std::vector<LevelUp>> table =
      SaveManager::Deserialize<std::vector<LevelUp>>(TitleData::GetCached(kLevelTableKey));
  if (!table) engine::Log::Error("GetValueForLevel: fatal error: LVL_DATA is null! ");
  return table;
}

// Takes the table as an argument so that a caller can read it once and use it for several levels.
int UserInfo::ValueForLevel(int level, const std::optional<std::vector<LevelUp>>& table) {
  if (!table) return LEVEL_VALUE_WITHOUT_TABLE;
  for (const LevelUp& row : *table) {
    // Both bounds are inclusive and the first matching row wins, so in overlapping rows the order
    // of the table decides.
    if (row.LvlBetweenLower <= level && level <= row.LvlBetweenUpper) {
      // A negative RandomAdd counts as 0, which keeps the random range from running backwards; the
      // value is then RetVal itself.
      const int value = Add(row.RetVal, Helpers::RandomRange(0, std::max(0, row.RandomAdd)));
      Helpers::DebugLogWarning("GetValueForLevel: " + std::to_string(level) + " retVal:" + std::to_string(value));
      if (value < 1) {
        // A threshold of 0 or less would never let the level-up loop end.
        engine::Log::Error("GetValueForLevel: the level table gives " + std::to_string(value) + " for level " +
                           std::to_string(level) + "; using " + std::to_string(LEVEL_VALUE_WITHOUT_TABLE));
        return LEVEL_VALUE_WITHOUT_TABLE;
      }
      return value;
    }
  }
  return LEVEL_VALUE_WITHOUT_TABLE;
}

int UserInfo::GetValueForLevel(int level) { return ValueForLevel(level, ReadLevelTable()); }

int UserInfo::NextLevelUpFor(const std::optional<std::vector<LevelUp>>& table) const {
  // Multiplies in 64 bits before clamping. Without a table, level 5 gives 5 x 1293 = 6465, and
  // level 2000000 would give 2586000000 and is held at 2147483647. A level of 0 gives 1, never 0.
  const std::int64_t product = static_cast<std::int64_t>(LVL) * ValueForLevel(LVL, table);
  return static_cast<int>(std::clamp<std::int64_t>(product, 1, std::numeric_limits<int>::max()));
}

// Parses the table on each call, and two calls at the same level can differ because of the random
// part.
int UserInfo::CalculateNextLevelUp() const { return NextLevelUpFor(ReadLevelTable()); }

// Example without a table, from LVL 1, XP 5000 and NextLVLUp 1000: the first pass gives LVL 2, XP
// 4000 and a threshold of 2586, which is still below XP. The second gives LVL 3, XP 1414 and a
// threshold of 3879, so the record is saved and the loop ends.
void UserInfo::CheckNextLevelUp() {
  if (XP < NextLVLUp) return;
  // Read once: the table does not change while the loop runs.
  const std::optional<std::vector<LevelUp>> table = ReadLevelTable();
  while (true) {
    LVL = Add(LVL, 1);
    Is_LVL_UP = true;
    // Pays for the level with the old threshold, so this has to come before NextLVLUp is replaced.
    // Experience beyond the threshold carries over to the next level.
    XP = XP > NextLVLUp ? XP - NextLVLUp : 0;
    // Never below 1, so the experience shrinks on every pass and the loop ends.
    NextLVLUp = NextLevelUpFor(table);
    if (NextLVLUp >= XP) {
      // Passing false leaves the stored HEALTH value as it is.
      SaveInstanceToDisk(false);
      return;
    }
    engine::Log::Warning("Earned XP is higher than level up, despite leveling up! This means bad balance. XP: " +
                         std::to_string(XP) + " LVL: " + std::to_string(LVL) + " NextLvlUp: " +
                         std::to_string(NextLVLUp) + ". Going back to level up again");
  }
}

void UserInfo::SetIsLevelUp(bool levelUp) { Is_LVL_UP = levelUp; }

int UserInfo::GetCashReward() {
  const int cash = TitleData::GetCachedAsInt("level_up_cash");
  // A cached value of 0 or less counts as not configured and gives the default of 2000.
  return cash <= 0 ? DEFAULT_LEVEL_UP_CASH : cash;
}

int UserInfo::GetGoldReward() {
  const int gold = TitleData::GetCachedAsInt("level_up_gold");
  // The same rule as for cash, with a default of 2.
  return gold <= 0 ? DEFAULT_LEVEL_UP_GOLD : gold;
}

float UserInfo::ToFloatProportion(int current, int maximum) {
  // Converts before dividing, so 3 of 4 gives 0.75 where integer division would give 0. The
  // maximum must not be 0.
  return static_cast<float>(current) / static_cast<float>(maximum);
}

// ---- Statistics and usage ----

void UserInfo::SetPlayerStatsModified(bool modified) {
  // Writes the key at once and keeps the field equal to it, because SaveInstanceToDisk later
  // writes the field to the same key.
  SaveManager::SetBool(Keys::PLAYER_STATS_MODIFIED, modified);
  IsPlayerStatsModified = modified;
}

void UserInfo::CalculateMostUsedWeapons() {
  std::vector<std::shared_ptr<WeaponInfo>> weapons;
  for (const ItemPtr& item : Inventory.AsList().value_or(ItemList{})) {
    if (auto weapon = std::dynamic_pointer_cast<WeaponInfo>(item)) weapons.push_back(std::move(weapon));
  }
  // Compares whole seconds, so 90.7 and 90.2 count as equal, and the stable sort then keeps such
  // weapons in inventory order.
  std::stable_sort(weapons.begin(), weapons.end(), [](const auto& a, const auto& b) {
    return static_cast<std::int64_t>(a->UsageSpan.TotalSeconds()) > static_cast<std::int64_t>(b->UsageSpan.TotalSeconds());
  });
  for (const auto& weapon : weapons) {
    Helpers::DebugLogWarning("CalculateMostUsedWeapons: " + weapon->Name + " usage: " +
                             std::to_string(static_cast<std::int64_t>(weapon->UsageSpan.TotalSeconds())));
  }
  // Both favourites are set together or not at all; with fewer than two weapons the earlier ones
  // stay.
  if (weapons.size() < 2) {
    engine::Log::Error("CalculateMostUsedWeapons: weapon are null!");
    return;
  }
  if (!Totals) return;
  // Changes the statistics in memory only; they are stored by the next SaveInstanceToDisk.
  Totals->SetStringStat(GameType::LOCAL, "tot_fav_weap_1", weapons[0]->ID);
  Totals->SetStringStat(GameType::LOCAL, "tot_fav_weap_2", weapons[1]->ID);
}

void UserInfo::SetEquippedWeaponDisk(const WeaponInfo& weapon) const { SaveManager::SetString(Keys::LAST_WEAPON, weapon.ID); }

// ---- Saving ----

void UserInfo::SaveInstanceToDisk(bool saveHealth) {
  if (!loaded_) {
    // An empty record would write zeros over the player's saved profile.
    engine::Log::Error("SaveInstanceToDisk: the player record was never loaded; nothing is saved");
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  // Totals is missing when the constructor stopped at an unreadable item catalogue; the stored
  // statistics are then left untouched.
  if (Totals) SaveManager::SetString(Keys::TOTAL_PLAYER_STATS, Totals->CurrentStats());
  SaveManager::SetBool(Keys::PLAYER_STATS_MODIFIED, IsPlayerStatsModified);
  SaveManager::SetInt(Keys::CASH, Cash);
  SaveManager::SetInt(Keys::GOLD, Geld);
  SaveManager::SetInt(Keys::XP, XP);
  // Written as decimal text, the form the constructor parses back.
  SaveManager::SetString(Keys::TOTAL_XP, std::to_string(static_cast<std::uint64_t>(TotalXP)));
  SaveManager::SetInt(Keys::LVL, LVL);
  SaveManager::SetInt(Keys::NEXT_LVL_UP, NextLVLUp);
  SaveManager::SetBool(Keys::IS_LVL_UP, Is_LVL_UP);
  // Health is written only on request, so a save such as the one after a level-up does not store
  // the current value.
  if (saveHealth) SaveManager::SetInt(Keys::HEALTH, Health);
  SaveManager::SetInt(Keys::LAST_WEAPON, LastWeapon);
  ItemManager::SaveInventory(SaveManager::SaveTo::DATA, Inventory);
  // A record without a customisation list (no catalogue) leaves the saved one alone.
  if (const std::string customization = Customization.Text(); !customization.empty()) {
    SaveManager::SetString(Keys::CUSTOMIZATION, customization);
  }
  Helpers::DebugLogTime(start, "SaveInstanceToDisk");
}

void UserInfo::SaveInventory() const { ItemManager::SaveInventory(SaveManager::SaveTo::DATA, Inventory); }

// ---- Item changes ----

void UserInfo::UpdateItem(std::string_view id, const ItemOperation& op) {
  // Lookup and change happen in one callback, so no other change to the list can come between
  // them. An unknown ID returns false, and the modified flag is then not raised.
  const bool written = Inventory.Change([&](ItemList& items) {
    BaseItem* item = FindById(items, id);
    if (!item) {
      engine::Log::Warning("UpdateItem: item " + std::string(id) + " is not in the inventory");
      return false;
    }
    // Each cast gives nullptr when the item is not of that kind. That is no error yet, since LOCK,
    // for example, works on every item; the helpers below report it only when an operation needs
    // the kind.
    auto* weapon = dynamic_cast<WeaponInfo*>(item);
    auto* pickup = dynamic_cast<PickupInfo*>(item);
    auto* upgradable = dynamic_cast<IUpgradable*>(item);
    const auto needWeapon = [&] {
      if (!weapon) ReportKindMismatch(op.Type, *item);
      return weapon != nullptr;
    };
    const auto needPickup = [&] {
      if (!pickup) ReportKindMismatch(op.Type, *item);
      return pickup != nullptr;
    };
    const auto needUpgradable = [&] {
      if (!upgradable) ReportKindMismatch(op.Type, *item);
      return upgradable != nullptr;
    };
    const auto isCount = op.Type == ItemOperationType::INCREMENT_PICKUP_VALUE ||
                         op.Type == ItemOperationType::INCREMENT_PICKUP_OWNED ||
                         op.Type == ItemOperationType::DECREMENT_PICKUP_OWNED ||
                         op.Type == ItemOperationType::SET_PICKUP_OWNED;
    // An expirable pickup is governed by its expiry date, which ADD_TIME_EXPIRABLE and
    // SET_TIME_EXPIRABLE change, so the four count operations are refused before the switch.
    // SET_PICKUP_VALUE is not among them and still goes through.
    if (isCount && pickup && pickup->IsExpirable) {
      engine::Log::Error("UpdateItem: invalid parameter for expirable item!");
      return false;
    }
    // Owned amounts never go below zero, whatever the operation asks.
    const auto setOwned = [&](std::int64_t owned) { pickup->OwnedAmount = Saturate(std::max<std::int64_t>(owned, 0)); };

    switch (op.Type) {
      case ItemOperationType::LOCK:
        // The lock and recently-unlocked states belong to BaseItem, so these operations need no
        // kind check.
        item->IsLocked = true;
        break;
      case ItemOperationType::UNLOCK:
        item->IsLocked = false;
        break;
      case ItemOperationType::INCREMENT_AMMO:
        if (needWeapon()) weapon->Ammo = Add(weapon->Ammo, op.Value);
        break;
      case ItemOperationType::SET_DMG:
        if (needWeapon()) weapon->Damage = op.Value;
        break;
      case ItemOperationType::SET_RELOAD_TIME:
        // The operand is an int, so the float statistics of a weapon can be set only to whole
        // numbers here.
        if (needWeapon()) weapon->ReloadTime = static_cast<float>(op.Value);
        break;
      case ItemOperationType::SET_FIRE_RATE:
        if (needWeapon()) weapon->FireRate = static_cast<float>(op.Value);
        break;
      case ItemOperationType::SET_ACCURACY:
        if (needWeapon()) weapon->Accuracy = static_cast<float>(op.Value);
        break;
      case ItemOperationType::SET_RANGE:
        if (needWeapon()) weapon->Range = static_cast<float>(op.Value);
        break;
      case ItemOperationType::SET_RECOIL:
        if (needWeapon()) weapon->Recoil = static_cast<float>(op.Value);
        break;
      case ItemOperationType::SET_AMMO:
        if (needWeapon()) weapon->Ammo = op.Value;
        break;
      case ItemOperationType::SET_PICKUP_VALUE:
        if (needPickup()) pickup->Value = op.Value;
        break;
      case ItemOperationType::INCREMENT_PICKUP_VALUE:
        if (needPickup()) pickup->Value = Add(pickup->Value, op.Value);
        break;
      case ItemOperationType::INCREMENT_PICKUP_OWNED:
        // Must follow needPickup, because setOwned dereferences pickup. The sum is made in 64 bits
        // and narrowed afterwards.
        if (needPickup()) setOwned(static_cast<std::int64_t>(pickup->OwnedAmount) + op.Value);
        break;
      case ItemOperationType::DECREMENT_PICKUP_OWNED:
        // Owning 3 and removing 5 gives -2, which setOwned stores as 0.
        if (needPickup()) setOwned(static_cast<std::int64_t>(pickup->OwnedAmount) - op.Value);
        break;
      case ItemOperationType::SET_PICKUP_OWNED:
        if (needPickup()) setOwned(op.Value);
        break;
      case ItemOperationType::INCREMENT_UPGRADED_TIMES:
        break;
      case ItemOperationType::INCREMENT_UPGRADED_RANK_COMPLETE_UPG:
        if (needUpgradable()) {
          // The operand is the number of ranks to add, so 1 takes rank 2 to rank 3. The new rank
          // is in place before CompleteUpgrade runs.
          upgradable->SetCurrentUpgradeRank(Add(upgradable->GetCurrentUpgradeRank(), op.Value));
          upgradable->CompleteUpgrade();
        }
        break;
      case ItemOperationType::INCREMENT_MULTIPLY_UPGRADE_PRICE:
        if (needUpgradable()) {
          // The operand is a factor, not an amount to add: a price of 1500 with 2 becomes 3000.
          // The 64-bit product stops at the int limits.
          upgradable->SetUpgradePrice(Saturate(static_cast<std::int64_t>(upgradable->GetUpgradePrice()) * op.Value));
        }
        break;
      case ItemOperationType::BEGIN_UPGRADE_TIMER:
        // This kind uses three operands of the operation: start time, span and value.
        if (needUpgradable()) upgradable->BeginUpgrade(op.StartTime, op.Span, op.Value);
        break;
      case ItemOperationType::SET_RECENTLY_UNLOCKED:
        item->IsRecentlyUnlocked = op.BoolValue;
        break;
      case ItemOperationType::SET_NEXT_UPGRADE_REQ_LVL:
        if (needWeapon()) weapon->NextUpgradeRequiredLVL = op.Value;
        break;
      case ItemOperationType::ADD_TIME_EXPIRABLE:
        if (needPickup()) pickup->AddTime(op.Span);
        break;
      case ItemOperationType::SET_TIME_EXPIRABLE:
        // Here StartTime carries the new expiry date, not the start of a period.
        if (needPickup()) pickup->SetNewExpireDate(op.StartTime);
        break;
    }
    return true;
  });
  // Raised after Change has returned, so modifiedMutex_ is not taken inside the list's own lock,
  // and a screen that sees the new version also finds the changed item.
  if (written) SetWasInventoryModified(true);
}

void UserInfo::UpdateItem(EncryptedList& list, std::string_view id, const ItemOperation& op) {
  list.Change([&](ItemList& items) {
    BaseItem* item = FindById(items, id);
    if (!item) {
      engine::Log::Error("UpdateItem: item " + std::string(id) + " not found");
      return false;
    }
    if (op.Type == ItemOperationType::LOCK) item->IsLocked = true;
    if (op.Type == ItemOperationType::UNLOCK) item->IsLocked = false;
    if (op.Type == ItemOperationType::SET_RECENTLY_UNLOCKED) item->IsRecentlyUnlocked = op.BoolValue;
    return true;
  });
  // One flag serves both lists, so a customisation change raises it as well.
  SetWasInventoryModified(true);
}

void UserInfo::EquipItem(EncryptedList& list, const BaseItem& item, HUDSlot slot) {
  const bool found = list.Change([&](ItemList& items) {
    BaseItem* stored = FindById(items, item.ID);
    // Only the ID of the passed item is used; the equipped state is set on the entry found in the
    // list. Another item in the same slot is not unequipped, so a swap needs its own UnequipItem
    // call.
    if (!stored) return false;
    stored->IsEquipped = true;
    stored->EquipSlot = slot;
    return true;
  });
  if (!found) engine::Log::Error("EquipItem: item not found!");
  SetWasInventoryModified(true);
}

void UserInfo::UnequipItem(EncryptedList& list, const BaseItem& item) {
  const bool found = list.Change([&](ItemList& items) {
    BaseItem* stored = FindById(items, item.ID);
    if (!stored) return false;
    stored->IsEquipped = false;
    // Flag and slot are reset together, because GetEquippedBySlot tests both.
    stored->EquipSlot = HUDSlot::NOT_EQUIPPED;
    return true;
  });
  if (!found) engine::Log::Error("UnequipItem: item not found!");
  SetWasInventoryModified(true);
}

ItemPtr UserInfo::GetEquippedBySlot(const EncryptedList& list, HUDSlot slot) {
  return list.Find([slot](const BaseItem& item) { return item.IsEquipped && item.EquipSlot == slot; });
}

// Works on a plain list the caller already holds. Null entries are skipped, the first match wins,
// and nullptr means the slot is empty.
ItemPtr UserInfo::GetEquippedBySlot(const ItemList& list, HUDSlot slot) {
  const auto it = std::find_if(list.begin(), list.end(),
                               [slot](const ItemPtr& item) { return item && item->IsEquipped && item->EquipSlot == slot; });
  return it == list.end() ? nullptr : *it;
}

void UserInfo::SetItemSlot(std::string_view itemID, HUDSlot newSlot) {
  // One callback serves both lists. Customisation is tried only when the inventory change reports
  // false, so an ID present in both is equipped in the inventory alone.
  const auto equip = [&](ItemList& items) {
    BaseItem* stored = FindById(items, itemID);
    if (!stored) return false;
    stored->IsEquipped = true;
    stored->EquipSlot = newSlot;
    return true;
  };
  // Each item is written back into the list it belongs to.
  if (!Inventory.Change(equip) && !Customization.Change(equip)) engine::Log::Error("UnequipItem: item not found!");
  SetWasInventoryModified(true);
}

// Reads the save store directly and knows only the three paid slots. For other slots false means
// that no purchase applies to them, not that they are locked.
bool UserInfo::IsSlotUnlocked(HUDSlot slot) {
  switch (slot) {
    case HUDSlot::WEAPON_SECOND:
      return SaveManager::GetBool(Keys::IS_PAID_WEAPON_SLOT_UNLOCKED, false);
    case HUDSlot::BOOST_SECOND:
      return SaveManager::GetBool(Keys::IS_PAID_BOOST_SLOT_UNLOCKED, false);
    case HUDSlot::BOOST_THIRD:
      return SaveManager::GetBool(Keys::IS_PAID_BOOST_2_SLOT_UNLOCKED, false);
    default:
      return false;
  }
}

ItemList UserInfo::GetUpgradables() const {
  return Inventory.FindAll([](const BaseItem& item) {
    // Implementing IUpgradable is not enough; the item must also report itself as upgradable at
    // the moment.
    const auto* upgradable = dynamic_cast<const IUpgradable*>(&item);
    return upgradable && upgradable->GetIsUpgradable();
  });
}

void UserInfo::UpdateUpgradables() {
  const auto complete = RecordHooks::Get().completeUpgrade;
  for (const ItemPtr& item : GetUpgradables()) {
    // Needs no null check, because GetUpgradables returns only items for which this same cast
    // succeeded.
    const auto* upgradable = dynamic_cast<const IUpgradable*>(item.get());
    const engine::DateTime now = GameClock::Now();
    if (upgradable->IsUpgrading(now) || upgradable->HasFinishedUpgrading(now) || !RecordHooks::IsMainMenu()) continue;
    if (!complete) continue;
    complete(*this, CoinType::CASH, *item, false);
    engine::Log::Info("Completing upgrade for: " + item->ID);
  }
  SetWasInventoryModified(true);
}

bool UserInfo::IsItemActive(PickupType type) const {
  const ItemPtr found = Inventory.Find([type](const BaseItem& item) {
    const auto* pickup = dynamic_cast<const PickupInfo*>(&item);
    return pickup && pickup->IsExpirable && pickup->Type == type;
  });
  // The search has already proved the item to be a PickupInfo, so a static cast is enough. Nothing
  // found gives false without reading the clock.
  return found && static_cast<const PickupInfo&>(*found).IsActive(GameClock::Now());
}

std::vector<std::shared_ptr<PickupInfo>> UserInfo::GetAllActiveExpirables() const {
  // Read once, so that all pickups are judged at the same instant.
  const engine::DateTime now = GameClock::Now();
  std::vector<std::shared_ptr<PickupInfo>> active;
  for (const ItemPtr& item : Inventory.AsList().value_or(ItemList{})) {
    auto pickup = std::dynamic_pointer_cast<PickupInfo>(item);
    if (pickup && pickup->IsExpirable && pickup->IsActive(now)) active.push_back(std::move(pickup));
  }
  return active;
}

std::vector<std::string> UserInfo::GetItemRewards() const {
  std::vector<std::string> ids;
  for (const ItemPtr& item : Inventory.AsList().value_or(ItemList{})) {
    const auto* pickup = dynamic_cast<const PickupInfo*>(item.get());
    if (pickup && !pickup->IsOneTimePurchase) ids.push_back(pickup->ID);
  }
  // Must come before the draw is set up: with no IDs, size() - 1 would wrap to the largest size_t
  // and the draws would index outside the list.
  if (ids.empty()) return {};
  std::mt19937 random(static_cast<std::mt19937::result_type>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<std::size_t> draw(0, ids.size() - 1);
  // The two draws are independent, so both can return the same ID, and with a single candidate
  // they always do. Nothing is granted here; the caller gets only the IDs.
  const std::string first = ids[draw(random)];
  const std::string second = ids[draw(random)];
  return {first, second};
}
