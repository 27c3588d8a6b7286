/*
 * Turns stored text into item records and back; what lasts between calls is in SaveManager's keys.
 * Inventory edits read the whole list, change one entry and write the whole list back, with a
 * mutex around the sequence so that two edits cannot overwrite each other's result. Quick bar
 * edits follow the same pattern under a mutex of their own. The merge and the recommendation work
 * on lists passed in by the caller: the merge leaves saving to the caller, while a newly drawn
 * recommendation is stored at once.
 */
#include "core/items/ItemManager.h"

#include "core/items/CustomizationInfo.h"
#include "core/save/DESEncryption.h"
#include "core/Extension.h"
#include "core/Helpers.h"
#include "core/items/ItemTypes.h"
#include "core/items/PickupInfo.h"
#include "core/save/TypedJson.h"
#include "core/items/UpgradableHelper.h"
#include "core/items/WeaponInfo.h"
#include "engine/Culture.h"
#include "engine/DateTime.h"
#include "engine/Log.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <unordered_set>
#include <utility>

namespace {

using Keys = SaveManager::SaveSettings;

// One lock for each stored list that is read, changed and written back by key.
std::mutex& InventoryKeyMutex() {
  // A function-local static is built on first use, and thread-safely, so even a call made during
  // static initialisation finds a ready mutex.
  static std::mutex mutex;
  return mutex;
}

// Separate from the inventory's lock, so the two lists do not wait for each other. No function
// here takes both, so there is no lock order to keep.
std::mutex& QuickBarMutex() {
  static std::mutex mutex;
  return mutex;
}

// Copies the fields that the catalogue decides and leaves the others alone, so player state such
// as IsLocked survives. A new field that the catalogue should control has to be added here, or
// saved records keep its old value.
void RefreshPickup(PickupInfo& saved, const PickupInfo& catalogue) {
  saved.Name = catalogue.Name;
  saved.Description = catalogue.Description;
  saved.VirtualItems = catalogue.VirtualItems;
  saved.Icon = catalogue.Icon;
  saved.SpriteSizeX = catalogue.SpriteSizeX;
  saved.SpriteSizeY = catalogue.SpriteSizeY;
  saved.PriceCash = catalogue.PriceCash;
  saved.PriceGold = catalogue.PriceGold;
  saved.Value = catalogue.Value;
  saved.Type = catalogue.Type;
  // A rank above the catalogue's maximum is pulled down to it: saved rank 5 against a maximum of 3
  // becomes 3, while rank 2 stays 2.
  if (catalogue.MaxUpgradeRank < saved.CurrentUpgradeRank) saved.CurrentUpgradeRank = catalogue.MaxUpgradeRank;
  Helpers::DebugLogWarning("Upgrading pickupInfo: " + saved.Name + " new Price Cash: " + std::to_string(saved.PriceCash) +
                           " new price gold " + std::to_string(saved.PriceGold));
}

// IsLocked is not copied, so an item already bought stays bought whatever the catalogue says.
void RefreshCustomization(CustomizationInfo& saved, const CustomizationInfo& catalogue) {
  saved.Name = catalogue.Name;
  saved.Description = catalogue.Description;
  saved.Icon = catalogue.Icon;
  saved.SpriteSizeX = catalogue.SpriteSizeX;
  saved.SpriteSizeY = catalogue.SpriteSizeY;
  saved.UnlockPriceCash = catalogue.UnlockPriceCash;
  saved.UnlockPriceGold = catalogue.UnlockPriceGold;
  saved.Value = catalogue.Value;
}

// The lock moves one way only: locked here and unlocked in the catalogue gives unlocked, while
// unlocked here and locked there stays unlocked. UsageSpan is not copied, so recorded usage
// survives the merge.
void RefreshWeapon(WeaponInfo& saved, const WeaponInfo& catalogue) {
  // An unlock is never taken back.
  if (!catalogue.IsLocked && saved.IsLocked) saved.IsLocked = false;
  if (catalogue.MaxUpgradeRank < saved.CurrentUpgradeRank) saved.CurrentUpgradeRank = catalogue.MaxUpgradeRank;
  // Read before Damage is overwritten below, so that the log can show both values.
  const int oldDamage = saved.Damage;
  saved.MaxUpgradeRank = catalogue.MaxUpgradeRank;
  saved.UpgradeMultiplier = catalogue.UpgradeMultiplier;
  saved.UpgradePrice = catalogue.UpgradePrice;
  saved.Name = catalogue.Name;
  saved.Description = catalogue.Description;
  saved.Damage = catalogue.Damage;
  saved.Icon = catalogue.Icon;
  saved.SpriteSizeX = catalogue.SpriteSizeX;
  saved.SpriteSizeY = catalogue.SpriteSizeY;
  saved.AmmoBuyAmount = catalogue.AmmoBuyAmount;
  saved.AmmoBuyPrice = catalogue.AmmoBuyPrice;
  saved.UnlockPriceCash = catalogue.UnlockPriceCash;
  saved.UnlockPriceGold = catalogue.UnlockPriceGold;
  saved.UnlockLVLRequired = catalogue.UnlockLVLRequired;
  saved.ReloadTime = catalogue.ReloadTime;
  saved.FireRate = catalogue.FireRate;
  saved.Accuracy = catalogue.Accuracy;
  saved.Recoil = catalogue.Recoil;
  saved.IsPistol = catalogue.IsPistol;
  saved.IsMelee = catalogue.IsMelee;
  saved.IsSniper = catalogue.IsSniper;
  Helpers::DebugLogWarning("Upgrading WeaponInfo: " + saved.Name + " old dmg: " + std::to_string(oldDamage) +
                           " new dmg: " + std::to_string(catalogue.Damage));
}

// A record whose catalogue entry is now of another kind: the catalogue's record takes its place,
// and what the player owned stays owned.
ItemPtr TakeChangedKind(const BaseItem& saved, const ItemPtr& catalogue) {
  engine::Log::Warning("RefreshItems: item " + saved.ID + " is of another kind in the catalogue now; taking the catalogue's record");
  // The flags are set on the catalogue's own record, so the caller's catalogue list shows them
  // too. Nothing else of the saved record carries over.
  if (!saved.IsLocked) catalogue->IsLocked = false;
  if (saved.IsRecentlyUnlocked) catalogue->IsRecentlyUnlocked = true;
  return catalogue;
}

// Both records have to pass, because the merge then downcasts both with static_cast. A pair that
// passes for none of the three kinds goes to TakeChangedKind.
template <class T>
bool SameKind(const BaseItem& a, const BaseItem& b) {
  return dynamic_cast<const T*>(&a) != nullptr && dynamic_cast<const T*>(&b) != nullptr;
}

// Takes no lock itself: a caller that writes the list back must hold InventoryKeyMutex from this
// read to the save.
std::optional<ItemList> ReadInventoryKey() {
  return EncryptedList::Deserialize(SaveManager::GetString(Keys::INVENTORY));
}

}  // namespace

