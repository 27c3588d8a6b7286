/*
 * Looks up display texts in an immutable table that is loaded on first use and shared between
 * threads. Readers take a shared_ptr to the current table and keep it for the whole lookup, so a
 * reload can publish a new table without pulling the old one from under them. Loading is
 * serialised by a mutex and ends in one atomic store.
 */
#include "core/text/LocMan.h"

#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "engine/GlobalState.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <exception>
#include <mutex>

namespace {

struct LocState {
  std::atomic<std::shared_ptr<const LocMan::Table>> localeStrings;
  // One load at a time; readers never take it.
  std::mutex loadLock;
};

// A local static is built on first use, so it is ready even for a call made during static
// initialisation.
LocState& State() {
  static LocState state;
  return state;
}

}  // namespace

LocMan::Table::Table(std::vector<std::pair<std::string, std::string>> entries, std::string source)
    : entries_(std::move(entries)), source_(std::move(source)) {
  index_.reserve(entries_.size());
  // The index keys are views into the strings of entries_, which is why entries_ must be in its
  // final place first and the table cannot be copied. For a duplicate key emplace keeps the first
  // entry, so Find answers with that one while Entries lists both.
  for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

const std::string* LocMan::Table::Find(std::string_view key) const {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void LocMan::RegisterResource() {
  engine::Resources::RegisterTextFile(std::string(RESOURCE_NAME), std::string(RESOURCE_FILE));
}

std::shared_ptr<const LocMan::Table> LocMan::LocaleStrings() {
  std::shared_ptr<const Table> table = State().localeStrings.load(std::memory_order_acquire);
  // An empty table counts as missing, so each lookup tries the load again until one yields
  // entries.
  if (table && !table->empty()) return table;
  return LoadStrings();
}

std::shared_ptr<const LocMan::Table> LocMan::LoadStrings() {
  LocState& s = State();
  std::lock_guard lock(s.loadLock);
  // Read again under the lock: a thread that waited here finds the table another one has just
  // published.
  std::shared_ptr<const Table> current = s.localeStrings.load(std::memory_order_acquire);
  try {
    const std::optional<std::string> text = SaveManager::LoadData(RESOURCE_NAME, SaveManager::SaveTo::RES);
    // The text is read each time; what an unchanged text saves is the parsing and the rebuild.
    if (text && current && !current->empty() && current->source() == *text) return current;

    using Map = TypedJson::StringMap<std::string>;
    std::optional<Map> map = SaveManager::Deserialize<Map>(text);
    std::shared_ptr<const Table> fresh;
    if (map) {
      std::vector<std::pair<std::string, std::string>> entries;
      entries.reserve(map->size());
      for (auto& [key, value] : *map) entries.emplace_back(key, std::move(value));
      fresh = std::make_shared<const Table>(std::move(entries), *text);
    } else {
      Helpers::DebugLogError("Locale data is null");
      // Unlike the exception path below, this publishes an empty table in place of the earlier
      // one.
      fresh = std::make_shared<const Table>();
    }
    s.localeStrings.store(fresh, std::memory_order_release);
    return fresh;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("LoadStrings: ") + e.what());
    // The published table stays in use. The result is never null, so callers dereference it
    // unchecked.
    return current ? current : std::make_shared<const Table>();
  }
}

void LocMan::Refresh() { LoadStrings(); }

std::string LocMan::Get(std::string_view key) {
  const std::string upper = ToUpper(key);
  const std::shared_ptr<const Table> table = LocaleStrings();
  if (const std::string* text = table->Find(upper); text && !text->empty()) return *text;
  engine::Log::Error("LocalizationManager error: requested key " + upper + " not found");
  return upper + std::string(NOT_FOUND);
}

bool LocMan::HasKey(std::string_view key) { return LocaleStrings()->Find(key) != nullptr; }

std::string LocMan::SetIfHasKey(std::string_view name) {
  std::string upper = ToUpper(name);
  return HasKey(upper) ? Get(upper) : upper;
}

std::vector<std::string> LocMan::GetRangeByPrefix(std::string_view prefix) {
  const std::shared_ptr<const Table> table = LocaleStrings();
  std::vector<std::string> texts;
  // The prefix is compared as given, without upper-casing; an empty prefix matches every key.
  for (const auto& [key, text] : table->Entries())
    if (key.starts_with(prefix)) texts.push_back(text);
  return texts;
}

void LocMan::ResetForTests() { State().localeStrings.store(nullptr); }

namespace {
// Wanted for the registration its initialiser performs; the value itself is not read.
[[maybe_unused]] const bool kReset = engine::GlobalState::Register("localisation", [] { LocMan::ResetForTests(); });
}  // namespace

std::string LocMan::ToUpper(std::string_view text) {
  // Keys are ASCII; the cultures this game runs in upper-case ASCII letters alike.
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}
