#pragma once

#include "core/GameType.h"
#include "engine/Obscured.h"
#include "engine/TimeSpan.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The player's lifetime statistics, kept as one text: the typed JSON of a text-to-text map whose
// keys are "single_" (solo missions) or "multi_" (matches) followed by a statistic name.
// Counters are unsigned 64-bit decimals, durations spans in their constant form ("1.03:00:00"),
// favourite weapons item IDs. Every read parses the text and every write writes it whole; each
// change is one step under the statistics' lock.
class PlayerStats {
 public:
  // Statistic name and localisation key, in display order. The last two are shown by the
  // profile panel and never stored.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> STATS_TO_LOCALE = {{
      {"tot_kills", "TOTAL_KILLS"},
      {"tot_deaths", "TOTAL_DEATHS"},
      {"tot_headshots", "TOTAL_HEADSHOTS"},
      {"tot_missions_played", "TOTAL_MISSIONS_PLAYED"},
      {"tot_missions_won", "TOTAL_MISSIONS_WON"},
      {"tot_z_kills", "TOTAL_ZOMBIES_KILLED"},
      {"tot_cash", "TOTAL_CASH_EARNED"},
      {"tot_playtime", "TOTAL_PLAY_TIME"},
      {"tot_fav_weap_1", "FAV_WEAPON_1"},
      {"tot_fav_weap_2", "FAV_WEAPON_2"},
      {"tot_kd_ratio", "KILL_DEATH_RATIO"},
      {"tot_wl_ratio", "WIN_LOSS_RATIO"},
  }};

  explicit PlayerStats(std::string_view text);
  PlayerStats(const PlayerStats& other);
  PlayerStats& operator=(const PlayerStats& other);

  std::string CurrentStats() const;

  // "single_" for LOCAL, "multi_" for any other game type.
  static std::string GetPrefix(GameType gameType);

  // Missing counters and durations of both game types become zero (existing ones stay); the two
  // solo favourite weapons become "AS_VAL" and "Baretta92".
  void SetDefaults();
  // old + increase (wrapping past 2^64), or increase when absent. A stored text that is no
  // counter is reported and left unchanged.
  void IncreaseStatInt(GameType gameType, std::string_view stat, std::uint64_t increase);
  void IncreaseStatSpan(GameType gameType, std::string_view stat, engine::TimeSpan increase);
  void SetStringStat(GameType gameType, std::string_view stat, std::string_view value);
  std::optional<std::string> GetStringStat(GameType gameType, std::string_view stat) const;
  // 0 when absent; 0 and an error when the text is no counter.
  std::uint64_t GetStatInt(GameType gameType, std::string_view stat) const;
  engine::TimeSpan GetStatTimeSpan(GameType gameType, std::string_view stat) const;

  // One entry by its full key.
  std::optional<std::string> GetValue(std::string_view key) const;
  void SetValue(std::string_view key, std::string_view value);

 private:
  template <class Change>
  void Update(std::string_view key, std::string_view stat, Change&& change);

  mutable std::mutex mutex_;
  engine::ObscuredString currentStats;
};
