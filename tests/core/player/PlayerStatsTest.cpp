/*
 * Checks the statistics map that PlayerStats keeps as serialized text, with string values for
 * counters, time spans and names alike. Each test builds its own object from a literal, so no
 * fixture or saved state is involved. Updates parse the stored string, change it and write it
 * back, and the tests read the result through the typed getters or compare the whole text, which
 * also fixes the order of the entries.
 */
#include "core/player/PlayerStats.h"
#include "core/save/SaveManager.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using engine::TimeSpan;

// A map holding only its type marker: it parses, but every statistic is absent.
constexpr std::string_view kEmpty = R"({"$type":"Dictionary[[String],[String]]"})";

TEST(PlayerStatsTest, CountersArePerGameType) {
  PlayerStats stats{kEmpty};
  stats.IncreaseStatInt(GameType::LOCAL, "tot_kills", 5);
  EXPECT_EQ(stats.GetValue("single_tot_kills"), "5");
  stats.IncreaseStatInt(GameType::NETWORK, "tot_kills", 1);
  stats.IncreaseStatInt(GameType::LOCAL, "tot_kills", 2);
  // 5 + 2 = 7 for the local game. The network increment in between has its own key,
  // multi_tot_kills, and leaves this one alone.
  EXPECT_EQ(stats.GetStatInt(GameType::LOCAL, "tot_kills"), 7u);
  EXPECT_EQ(stats.GetStatInt(GameType::NETWORK, "tot_kills"), 1u);
  EXPECT_EQ(stats.GetStatInt(GameType::LOCAL, "tot_deaths"), 0u) << "absent counts as 0";
  // A value outside the enum falls into the multiplayer prefix instead of failing.
  EXPECT_EQ(PlayerStats::GetPrefix(static_cast<GameType>(7)), "multi_");
  EXPECT_EQ(PlayerStats::GetPrefix(GameType::LOCAL), "single_");

  stats.SetValue("single_tot_cash", std::to_string(std::numeric_limits<std::uint64_t>::max()));
  // The stored value is 2^64 - 1, so adding 2 gives 2^64 + 1, which is 1 in unsigned 64-bit
  // arithmetic.
  stats.IncreaseStatInt(GameType::LOCAL, "tot_cash", 2);
  EXPECT_EQ(stats.GetStatInt(GameType::LOCAL, "tot_cash"), 1u) << "counters wrap past 2^64";
  // Entries appear in the order they were first written. There is no tot_deaths entry, so reading
  // an absent counter does not create it.
  EXPECT_EQ(stats.CurrentStats(),
            R"({"$type":"Dictionary[[String],[String]]","single_tot_kills":"7","multi_tot_kills":"1","single_tot_cash":"1"})");
}

TEST(PlayerStatsTest, SpansAreWrittenInTheirConstantForm) {
  PlayerStats stats{kEmpty};
  stats.IncreaseStatSpan(GameType::LOCAL, "tot_playtime", TimeSpan::FromMinutes(30));
  stats.IncreaseStatSpan(GameType::LOCAL, "tot_playtime", TimeSpan::FromMinutes(90));
  EXPECT_EQ(stats.GetStringStat(GameType::LOCAL, "tot_playtime"), "02:00:00");
  stats.IncreaseStatSpan(GameType::LOCAL, "tot_playtime", TimeSpan::FromHours(25));
  // 2 hours plus 25 hours is 27 hours, written as 1 day and 3 hours with a dot after the day.
  EXPECT_EQ(stats.GetStringStat(GameType::LOCAL, "tot_playtime"), "1.03:00:00");
  EXPECT_EQ(stats.GetStatTimeSpan(GameType::LOCAL, "tot_playtime"), TimeSpan(1, 3, 0, 0));
  EXPECT_EQ(stats.GetStatTimeSpan(GameType::NETWORK, "tot_playtime"), TimeSpan::Zero());
  stats.IncreaseStatSpan(GameType::NETWORK, "tot_playtime", TimeSpan::FromMilliseconds(1500));
  // A fraction of a second is written with seven digits, and left out when it is zero, as in the
  // spans above.
  EXPECT_EQ(stats.GetStringStat(GameType::NETWORK, "tot_playtime"), "00:00:01.5000000");
}

