/*
 * Registers a writer and a reader with the typed-JSON serialiser for each item record, so that
 * lists of them can be saved and loaded. ItemTypes::Register runs RegisterAll once per process and
 * logs one error if a registration fails. The weapon, pickup and customization records first pass
 * through the shared base pair PutBase and GetBase, then through a Visit function that walks their
 * own fields for both directions. The small records VirtualItem and QuickBarItem spell out both
 * directions by hand.
 */
#include "core/items/ItemTypes.h"

#include "core/items/CustomizationInfo.h"
#include "core/save/DateTimeJson.h"
#include "core/items/PickupInfo.h"
#include "core/items/QuickBarItem.h"
#include "core/save/TypedJson.h"
#include "core/items/WeaponInfo.h"
#include "engine/Log.h"

#include <mutex>
#include <string_view>

namespace {

// Writes the fields that the weapon, pickup and customization records share. It serves as the
// writer of plain BaseItem and is called first by their writers, so a key added here appears in
// all four kinds of record.
void PutBase(TypedJson::Writer& w, const BaseItem& item) {
  w.Put("ID", item.ID);
  w.Put("Icon", item.Icon);
  w.Put("Name", item.Name);
  w.Put("Description", item.Description);
  w.Put("IsLocked", item.IsLocked);
  w.Put("IsEquipped", item.IsEquipped);
  w.Put("IsRecentlyUnlocked", item.IsRecentlyUnlocked);
  w.Put("EquipSlot", item.EquipSlot);
  w.Put("SpriteSizeX", item.SpriteSizeX);
  w.Put("SpriteSizeY", item.SpriteSizeY);
}

// Must read the same keys that PutBase writes. This pair is kept in step by hand, so a field added
// to one needs adding to the other under the identical string.
void GetBase(const TypedJson::Reader& r, BaseItem& item) {
  r.Get("ID", item.ID);
  r.Get("Icon", item.Icon);
  r.Get("Name", item.Name);
  r.Get("Description", item.Description);
  r.Get("IsLocked", item.IsLocked);
  r.Get("IsEquipped", item.IsEquipped);
  r.Get("IsRecentlyUnlocked", item.IsRecentlyUnlocked);
  r.Get("EquipSlot", item.EquipSlot);
  r.Get("SpriteSizeX", item.SpriteSizeX);
  r.Get("SpriteSizeY", item.SpriteSizeY);
}

// The members of a record, written and read from one list so that the two cannot drift apart.
template <class Visitor>
void VisitWeapon(Visitor&& v, auto& w) {
  // The visitor receives the key and a reference to the field. Because w is deduced, a const
  // record yields const fields for the writer and a mutable one yields fields the reader can
  // assign. The string, not the member name, is the saved key: changing it stops the reader from
  // finding values stored under the old one.
  v("IsMelee", w.IsMelee);
  v("IsPistol", w.IsPistol);
  v("IsSniper", w.IsSniper);
  v("IsUpgradable", w.IsUpgradable);
  v("CurrentUpgradeRank", w.CurrentUpgradeRank);
  v("MaxUpgradeRank", w.MaxUpgradeRank);
  // The upgrade fields are declared in UpgradableRecord, but the record is registered with
  // BaseItem alone as its base, so they have to be listed here, and again in VisitPickup.
  v("UpgradePrice", w.UpgradePrice);
  v("UpgradeMultiplier", w.UpgradeMultiplier);
  v("NextUpgradeRequiredLVL", w.NextUpgradeRequiredLVL);
  v("RequiredLevelAdd", w.RequiredLevelAdd);
  v("UpgradingRank", w.UpgradingRank);
  v("UnlockPriceCash", w.UnlockPriceCash);
  v("UnlockPriceGold", w.UnlockPriceGold);
  v("UnlockLVLRequired", w.UnlockLVLRequired);
  v("Damage", w.Damage);
  v("Ammo", w.Ammo);
  v("AmmoBuyAmount", w.AmmoBuyAmount);
  v("AmmoBuyPrice", w.AmmoBuyPrice);
  v("Health", w.Health);
  v("CurrentSkinID", w.CurrentSkinID);
  v("ReloadTime", w.ReloadTime);
  v("FireRate", w.FireRate);
  v("Accuracy", w.Accuracy);
  v("Recoil", w.Recoil);
  v("Range", w.Range);
  v("UpgradeEnd", w.UpgradeEnd);
  v("UsageSpan", w.UsageSpan);
}

// Works as VisitWeapon does, with one list for both directions. A new member of PickupInfo is
// neither saved nor loaded until it gets a line here.
template <class Visitor>
void VisitPickup(Visitor&& v, auto& p) {
  v("Type", p.Type);
  v("IsUpgradable", p.IsUpgradable);
  v("CurrentUpgradeRank", p.CurrentUpgradeRank);
  v("MaxUpgradeRank", p.MaxUpgradeRank);
  v("UpgradePrice", p.UpgradePrice);
  v("UpgradeMultiplier", p.UpgradeMultiplier);
  v("NextUpgradeRequiredLVL", p.NextUpgradeRequiredLVL);
  v("RequiredLevelAdd", p.RequiredLevelAdd);
  v("UpgradingRank", p.UpgradingRank);
  v("Value", p.Value);
  v("PriceCash", p.PriceCash);
  v("PriceGold", p.PriceGold);
  v("OwnedAmount", p.OwnedAmount);
  v("IsBoost", p.IsBoost);
  v("IsMultipartStoreItem", p.IsMultipartStoreItem);
  v("IsOneTimePurchase", p.IsOneTimePurchase);
  v("IsExpirable", p.IsExpirable);
  v("ExpireDate", p.ExpireDate);
  v("UpgradeEnd", p.UpgradeEnd);
  // The optional is handed over whole, so the visitor and not this list deals with an absent
  // variant list. Its elements are VirtualItem records, which have their own registration below.
  v("VirtualItems", p.VirtualItems);
}

template <class Visitor>
void VisitCustomization(Visitor&& v, auto& c) {
  v("ItemType", c.ItemType);
  v("UnlockLVLRequired", c.UnlockLVLRequired);
  v("UnlockPriceCash", c.UnlockPriceCash);
  v("UnlockPriceGold", c.UnlockPriceGold);
  v("Value", c.Value);
}

// Returns true when all six registrations succeed. In each later step the Register call stands to
// the left of && ok, so it runs even after an earlier failure; with ok on the left, one failure
// would skip every record behind it. If QuickBarItem fails, for example, the remaining four are
// still registered and the result is false.
bool RegisterAll() {
  bool ok = TypedJson::Register<VirtualItem>(
      "VirtualItem",
      [](TypedJson::Writer& w, const VirtualItem& v) {
        w.Put("Amount", v.Amount);
        w.Put("Price", v.Price);
        w.Put("Span", v.Span);
      },
      [](const TypedJson::Reader& r, VirtualItem& v) {
        r.Get("Amount", v.Amount);
        r.Get("Price", v.Price);
        r.Get("Span", v.Span);
      });
  ok = TypedJson::Register<QuickBarItem>(
           "QuickBarItem",
           [](TypedJson::Writer& w, const QuickBarItem& q) {
             w.Put("Type", q.Type);
             w.Put("Locked", q.Locked);
             w.Put("InventoryID", q.InventoryID);
           },
           [](const TypedJson::Reader& r, QuickBarItem& q) {
             r.Get("Type", q.Type);
             r.Get("Locked", q.Locked);
             r.Get("InventoryID", q.InventoryID);
           }) &&
       ok;
  ok = TypedJson::Register<BaseItem>("BaseItem", PutBase, GetBase) && ok;
  ok = TypedJson::Register<WeaponInfo, BaseItem>(
           "WeaponInfo",
           [](TypedJson::Writer& w, const WeaponInfo& item) {
             PutBase(w, item);
             // The lambda is called once per listed field with a different type each time, hence
             // the auto parameter.
             VisitWeapon([&w](std::string_view name, const auto& field) { w.Put(name, field); }, item);
           },
           [](const TypedJson::Reader& r, WeaponInfo& item) {
             GetBase(r, item);
             VisitWeapon([&r](std::string_view name, auto& field) { r.Get(name, field); }, item);
           }) &&
       ok;
  ok = TypedJson::Register<PickupInfo, BaseItem>(
           "PickupInfo",
           [](TypedJson::Writer& w, const PickupInfo& item) {
             PutBase(w, item);
             VisitPickup([&w](std::string_view name, const auto& field) { w.Put(name, field); }, item);
           },
           [](const TypedJson::Reader& r, PickupInfo& item) {
             GetBase(r, item);
             VisitPickup([&r](std::string_view name, auto& field) { r.Get(name, field); }, item);
           }) &&
       ok;
  ok = TypedJson::Register<CustomizationInfo, BaseItem>(
           "CustomizationInfo",
           [](TypedJson::Writer& w, const CustomizationInfo& item) {
             PutBase(w, item);
             VisitCustomization([&w](std::string_view name, const auto& field) { w.Put(name, field); }, item);
           },
           [](const TypedJson::Reader& r, CustomizationInfo& item) {
             GetBase(r, item);
             VisitCustomization([&r](std::string_view name, auto& field) { r.Get(name, field); }, item);
           }) &&
       ok;
  return ok;
}

}  // namespace

void ItemTypes::Register() {
  // Concurrent first callers wait here until the registration has finished, so none goes on with
  // half of the records known. A failed registration is logged but not tried again, since the
  // lambda returns normally either way.
  static std::once_flag once;
  std::call_once(once, [] {
    if (!RegisterAll()) engine::Log::Error("ItemTypes: the item records could not all be registered");
  });
}
