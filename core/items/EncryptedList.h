#pragma once

#include "core/items/BaseItem.h"
#include "engine/Obscured.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class WeaponInfo;

// A list of items kept as its typed-JSON text, obscured in memory. There is no cache of records:
// every read builds fresh records from the text, so a record taken from the list is a private
// copy, and a change reaches the list only through the operations that write it back.
//
// Every read-change-write of the text runs under the list's lock, so changes made at the same
// time from several threads never lose one another's writes.
class EncryptedList {
 public:
  using Predicate = std::function<bool(const BaseItem&)>;

  EncryptedList() = default;
  EncryptedList(const EncryptedList& other);
  EncryptedList& operator=(const EncryptedList& other);

  // Serialises the list into the text; a list that cannot be serialised leaves it as it was.
  void Init(const ItemList& list);
  // Fresh records read from the text; none when the text does not hold a list of items.
  std::optional<ItemList> AsList() const;
  ItemPtr Find(const Predicate& predicate) const;
  ItemList FindAll(const Predicate& predicate) const;
  ItemPtr GetItemAtIndex(int index) const;
  // The position of that very record in a fresh list, which no earlier record can be in: -1.
  int IndexOf(const BaseItem* record) const;
  void SetItemAtIndex(int index, ItemPtr record);
  // Puts the record in place of the first one with the same ID; an unknown ID is logged and
  // changes nothing.
  void ReplaceItem(ItemPtr record);
  // Copies each given weapon's UsageSpan into the stored weapon of the same ID.
  void SetUsage(const std::vector<std::shared_ptr<WeaponInfo>>& weapons);

  // Reads the list, lets change edit it and, when change answers true, writes it back, all as
  // one step under the list's lock. Nothing happens when the text holds no list. Answers whether
  // the list was written.
  bool Change(const std::function<bool(ItemList& items)>& change);

  // The stored text as it is (empty before the first Init).
  std::string Text() const;
  // Moves on with every write of the text, so a reader can tell the list changed without
  // unmasking it.
  std::uint64_t Revision() const { return revision_.load(std::memory_order_acquire); }

  static std::optional<std::string> Serialize(const ItemList& list);
  // Null entries are dropped; none when the text is not a list of items (logged in debug builds).
  static std::optional<ItemList> Deserialize(std::optional<std::string_view> text);

 private:
  // Called with mutex_ held.
  std::optional<ItemList> ReadLocked() const;
  bool WriteLocked(const ItemList& list);

  mutable std::mutex mutex_;
  engine::ObscuredString inventory;
  std::atomic<std::uint64_t> revision_{0};
};