std::optional<ItemList> ItemManager::LoadInventory(SaveTo destination) {
  switch (destination) {
    case SaveTo::RES: {
      bool missing = false;
      std::optional<ItemList> list = LoadDefault(missing);
      // Only an absent resource becomes an empty list; one that is there but holds no readable
      // list gives none.
      if (missing) {
        engine::Log::Warning("Loadinventory error: the resource \"" + std::string(INVENTORY_RESOURCE) + "\" is missing");
        return ItemList{};
      }
      return list;
    }
    case SaveTo::DATA: {
      const auto start = std::chrono::steady_clock::now();
      std::optional<ItemList> list = ReadInventoryKey();
      Helpers::DebugLogTime(start, "LoadInventory");
      return list;
    }
    case SaveTo::CLOUD:
    case SaveTo::CUSTOM:
      break;
  }
  return ItemList{};
}

// Takes no lock, because AddItem, ReplaceItem and RemoveItem call it with InventoryKeyMutex held,
// and a std::mutex must not be locked twice by one thread.
void ItemManager::SaveInventory(SaveTo destination, const ItemList& list) {
  if (destination != SaveTo::DATA) return;
  const std::optional<std::string> text = EncryptedList::Serialize(list);
  if (text) SaveManager::SetString(Keys::INVENTORY, *text);
}

