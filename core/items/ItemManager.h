#pragma once

#include "core/items/BaseItem.h"
#include "core/items/EncryptedList.h"
#include "core/items/QuickBarItem.h"
#include "core/save/SaveManager.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class WeaponInfo;

// The item lists' service, without state of its own: loading and saving the inventory by
// destination, the built-in item list of the resource "inv", the merge of a saved list with the
// backend's catalogue, stat growth by upgrade rank, the recommended weapon and the saved quick
// bar. Destinations read in this class's own sense: RES is the built-in list, DATA the save
// key "inventory"; CLOUD and CUSTOM hold nothing.
class ItemManager {
 public:
  using SaveTo = SaveManager::SaveTo;

  // A recommendation: Ok with a weapon, Ok with none (nothing to recommend, or the stored ID no
  // longer names a weapon), or not Ok with the reason (a stored value that cannot be read).
  struct RecommendedWeapon {
    bool Ok = false;
    std::shared_ptr<WeaponInfo> Weapon;
    std::string Error;
  };

  // How long a recommendation stands, on the device clock.
  static constexpr double RECOMMENDATION_HOURS = 6.0;
  // The built-in item list's resource, and the assembly name its type tags carry.
  static constexpr std::string_view INVENTORY_RESOURCE = "inv";
  static constexpr std::string_view RESOURCE_ASSEMBLY = "ItemEditor";

  ItemManager() = delete;

  // RES: the built-in list (an empty list, logged, when the resource is missing). DATA: the list
  // under "inventory", none when the key is empty or holds no list. Others: an empty list.
  static std::optional<ItemList> LoadInventory(SaveTo destination);
  // DATA only: the list's text under "inventory" (queued for the push). A list that cannot be
  // serialised writes nothing.
  static void SaveInventory(SaveTo destination, const ItemList& list);
  // The same from a list's stored text, without reading and writing every record again.
  static void SaveInventory(SaveTo destination, const EncryptedList& list);

  // The catalogue merge: the saved records that the catalogue still has, refreshed from it, in
  // their saved order, then the catalogue's new records in its order. What the player owns and
  // has upgraded stays; names, prices, stats and variants follow the catalogue. A record whose
  // catalogue kind changed is taken as the catalogue now has it, still owned when it was.
  // The records of both lists go into the result themselves (the saved ones refreshed in place).
  static ItemList RefreshItems(const std::optional<ItemList>& saved, const std::optional<ItemList>& catalogue);

  // The resource "inv": deciphered under the save key, its "ItemEditor" type tags renamed to our
  // own, read as a list; none when it cannot be deciphered or read.
  static std::optional<ItemList> GetDefaultInventory();

  // A weapon stat grown by the weapon's completed ranks, truncated toward zero.
  static int GetUpgradeValue(const WeaponInfo& weapon, float value);
  static double GetUpgradeValue(double value, double multiplier, int rank);

  // The weapon recommended for the next mission: the stored one while its choice is at most six
  // hours old on the device clock (a future time counts as recent); otherwise a new draw among
  // the three cheapest locked weapons (by gold price), or among all weapons when fewer than three
  // are locked, stored with the device's local time.
  static RecommendedWeapon GetRecommendedWeapon(const ItemList& inventory);

  // Operations on the list of one destination (only DATA is written).
  static void AddItem(SaveTo destination, const ItemPtr& record);
  static void ReplaceItem(const ItemPtr& record, SaveTo destination);
  static void RemoveItem(std::string_view id, SaveTo destination);
  static ItemPtr GetItemByID(std::string_view id, SaveTo destination);
  // The weapons of the built-in list.
  static int GetWeaponsCount();
  static std::vector<std::shared_ptr<WeaponInfo>> GetAllWeapons();
  // MaxUpgradeRank of that weapon in the built-in list; 0 (logged) when it has none.
  static int GetUpgradeRankByID(std::string_view id);
  static void DeleteInventory();

  // The saved quick bar ("quick_bar"). An empty key gives the default list, stored at once.
  static std::vector<QuickBarItem> LoadQuickBarItems();
  static std::vector<QuickBarItem> GetDefaultQuickBar();
  static void SetQuickBar(const std::vector<QuickBarItem>& items);
  // Replaces the stored entry of that type (adds it when there is none) and stores the list.
  static void SetQuickBarItem(QuickBarButtonType type, const QuickBarItem& entry);
  static std::optional<QuickBarItem> GetQuickBarItem(QuickBarButtonType type);
  static std::vector<QuickBarItem> GetAllQuickBarItems();

 private:
  static std::optional<ItemList> LoadDefault(bool& resourceMissing);
  static std::shared_ptr<WeaponInfo> GenerateRecommenedWeapon(const ItemList& inventory);
};