TEST(PlayerStatsTest, MalformedEntriesAreReportedAndLeftAlone) {
  PlayerStats stats{kEmpty};
  stats.SetValue("single_tot_cash", "lots");
  stats.SetValue("single_tot_playtime", "forever");
  engine::LogCapture log;
  stats.IncreaseStatInt(GameType::LOCAL, "tot_cash", 10);
  stats.IncreaseStatSpan(GameType::LOCAL, "tot_playtime", TimeSpan::FromSeconds(1));
  EXPECT_EQ(log.Count("Invalid value type for stat key: tot_cash"), 1);
  EXPECT_EQ(log.Count("Invalid value type for stat key: tot_playtime"), 1);
  // The string getter returns the raw text without parsing it, so it works on an entry that the
  // integer getter rejects.
  EXPECT_EQ(stats.GetStringStat(GameType::LOCAL, "tot_cash"), "lots");
  EXPECT_EQ(stats.GetStatInt(GameType::LOCAL, "tot_cash"), 0u);
  EXPECT_EQ(stats.GetStatTimeSpan(GameType::LOCAL, "tot_playtime"), TimeSpan::Zero());
  // The failed increment logged once and GetStatInt logged again, so reading a malformed counter
  // as 0 is reported too.
  EXPECT_EQ(log.Count("Invalid value type for stat key: tot_cash"), 2);

  PlayerStats broken{"not a map"};
  broken.IncreaseStatInt(GameType::LOCAL, "tot_kills", 1);
  EXPECT_EQ(broken.CurrentStats(), "not a map") << "unreadable statistics are never replaced";
}

TEST(PlayerStatsTest, DefaultsFillWhatIsMissingInOrder) {
  PlayerStats stats{kEmpty};
  stats.SetDefaults();
  // The expected text is built in the order SetDefaults writes: each counter for both game types,
  // then the play times, then the favourite weapons, which exist for single player only.
  std::string expected = R"({"$type":"Dictionary[[String],[String]]")";
  for (const char* stat : {"tot_kills", "tot_deaths", "tot_headshots", "tot_missions_played", "tot_missions_won",
                           "tot_z_kills", "tot_cash"}) {
    expected += std::string(R"(,"single_)") + stat + R"(":"0","multi_)" + stat + R"(":"0")";
  }
  expected += R"(,"single_tot_playtime":"00:00:00","multi_tot_playtime":"00:00:00")";
  expected += R"(,"single_tot_fav_weap_1":"AS_VAL","single_tot_fav_weap_2":"Baretta92"})";
  EXPECT_EQ(stats.CurrentStats(), expected);

  stats.IncreaseStatInt(GameType::NETWORK, "tot_deaths", 4);
  stats.IncreaseStatSpan(GameType::LOCAL, "tot_playtime", TimeSpan::FromHours(2));
  stats.SetStringStat(GameType::LOCAL, "tot_fav_weap_1", "ak47");
  // The second call must keep the counter and the play time that already have values, since it may
  // run on a player with progress.
  stats.SetDefaults();
  EXPECT_EQ(stats.GetStatInt(GameType::NETWORK, "tot_deaths"), 4u);
  EXPECT_EQ(stats.GetStatTimeSpan(GameType::LOCAL, "tot_playtime"), TimeSpan::FromHours(2));
  // The favourite weapons are the exception: SetDefaults writes them again, so ak47 is replaced.
  EXPECT_EQ(stats.GetStringStat(GameType::LOCAL, "tot_fav_weap_1"), "AS_VAL");
  // Index 7 is the eighth row, so inserting or moving a row ahead of it breaks this check.
  EXPECT_EQ(PlayerStats::STATS_TO_LOCALE[7].second, "TOTAL_PLAY_TIME");
}

}  // namespace