void ItemManager::SaveInventory(SaveTo destination, const EncryptedList& list) {
  if (destination != SaveTo::DATA) return;
  // One copy of the text serves both the test and the save, so a change made by another thread in
  // between cannot slip past the test.
  const std::string text = list.Text();
  // The text is empty until the list's first Init; saving it would replace a stored inventory with
  // nothing.
  if (text.empty()) {
    Helpers::DebugLogError("SaveInventory error: the list holds nothing to save");
    return;
  }
  SaveManager::SetString(Keys::INVENTORY, text);
}

// Saved [A, B, C] against catalogue [C, A, D] gives [A, C, D]: B is dropped, A and C are refreshed
// in their saved order and D is appended. A list that is none counts as empty, so without a
// catalogue the result is empty too; check that the catalogue was read before storing the result.
ItemList ItemManager::RefreshItems(const std::optional<ItemList>& saved, const std::optional<ItemList>& catalogue) {
  const auto start = std::chrono::steady_clock::now();
  ItemList result;
  const ItemList noItems;
  const ItemList& savedItems = saved ? *saved : noItems;
  const ItemList& catalogueItems = catalogue ? *catalogue : noItems;

  std::unordered_set<std::string> savedIds;
  for (const ItemPtr& item : savedItems) {
    if (!item) continue;
    savedIds.insert(item->ID);
    // When the catalogue holds an ID twice, the first entry is the one that counts.
    const auto match = std::find_if(catalogueItems.begin(), catalogueItems.end(),
                                    [&](const ItemPtr& c) { return c && c->ID == item->ID; });
    if (match == catalogueItems.end()) continue;  // gone from the catalogue: dropped
    const ItemPtr& fresh = *match;
    if (SameKind<PickupInfo>(*item, *fresh)) {
      RefreshPickup(static_cast<PickupInfo&>(*item), static_cast<const PickupInfo&>(*fresh));
      result.push_back(item);
    } else if (SameKind<CustomizationInfo>(*item, *fresh)) {
      RefreshCustomization(static_cast<CustomizationInfo&>(*item), static_cast<const CustomizationInfo&>(*fresh));
      result.push_back(item);
    } else if (SameKind<WeaponInfo>(*item, *fresh)) {
      RefreshWeapon(static_cast<WeaponInfo&>(*item), static_cast<const WeaponInfo&>(*fresh));
      result.push_back(item);
    } else if (std::none_of(result.begin(), result.end(), [&](const ItemPtr& r) { return r == fresh; })) {
      // The none_of test above compares pointers. Two saved records with the same ID match the
      // same catalogue record, which must go in only once; its ownership flags then come from the
      // first of the two.
      result.push_back(TakeChangedKind(*item, fresh));
    }
  }

  std::unordered_set<std::string> resultIds;
  for (const ItemPtr& item : result) resultIds.insert(item->ID);
  // Each ID is noted as its record is appended, so a catalogue that lists a new D twice adds only
  // the first.
  for (const ItemPtr& item : catalogueItems) {
    if (!item || savedIds.contains(item->ID) || resultIds.contains(item->ID)) continue;
    engine::Log::Warning("Old items don't contain item with id: " + item->ID + ". Adding to updated items");
    resultIds.insert(item->ID);
    result.push_back(item);
  }
  Helpers::DebugLogTime(start, "RefreshItems");
  return result;
}

// The flag is needed because a missing resource and an unreadable list both return none, and
// LoadInventory answers them differently. Nothing is cached: each call deciphers and parses again,
// so the caller gets records of its own and may change them.
std::optional<ItemList> ItemManager::LoadDefault(bool& resourceMissing) {
  const auto start = std::chrono::steady_clock::now();
  resourceMissing = false;
  const std::optional<std::string> resource = SaveManager::LoadData(INVENTORY_RESOURCE, SaveTo::RES);
  if (!resource) {
    resourceMissing = true;
    return std::nullopt;
  }
  DESEncryption des;
  std::string plain;
  des.TryDecrypt(*resource, SaveManager::SaveKey(), plain);
  const std::string assembly(TypedJson::ASSEMBLY_NAME);
  // The search resumes behind the inserted name, so the loop would end even if that name contained
  // the one being replaced. The renaming has to come before the parse, which reads the type tags.
  for (std::size_t at = plain.find(RESOURCE_ASSEMBLY); at != std::string::npos;
       at = plain.find(RESOURCE_ASSEMBLY, at + assembly.size())) {
    plain.replace(at, RESOURCE_ASSEMBLY.size(), assembly);
  }
  std::optional<ItemList> list = EncryptedList::Deserialize(plain);
  Helpers::DebugLogTime(start, "GetDefaultInventory");
  return list;
}

