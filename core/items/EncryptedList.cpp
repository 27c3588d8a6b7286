/*
 * Keeps the list as one text and gives out records parsed from it. Reads copy the text under the
 * lock and parse it afterwards, so a slow parse holds up no other thread. Edits go through Change,
 * which holds the lock from the read to the write. A write that succeeds replaces the text and
 * then moves the revision on. Before the first Init the text is empty, so edits do nothing.
 */
#include "core/items/EncryptedList.h"

#include "core/Helpers.h"
#include "core/items/ItemTypes.h"
#include "core/save/SaveManager.h"
#include "core/items/WeaponInfo.h"
#include "engine/Log.h"

#include <algorithm>
#include <utility>

// The copy needs no lock on itself, since no other thread can know it yet; its revision starts at
// 0.
EncryptedList::EncryptedList(const EncryptedList& other) {
  std::lock_guard lock(other.mutex_);
  inventory = other.inventory;
}

EncryptedList& EncryptedList::operator=(const EncryptedList& other) {
  if (this == &other) return *this;
  // The source's lock is released before this one's is taken, so a = b and b = a on two threads
  // cannot deadlock.
  const std::string text = other.Text();
  std::lock_guard lock(mutex_);
  inventory = text;
  revision_.fetch_add(1, std::memory_order_acq_rel);
  return *this;
}

std::optional<std::string> EncryptedList::Serialize(const ItemList& list) {
  ItemTypes::Register();
  return SaveManager::Serialize(list);
}

std::optional<ItemList> EncryptedList::Deserialize(std::optional<std::string_view> text) {
  ItemTypes::Register();
  std::optional<ItemList> list = SaveManager::Deserialize<ItemList>(text);
  // Find and the edits dereference entries without a null check, which relies on this line.
  // Positions count what is left: [A, null, B] puts B at 1.
  if (list) std::erase(*list, nullptr);
  return list;
}

void EncryptedList::Init(const ItemList& list) {
  const std::optional<std::string> text = Serialize(list);
  if (!text) return;
  std::lock_guard lock(mutex_);
  inventory = *text;
  revision_.fetch_add(1, std::memory_order_acq_rel);
}

std::string EncryptedList::Text() const {
  std::lock_guard lock(mutex_);
  return inventory.value();
}

std::optional<ItemList> EncryptedList::ReadLocked() const {
  const std::string text = inventory.value();
  return Deserialize(text.empty() ? std::nullopt : std::optional<std::string_view>(text));
}

bool EncryptedList::WriteLocked(const ItemList& list) {
  const std::optional<std::string> text = Serialize(list);
  if (!text) return false;
  inventory = *text;
  // Moved on after the text and under the lock, so a reader that sees the new number finds this
  // text or a later one.
  revision_.fetch_add(1, std::memory_order_acq_rel);
  return true;
}

std::optional<ItemList> EncryptedList::AsList() const {
  // Only the text is read under the lock; parsing happens outside it.
  const std::string text = Text();
  return Deserialize(text.empty() ? std::nullopt : std::optional<std::string_view>(text));
}

ItemPtr EncryptedList::Find(const Predicate& predicate) const {
  const std::optional<ItemList> list = AsList();
  if (!list) return nullptr;
  const auto it = std::find_if(list->begin(), list->end(), [&](const ItemPtr& item) { return predicate(*item); });
  return it == list->end() ? nullptr : *it;
}

ItemList EncryptedList::FindAll(const Predicate& predicate) const {
  ItemList found;
  const std::optional<ItemList> list = AsList();
  if (!list) return found;
  std::copy_if(list->begin(), list->end(), std::back_inserter(found),
               [&](const ItemPtr& item) { return predicate(*item); });
  return found;
}

// Each call parses the whole text; to walk the list, take AsList once.
ItemPtr EncryptedList::GetItemAtIndex(int index) const {
  const std::optional<ItemList> list = AsList();
  if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) return nullptr;
  return (*list)[static_cast<std::size_t>(index)];
}

int EncryptedList::IndexOf(const BaseItem* record) const {
  const std::optional<ItemList> list = AsList();
  if (!list) return -1;
  const auto it = std::find_if(list->begin(), list->end(), [&](const ItemPtr& item) { return item.get() == record; });
  return it == list->end() ? -1 : static_cast<int>(it - list->begin());
}

void EncryptedList::SetItemAtIndex(int index, ItemPtr record) {
  if (!record) return;
  Change([&](ItemList& items) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
      engine::Log::Error("SetItemAtIndex: index " + std::to_string(index) + " is outside the list");
      return false;
    }
    items[static_cast<std::size_t>(index)] = std::move(record);
    return true;
  });
}

void EncryptedList::ReplaceItem(ItemPtr record) {
  if (!record) return;
  Change([&](ItemList& items) {
    const auto it = std::find_if(items.begin(), items.end(), [&](const ItemPtr& item) { return item->ID == record->ID; });
    if (it == items.end()) {
      // Reads inventory directly because Text() would lock the mutex that Change already holds.
      engine::Log::Error("ReplaceItem: id " + record->ID + " not found. inevnotry string:" + inventory.value());
      return false;
    }
    *it = std::move(record);
    return true;
  });
}

void EncryptedList::SetUsage(const std::vector<std::shared_ptr<WeaponInfo>>& weapons) {
  Change([&](ItemList& items) {
    for (const auto& weapon : weapons) {
      if (!weapon) continue;
      const auto it = std::find_if(items.begin(), items.end(), [&](const ItemPtr& item) { return item->ID == weapon->ID; });
      if (it == items.end()) continue;
      auto* stored = dynamic_cast<WeaponInfo*>(it->get());
      if (!stored) continue;
      Helpers::DebugLogWarning("SetUsage before: " + stored->UsageSpan.ToString());
      stored->UsageSpan = weapon->UsageSpan;
      Helpers::DebugLogWarning("SetUsage after: " + stored->UsageSpan.ToString());
    }
    // Answers true even when no weapon matched, so the text is rewritten and the revision moves on
    // anyway.
    return true;
  });
}

// change runs with the lock held, so it must not call this list's methods that lock, such as Find
// or Text. If it answers false, its edits are lost with the parsed copy.
bool EncryptedList::Change(const std::function<bool(ItemList& items)>& change) {
  std::lock_guard lock(mutex_);
  std::optional<ItemList> list = ReadLocked();
  if (!list) return false;
  if (!change(*list)) return false;
  return WriteLocked(*list);
}
