/*
 * Answers title-data lookups from an installed source function or, without one, from an in-memory
 * table, all held in one mutex-guarded state. Readers copy the shared pointer to a source under
 * the lock and call it after releasing the lock, so a replaced source stays alive until running
 * calls finish. The integer readers build on GetCached; starting values have a source of their own
 * and otherwise fall back to three such reads.
 */
#include "core/TitleData.h"

#include "engine/Culture.h"
#include "engine/GlobalState.h"
#include "engine/Log.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace {

struct State {
  std::mutex mutex;
  std::shared_ptr<const TitleData::Source> source;
  std::shared_ptr<const TitleData::StartingValuesSource> startingValues;
  // std::less<> allows a search by string_view without building a std::string for it.
  std::map<std::string, std::string, std::less<>> table;
};

State& Shared() {
  static State state;
  return state;
}

// Unlike GetCachedAsInt, gives 0 for a missing or unreadable value without logging, since a
// starting value below 1 already tells the caller that nothing is cached.
int ReadInt(std::string_view key) {
  const std::optional<std::string> text = TitleData::GetCached(key);
  if (!text) return 0;
  return engine::Culture::Current().ParseInt(*text).value_or(0);
}

}  // namespace

std::optional<std::string> TitleData::GetCached(std::string_view key) {
  State& s = Shared();
  std::shared_ptr<const Source> source;
  {
    std::lock_guard lock(s.mutex);
    source = s.source;
    if (!source) {
      const auto it = s.table.find(key);
      if (it == s.table.end()) return std::nullopt;
      return it->second;
    }
  }
  // Called outside the lock because std::mutex is not recursive: a source that itself uses
  // TitleData would otherwise deadlock.
  return (*source)(key);
}

int TitleData::GetCachedAsInt(std::string_view key) {
  const std::optional<std::string> text = GetCached(key);
  // A missing key and unreadable text both end up as an empty value, so they share the error
  // below, and the caller cannot tell the returned 0 from a stored 0.
  const std::optional<int> value = text ? engine::Culture::Current().ParseInt(*text) : std::nullopt;
  if (!value) {
    engine::Log::Error("GetTitleDataAsInt: failed to get title key as int!: " + std::string(key));
    return 0;
  }
  return *value;
}

TitleData::StartingValues TitleData::GetStartingValues() {
  std::shared_ptr<const StartingValuesSource> source;
  {
    std::lock_guard lock(Shared().mutex);
    source = Shared().startingValues;
  }
  if (source) return (*source)();
  // These reads go through GetCached, so an installed Source supplies them even when no
  // starting-values source is set.
  return StartingValues{ReadInt("cash"), ReadInt("gold"), ReadInt("health")};
}

void TitleData::SetSource(Source source) {
  // An empty function becomes a null pointer, which is what the readers test for; wrapped as it
  // is, it would throw std::bad_function_call when called.
  auto shared = source ? std::make_shared<const Source>(std::move(source)) : nullptr;
  std::lock_guard lock(Shared().mutex);
  Shared().source = std::move(shared);
}

void TitleData::SetStartingValuesSource(StartingValuesSource source) {
  auto shared = source ? std::make_shared<const StartingValuesSource>(std::move(source)) : nullptr;
  std::lock_guard lock(Shared().mutex);
  Shared().startingValues = std::move(shared);
}

void TitleData::Set(std::string key, std::string value) {
  std::lock_guard lock(Shared().mutex);
  Shared().table.insert_or_assign(std::move(key), std::move(value));
}

// Empties the table only; installed sources stay in place, also when this runs through the reset
// registered below.
void TitleData::Clear() {
  std::lock_guard lock(Shared().mutex);
  Shared().table.clear();
}

namespace {
[[maybe_unused]] const bool kReset = engine::GlobalState::Register("title data", [] { TitleData::Clear(); });
}  // namespace