std::optional<ItemList> ItemManager::GetDefaultInventory() {
  bool missing = false;
  return LoadDefault(missing);
}

// Three arguments select the double overload, so the growth is computed in double and cut to an
// int only once, at the end: a grown value of 12.9 gives 12.
int ItemManager::GetUpgradeValue(const WeaponInfo& weapon, float value) {
  return UpgradableHelper::TruncateToInt(GetUpgradeValue(value, weapon.UpgradeMultiplier, weapon.CurrentUpgradeRank));
}

double ItemManager::GetUpgradeValue(double value, double multiplier, int rank) {
  return UpgradableHelper::Grow(value, multiplier, rank);
}

// The stored text is the weapon's ID, a ";" and the time of the choice. From it comes one of three
// results: an error that leaves the stored text as it is, the stored weapon looked up in the given
// inventory, or a new draw.
ItemManager::RecommendedWeapon ItemManager::GetRecommendedWeapon(const ItemList& inventory) {
  const auto start = std::chrono::steady_clock::now();
  RecommendedWeapon answer;
  const std::optional<std::string> stored = SaveManager::GetString(Keys::REC_WEAPON);
  bool recent = false;
  std::string storedId;
  if (stored) {
    // The split is at the first ";", so a weapon ID must not contain one, or the rest of it would
    // be read as part of the time.
    const std::size_t separator = stored->find(';');
    if (separator == std::string::npos) {
      answer.Error = "the stored recommended weapon has no \";\"";
    } else {
      storedId = stored->substr(0, separator);
      const std::string_view when = std::string_view(*stored).substr(separator + 1);
      const std::optional<engine::DateTime> chosen = engine::DateTime::Parse(when, engine::Culture::Device());
      if (!chosen) {
        answer.Error = "the stored recommended weapon's time cannot be read";
      } else {
        // A choice exactly 6 hours old still stands and one of 6.1 hours is drawn again. A time in
        // the future gives a negative difference, which passes as well.
        recent = (engine::DateTime::Now() - *chosen).TotalHours() <= RECOMMENDATION_HOURS;
      }
    }
  }
  if (!answer.Error.empty()) {
    engine::Log::Warning("GetRecommendedWeapon: " + answer.Error);
  } else if (recent) {
    // Ok holds even if the loop finds no such weapon: no replacement is drawn until the stored
    // choice has run out.
    answer.Ok = true;
    for (const ItemPtr& item : inventory) {
      if (item && item->ID == storedId) {
        if (auto weapon = std::dynamic_pointer_cast<WeaponInfo>(item)) {
          answer.Weapon = std::move(weapon);
          break;
        }
      }
    }
  } else {
    answer.Ok = true;
    answer.Weapon = GenerateRecommenedWeapon(inventory);
    // With no weapon to recommend nothing is stored, so the next call draws again instead of
    // waiting for hours to pass.
    if (answer.Weapon) {
      SaveManager::SetString(Keys::REC_WEAPON,
                             answer.Weapon->ID + ";" + engine::DateTime::Now().ToString("o", engine::Culture::Invariant()));
    }
  }
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  engine::Log::Info("Generating random recommended weapon took : " + std::to_string(ms) + " ms");
  return answer;
}

