/*
 * Reads and changes statistics held as one serialized map in an obscured string. Changes to an
 * entry go through Update, which parses, edits and rewrites the text while holding the mutex. The
 * typed getters go through GetStringStat and GetValue, which copy the text under the lock and
 * parse the copy outside it. The typed methods put the game type's prefix before the name, while
 * GetValue and SetValue take the full key.
 */
#include "core/player/PlayerStats.h"

#include "core/save/SaveManager.h"
#include "engine/Culture.h"
#include "engine/Log.h"

namespace {

using StatsMap = TypedJson::StringMap<std::string>;

// An empty text is an empty map; a text that is no map gives none.
std::optional<StatsMap> ReadMap(const std::string& text) {
  if (text.empty()) return StatsMap{};
  return SaveManager::Deserialize<StatsMap>(text);
}

std::optional<std::uint64_t> ReadCounter(std::string_view text) {
  return engine::Culture::Invariant().ParseUInt64(text);
}

void ReportInvalid(std::string_view stat) {
  engine::Log::Error("Invalid value type for stat key: " + std::string(stat));
}

}  // namespace

PlayerStats::PlayerStats(std::string_view text) : currentStats(text) {}

// Written out because a mutex cannot be copied: the new object gets its own and takes only the
// text, read under the other's lock.
PlayerStats::PlayerStats(const PlayerStats& other) : currentStats(other.CurrentStats()) {}

PlayerStats& PlayerStats::operator=(const PlayerStats& other) {
  if (this != &other) {
    // The other's lock is released before this one is taken. Holding both could deadlock when two
    // threads assign a pair of objects to each other.
    const std::string text = other.CurrentStats();
    std::lock_guard lock(mutex_);
    currentStats = text;
  }
  return *this;
}

std::string PlayerStats::CurrentStats() const {
  std::lock_guard lock(mutex_);
  return currentStats.value();
}

std::string PlayerStats::GetPrefix(GameType gameType) { return gameType == GameType::LOCAL ? "single_" : "multi_"; }

// Gives nothing both for a missing key and for a text that is no map; callers cannot tell the two
// apart.
std::optional<std::string> PlayerStats::GetValue(std::string_view key) const {
  const std::optional<StatsMap> map = ReadMap(CurrentStats());
  if (!map) return std::nullopt;
  const auto it = map->find(std::string(key));
  if (it == map->end()) return std::nullopt;
  return it->second;
}

// The change receives the old text, or nothing for a new key, and returns the new text, or nothing
// to refuse. It runs with the mutex held, so it must not call a method of this object that locks:
// the mutex is not recursive. The key is the full one; stat is the name used in the error report.
template <class Change>
void PlayerStats::Update(std::string_view key, std::string_view stat, Change&& change) {
  std::lock_guard lock(mutex_);
  std::optional<StatsMap> read = ReadMap(currentStats.value());
  if (!read) {
    // Never replace statistics that cannot be read with a fresh map.
    engine::Log::Error("PlayerStats: the statistics text is not a map; " + std::string(key) + " is left unchanged");
    return;
  }
  StatsMap& map = *read;
  const auto it = map.find(std::string(key));
  std::optional<std::string> old;
  if (it != map.end()) old = it->second;
  const std::optional<std::string> fresh = change(old);
  if (!fresh) {
    ReportInvalid(stat);
    return;
  }
  map[std::string(key)] = *fresh;  // a new entry goes to the end
  // If the map cannot be serialized, the previous text stays in place.
  if (const auto text = SaveManager::Serialize(map)) currentStats = *text;
}

// Ignores the old text, so this change is never refused and replaces a value of any form.
void PlayerStats::SetValue(std::string_view key, std::string_view value) {
  Update(key, key, [value](const std::optional<std::string>&) { return std::optional<std::string>(std::string(value)); });
}

// With "41" stored under "multi_tot_kills", an increase of 1 for a match stores "42".
void PlayerStats::IncreaseStatInt(GameType gameType, std::string_view stat, std::uint64_t increase) {
  Update(GetPrefix(gameType) + std::string(stat), stat, [increase](const std::optional<std::string>& old) -> std::optional<std::string> {
    if (!old) return std::to_string(increase);
    const std::optional<std::uint64_t> value = ReadCounter(*old);
    if (!value) return std::nullopt;
    return std::to_string(*value + increase);
  });
}

// A stored "1.03:00:00" increased by 30 minutes becomes "1.03:30:00"; a text that does not parse
// as a span is reported and kept.
void PlayerStats::IncreaseStatSpan(GameType gameType, std::string_view stat, engine::TimeSpan increase) {
  Update(GetPrefix(gameType) + std::string(stat), stat, [increase](const std::optional<std::string>& old) -> std::optional<std::string> {
    if (!old) return increase.ToString();
    const std::optional<engine::TimeSpan> value = engine::TimeSpan::Parse(*old);
    if (!value) return std::nullopt;
    return (*value + increase).ToString();
  });
}

void PlayerStats::SetStringStat(GameType gameType, std::string_view stat, std::string_view value) {
  SetValue(GetPrefix(gameType) + std::string(stat), value);
}

std::optional<std::string> PlayerStats::GetStringStat(GameType gameType, std::string_view stat) const {
  return GetValue(GetPrefix(gameType) + std::string(stat));
}

std::uint64_t PlayerStats::GetStatInt(GameType gameType, std::string_view stat) const {
  const std::optional<std::string> text = GetStringStat(gameType, stat);
  // Also taken, without a report, when the whole statistics text is no map.
  if (!text) return 0;
  const std::optional<std::uint64_t> value = ReadCounter(*text);
  if (!value) {
    ReportInvalid(stat);
    return 0;
  }
  return *value;
}

engine::TimeSpan PlayerStats::GetStatTimeSpan(GameType gameType, std::string_view stat) const {
  const std::optional<std::string> text = GetStringStat(gameType, stat);
  if (!text) return engine::TimeSpan::Zero();
  const std::optional<engine::TimeSpan> value = engine::TimeSpan::Parse(*text);
  if (!value) {
    ReportInvalid(stat);
    return engine::TimeSpan::Zero();
  }
  return *value;
}

void PlayerStats::SetDefaults() {
  // The first seven table entries are the counters, tot_kills to tot_cash; the eighth is a
  // duration. Reordering the table would change what is initialized here. Adding 0 creates a
  // missing counter and keeps the value of an existing one.
  for (std::size_t i = 0; i < 7; ++i) {
    IncreaseStatInt(GameType::LOCAL, STATS_TO_LOCALE[i].first, 0);
    IncreaseStatInt(GameType::NETWORK, STATS_TO_LOCALE[i].first, 0);
  }
  IncreaseStatSpan(GameType::LOCAL, "tot_playtime", engine::TimeSpan::Zero());
  IncreaseStatSpan(GameType::NETWORK, "tot_playtime", engine::TimeSpan::Zero());
  // Unlike the increases above, these two overwrite what is stored, so a second call resets the
  // solo favourites.
  SetStringStat(GameType::LOCAL, "tot_fav_weap_1", "AS_VAL");
  SetStringStat(GameType::LOCAL, "tot_fav_weap_2", "Baretta92");
}