std::shared_ptr<WeaponInfo> ItemManager::GenerateRecommenedWeapon(const ItemList& inventory) {
  std::vector<std::shared_ptr<WeaponInfo>> weapons;
  for (const ItemPtr& item : inventory) {
    // The cast gives null for other kinds of item and for null entries, so both are left out here.
    if (auto weapon = std::dynamic_pointer_cast<WeaponInfo>(item)) weapons.push_back(std::move(weapon));
  }
  std::vector<std::shared_ptr<WeaponInfo>> locked;
  std::copy_if(weapons.begin(), weapons.end(), std::back_inserter(locked), [](const auto& w) { return w->IsLocked; });
  // A stable sort keeps inventory order among equal prices, which settles who makes the cut:
  // prices 50, 20, 20, 20, 10 leave the 10 and the first two 20s.
  std::stable_sort(locked.begin(), locked.end(),
                   [](const auto& a, const auto& b) { return a->UnlockPriceGold < b->UnlockPriceGold; });
  if (locked.size() >= 3) {
    // Cutting to three before the shuffle is what limits the draw to the cheapest; shuffled first,
    // any locked weapon could come out.
    locked.resize(3);
    Extension::Shuffle(locked);
    return locked.front();
  }
  // Too few locked weapons to choose from: any of the inventory's weapons will do.
  if (weapons.empty()) return nullptr;
  // The list is not empty here, so size() - 1 is at least 0.
  return weapons[static_cast<std::size_t>(Helpers::RandomRange(0, static_cast<int>(weapons.size()) - 1))];
}

void ItemManager::AddItem(SaveTo destination, const ItemPtr& record) {
  if (destination != SaveTo::DATA || !record) return;
  std::lock_guard lock(InventoryKeyMutex());
  ItemList items = ReadInventoryKey().value_or(ItemList{});
  // A record with a known ID is replaced where it stands, so the order is kept: adding a new B to
  // [A, B, C] leaves it second.
  const auto it = std::find_if(items.begin(), items.end(), [&](const ItemPtr& i) { return i->ID == record->ID; });
  if (it != items.end()) {
    engine::Log::Info("Item with this ID already exists! Replacing item!");
    *it = record;
  } else {
    items.push_back(record);
  }
  SaveInventory(destination, items);
}

void ItemManager::ReplaceItem(const ItemPtr& record, SaveTo destination) {
  if (destination != SaveTo::DATA || !record) return;
  std::lock_guard lock(InventoryKeyMutex());
  ItemList items = ReadInventoryKey().value_or(ItemList{});
  const auto it = std::find_if(items.begin(), items.end(), [&](const ItemPtr& i) { return i->ID == record->ID; });
  if (it == items.end()) {
    engine::Log::Error("Nothing to replace");
    return;
  }
  // Unlike in AddItem, the new record goes to the end: replacing B in [A, B, C] gives [A, C, B].
  // Code that relies on positions must look them up again.
  items.erase(it);
  items.push_back(record);
  SaveInventory(destination, items);
  engine::Log::Info("Item with ID " + record->ID + " replaced.");
}

void ItemManager::RemoveItem(std::string_view id, SaveTo destination) {
  if (destination != SaveTo::DATA) return;
  std::lock_guard lock(InventoryKeyMutex());
  ItemList items = ReadInventoryKey().value_or(ItemList{});
  const auto it = std::find_if(items.begin(), items.end(), [&](const ItemPtr& i) { return i->ID == id; });
  // An unknown ID returns before the save, so the key is not written.
  if (it == items.end()) {
    engine::Log::Error("Nothing to remove");
    return;
  }
  items.erase(it);
  SaveInventory(destination, items);
}

// The list is loaded anew for each call, so changing the returned record does not change the
// stored one; pass it to ReplaceItem or AddItem for that. CLOUD and CUSTOM load as empty lists and
// so give null.
ItemPtr ItemManager::GetItemByID(std::string_view id, SaveTo destination) {
  const std::optional<ItemList> items = LoadInventory(destination);
  if (!items) return nullptr;
  const auto it = std::find_if(items->begin(), items->end(), [&](const ItemPtr& i) { return i->ID == id; });
  return it == items->end() ? nullptr : *it;
}

// Counting deciphers and parses the whole built-in list, so keep the result rather than calling
// this in a loop.
int ItemManager::GetWeaponsCount() { return static_cast<int>(GetAllWeapons().size()); }

std::vector<std::shared_ptr<WeaponInfo>> ItemManager::GetAllWeapons() {
  std::vector<std::shared_ptr<WeaponInfo>> weapons;
  for (const ItemPtr& item : GetDefaultInventory().value_or(ItemList{})) {
    if (auto weapon = std::dynamic_pointer_cast<WeaponInfo>(item)) weapons.push_back(std::move(weapon));
  }
  return weapons;
}

int ItemManager::GetUpgradeRankByID(std::string_view id) {
  for (const auto& weapon : GetAllWeapons()) {
    if (weapon->ID == id) return weapon->MaxUpgradeRank;
  }
  engine::Log::Error("GetUpgradeRankByID: weapon id not found!");
  // A weapon whose maximum is 0 gives the same answer; only the log line tells the two apart.
  return 0;
}

void ItemManager::DeleteInventory() {
  engine::Log::Warning("Inventory deleted");
  // The quick bar and the stored recommendation have keys of their own and stay.
  SaveManager::DeleteKey(Keys::INVENTORY);
}

std::vector<QuickBarItem> ItemManager::GetDefaultQuickBar() { return {}; }

std::vector<QuickBarItem> ItemManager::LoadQuickBarItems() {
  ItemTypes::Register();
  // Held from the read to the write of the default list, so a bar that SetQuickBar stores in
  // between cannot be overwritten by the default.
  std::lock_guard lock(QuickBarMutex());
  const std::optional<std::string> stored = SaveManager::GetString(Keys::QUICK_BAR);
  if (!stored) {
    std::vector<QuickBarItem> defaults = GetDefaultQuickBar();
    if (const auto text = SaveManager::Serialize(defaults)) SaveManager::SetString(Keys::QUICK_BAR, *text);
    return defaults;
  }
  // A stored value that cannot be read is left for what wrote it; the bar is empty meanwhile.
  return SaveManager::Deserialize<std::vector<QuickBarItem>>(*stored).value_or(GetDefaultQuickBar());
}

// The list is stored as given. If two entries share a type, GetQuickBarItem answers with the first
// and SetQuickBarItem replaces the first.
void ItemManager::SetQuickBar(const std::vector<QuickBarItem>& items) {
  ItemTypes::Register();
  std::lock_guard lock(QuickBarMutex());
  if (const auto text = SaveManager::Serialize(items)) SaveManager::SetString(Keys::QUICK_BAR, *text);
}

void ItemManager::SetQuickBarItem(QuickBarButtonType type, const QuickBarItem& entry) {
  ItemTypes::Register();
  std::lock_guard lock(QuickBarMutex());
  std::vector<QuickBarItem> items = GetDefaultQuickBar();
  if (const auto stored = SaveManager::GetString(Keys::QUICK_BAR)) {
    auto read = SaveManager::Deserialize<std::vector<QuickBarItem>>(*stored);
    if (!read) return;  // never overwrite a stored bar that cannot be read
    items = std::move(*read);
  }
  // type only picks the entry to replace, and the new entry is stored with its own Type. The two
  // should be equal, or a later lookup by type will not find it.
  const auto it = std::find_if(items.begin(), items.end(), [&](const QuickBarItem& i) { return i.Type == type; });
  if (it != items.end()) {
    *it = entry;
  } else {
    items.push_back(entry);
  }
  if (const auto text = SaveManager::Serialize(items)) SaveManager::SetString(Keys::QUICK_BAR, *text);
}

std::optional<QuickBarItem> ItemManager::GetQuickBarItem(QuickBarButtonType type) {
  for (const QuickBarItem& item : GetAllQuickBarItems()) {
    if (item.Type == type) return item;
  }
  return std::nullopt;
}

// Unlike LoadQuickBarItems it does not store the default when the key is empty. With one read and
// no write there is no sequence to protect, so it does not take QuickBarMutex.
std::vector<QuickBarItem> ItemManager::GetAllQuickBarItems() {
  ItemTypes::Register();
  const std::optional<std::string> stored = SaveManager::GetString(Keys::QUICK_BAR);
  if (!stored) return GetDefaultQuickBar();
  return SaveManager::Deserialize<std::vector<QuickBarItem>>(*stored).value_or(GetDefaultQuickBar());
}
