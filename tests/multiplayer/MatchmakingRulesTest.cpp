/*
 * Covers how a player is matched to a room, from the lobby query to the options of a newly created
 * room. The filter text is also parsed and run against property tables, so the builder and the
 * lobby's grammar are tested together. Rooms and players are described by the same keyed property
 * tables throughout, and the later tests check how those are filled, read and changed. The rules
 * are called directly with plain values, so no connection is needed.
 */
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/lobby/MatchmakingRules.h"
#include "multiplayer/lobby/UIConnectionIndicator.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "services/rooms/LobbyFilter.h"

#include <gtest/gtest.h>

namespace {

using Mode = MultiplayerGameMode;
using services::rooms::FindProperty;
using services::rooms::PropertyTable;
using services::rooms::RoomMember;

TEST(MatchmakingRules, TheLevelWindowWidensWithTheAttemptsAndNeverAdmitsCustomRooms) {
  struct Case {
    Mode mode;
    int level, attempts;
    bool skill;
    const char* filter;
  };
  // Both bounds are exclusive. At level 10 the first attempt admits levels 8 to 12, the second 7
  // to 13 and the third 6 to 14; from attempt 3 the level clause is dropped. At level 2 the lower
  // bound would be -1 and is held at 0. Without the skill flag there is no level clause even on
  // the first attempt.
  const Case cases[] = {
      {Mode::DEATHMATCH, 10, 0, true, "( C1 = 2 AND C2 > 7 AND C2 < 13 AND C3 = 0 )"},
      {Mode::TEAM_DEATHMATCH, 10, 1, true, "( C1 = 4 AND C2 > 6 AND C2 < 14 AND C3 = 0 )"},
      {Mode::TEAM_DEATHMATCH, 10, 2, true, "( C1 = 4 AND C2 > 5 AND C2 < 15 AND C3 = 0 )"},
      {Mode::TEAM_DEATHMATCH, 10, 3, true, "( C1 = 4 AND C3 = 0 )"},
      {Mode::SURVIVAL_COOP_PVE, 2, 0, true, "( C1 = 0 AND C2 > 0 AND C2 < 5 AND C3 = 0 )"},
      {Mode::CAPTURE_THE_FLAG, 10, 0, false, "( C1 = 5 AND C3 = 0 )"},
  };
  for (const Case& c : cases) {
    const std::string filter = MatchmakingRules::BuildLobbyFilter(c.mode, c.level, c.attempts, c.skill);
    EXPECT_EQ(filter, c.filter);
    // Every filter the game builds is one the lobby's grammar takes.
    const auto parsed = services::rooms::LobbyFilter::Parse(filter);
    ASSERT_TRUE(parsed.has_value()) << filter;
    // Mode and level are the ones searched for, so only C3 can make this room fail. The open room
    // below differs in nothing else and must match.
    PropertyTable custom{{"C1", static_cast<std::int32_t>(c.mode)}, {"C2", c.level}, {"C3", std::int32_t{1}}};
    EXPECT_FALSE(parsed->Matches(custom)) << filter;
    PropertyTable open{{"C1", static_cast<std::int32_t>(c.mode)}, {"C2", c.level}, {"C3", std::int32_t{0}}};
    EXPECT_TRUE(parsed->Matches(open)) << filter;
  }
}

TEST(MatchmakingRules, OnePlayMakesFourJoinsAndThenANewRoom) {
  // The retry goes out before the count grows: attempts 0, 0, 1, 2, then a room is created.
  int attempts = 0;
  // Holds the attempt number each join went out with; the first join is already in it.
  std::vector<int> joins{0};
  bool created = false;
  // The size limit ends the loop if the rule never asks for a new room, so the test fails instead
  // of hanging.
  while (!created && joins.size() < 10) {
    const auto after = MatchmakingRules::DecideAfterFailure(true, attempts);
    // The number is recorded before the increment below. Failures at 0, 1 and 2 each retry with
    // that number, and the failure at 3 creates the room, which gives 0, 0, 1, 2.
    if (after == MatchmakingRules::AfterFailure::Retry) joins.push_back(attempts);
    if (after == MatchmakingRules::AfterFailure::CreateNew) created = true;
    ++attempts;
  }
  EXPECT_TRUE(created);
  EXPECT_EQ(joins, (std::vector<int>{0, 0, 1, 2}));
  EXPECT_EQ(MatchmakingRules::DecideAfterFailure(false, 0), MatchmakingRules::AfterFailure::CountOnly);
}

TEST(MatchmakingRules, MedianLevels) {
  struct Case {
    std::vector<int> values;
    int median;
  };
  // An even count takes the mean of the two middle values, rounded down: 3 and 8 give 11 / 2 = 5.
  // The last case is unsorted, so the order of the input must not matter.
  for (const Case& c : {Case{{1, 2, 10}, 2}, Case{{3, 8}, 5}, Case{{3, 4}, 3}, Case{{12, 10, 11}, 11}}) {
    std::vector<int> values = c.values;
    EXPECT_EQ(MatchmakingRules::GetMedian(values), c.median);
  }
  const auto member = [](std::optional<services::rooms::Value> lvl) {
    RoomMember m;
    if (lvl) m.properties.push_back({"LVL", *lvl});
    return m;
  };
  // Only "7" and "9" are readable, and their median is 8. Counting the other three members as 0 or
  // 1 would pull the result down to that value.
  EXPECT_EQ(MatchmakingRules::MedianLevel({member(std::string("7")), member(std::string("x")), member(std::nullopt),
                                           member(std::string("")), member(std::string("9"))}),
            8);
  // Without one readable level the result is 1, not 0.
  EXPECT_EQ(MatchmakingRules::MedianLevel({member(std::string("abc")), member(std::nullopt)}), 1);
}

TEST(MatchmakingRules, LockedModes) {
  // Starts at a value the rule does not give, so the checks show that it is written both ways: the
  // level required when locked, and 0 when open.
  int needed = -1;
  EXPECT_TRUE(MatchmakingRules::IsLocked(Mode::TEAM_SURVIVAL_PVE_PVP, 4, needed));
  EXPECT_EQ(needed, 5);
  EXPECT_FALSE(MatchmakingRules::IsLocked(Mode::TEAM_SURVIVAL_PVE_PVP, 5, needed));
  EXPECT_EQ(needed, 0);
  EXPECT_TRUE(MatchmakingRules::IsLocked(Mode::CAPTURE_THE_FLAG, 9, needed));
  EXPECT_EQ(needed, 10);
  EXPECT_FALSE(MatchmakingRules::IsLocked(Mode::DEATHMATCH, 1, needed));
}

TEST(MatchmakingRules, ARandomRoomAvoidsTheLastMapAndEndsWhenNoOtherExists) {
  const auto& templates = MatchOptions::PredefinedRooms();
  int draws = 0;
  // A draw that keeps offering the first candidate until told otherwise.
  const auto stubborn = [&](int count) { return ++draws < 5 ? 0 : count - 1; };
  const auto index = MatchmakingRules::PickTemplate(templates, Mode::DEATHMATCH, "Hangars_1", stubborn);
  ASSERT_TRUE(index);
  EXPECT_NE(MatchOptions::AsText(FindProperty(templates[*index].properties, "C0")), "Hangars_1");
  std::vector<services::rooms::RoomOptions> single{MatchOptions::GetRoomOptions("Motel_1", Mode::DEATHMATCH)};
  // The only candidate is the last map itself. It is returned rather than drawn for again, which
  // with this constant draw would never end.
  EXPECT_EQ(MatchmakingRules::PickTemplate(single, Mode::DEATHMATCH, "Motel_1", [](int) { return 0; }), 0u);
  // No template has this mode, so there is nothing to draw from and the result is empty.
  EXPECT_FALSE(MatchmakingRules::PickTemplate(templates, Mode::CORE_SURVIVAL, "", [](int) { return 0; }));
}

TEST(MatchOptions, TwentyTemplatesInMapAndModeOrderWithTheirKeys) {
  // Rebuilds the shared list first, so the result does not depend on what ran before.
  MatchOptions::ResetPredefinedRooms();
  const auto& templates = MatchOptions::PredefinedRooms();
  ASSERT_EQ(templates.size(), 20u);
  EXPECT_EQ(MatchOptions::AsText(FindProperty(templates[0].properties, "C0")), "Hangars_1");
  EXPECT_EQ(MatchOptions::AsText(FindProperty(templates[19].properties, "C0")), "Hospital_1");
  // These are the mode numbers as stored in C1, for example 2 for deathmatch and 4 for team
  // deathmatch. The list order is not the numeric order.
  const std::vector<int> modes{0, 2, 4, 1, 5};
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(MatchOptions::AsInt(FindProperty(templates[i].properties, "C1")), modes[i]);

  // Keeps the stored order, so the comparisons below check the sequence of the keys as well as
  // their presence.
  const auto keys = [](const services::rooms::RoomOptions& o) {
    std::vector<std::string> k;
    for (const auto& p : o.properties) k.push_back(p.key);
    return k;
  };
  const auto ctf = MatchOptions::GetRoomOptions("Motel_1", Mode::CAPTURE_THE_FLAG);
  EXPECT_EQ(keys(ctf), (std::vector<std::string>{"C0", "C1", "STIM", "C3", "RS", "RD", "CTFB", "CTFR"}));
  EXPECT_EQ(ctf.maxPlayers, 8);
  EXPECT_EQ(MatchOptions::GetRoomOptions("Motel_1", Mode::SURVIVAL_COOP_PVE).maxPlayers, 4);
  EXPECT_EQ(keys(MatchOptions::GetRoomOptions("Motel_1", Mode::ZOMBIES_VS_HUMANS)),
            (std::vector<std::string>{"C0", "C1", "STIM", "C3", "RS"}));
  // C2 is announced to the lobby although the options above do not contain it yet; a level filter
  // can only match once a room has a value there.
  EXPECT_EQ(ctf.lobbyProperties, (std::vector<std::string>{"C0", "C1", "C2", "C3"}));
  EXPECT_TRUE(ctf.flags & services::rooms::kRoomPublishUserId);
  EXPECT_FALSE(MatchOptions::GetRoomOptions("Motel_1", Mode::DEATHMATCH, false).flags & services::rooms::kRoomVisible);
}

TEST(MatchOptions, RoundDuration) {
  EXPECT_EQ(MatchOptions::RoundDurationSeconds(1, false, false), 600);
  EXPECT_EQ(MatchOptions::RoundDurationSeconds(3, false, false), 180);
  // The first flag alone shortens the round to 30 seconds; with the second flag also set, the
  // usual 180 apply again.
  EXPECT_EQ(MatchOptions::RoundDurationSeconds(3, true, false), 30);
  EXPECT_EQ(MatchOptions::RoundDurationSeconds(3, true, true), 180);
}

TEST(MatchOptions, PropertyReadsAndWrites) {
  // A mode can be given as its number or as its full name. A number outside the modes, or just
  // part of a name, gives nothing.
  EXPECT_EQ(MatchOptions::ObjectToGameMode(std::string_view("5")), Mode::CAPTURE_THE_FLAG);
  EXPECT_EQ(MatchOptions::ObjectToGameMode(std::string_view("CAPTURE_THE_FLAG")), Mode::CAPTURE_THE_FLAG);
  EXPECT_FALSE(MatchOptions::ObjectToGameMode(std::string_view("9")));
  EXPECT_FALSE(MatchOptions::ObjectToGameMode(std::string_view("capture")));
  EXPECT_EQ(MatchOptions::GetGameModeShort(services::rooms::Value{std::int32_t{4}}), "TDM");

  PropertyTable table{{"STIM", 0.0f}, {"CTFR", std::int32_t{2}}, {"CTFB", std::int32_t{3}}};
  const PropertyTable before = table;
  // Setting changes only keys that are already present. A missing key returns false, and the table
  // stays exactly as it was.
  EXPECT_FALSE(MatchOptions::SetCustomProperty(table, "RS", std::int32_t{1}));
  EXPECT_EQ(table, before);
  EXPECT_TRUE(MatchOptions::SetCustomProperty(table, "STIM", 12.5f));
  EXPECT_EQ(std::get<float>(*FindProperty(table, "STIM")), 12.5f);
  EXPECT_EQ(MatchOptions::GetCTFScore(1, table), 2);
  EXPECT_EQ(MatchOptions::GetCTFScore(2, table), 3);
  // Team 0 has no score, and -1 keeps that apart from a real score of zero.
  EXPECT_EQ(MatchOptions::GetCTFScore(0, table), -1);

  RoomMember player;
  EXPECT_EQ(MatchOptions::GetTeam(player), 0);
  // The team is stored as a byte here and as a 32-bit integer in the match state tests; both must
  // be read.
  player.properties.push_back({"PT", std::uint8_t{2}});
  EXPECT_EQ(MatchOptions::GetTeam(player), 2);
  EXPECT_EQ(MatchOptions::GetPropertyByKey("C0", nullptr), nullptr);
  PropertyTable empty{{"C0", std::string()}};
  // A stored empty string counts as absent, just like a missing table.
  EXPECT_EQ(MatchOptions::GetPropertyByKey("C0", &empty), nullptr);
}

TEST(UIConnectionIndicator, PingColours) {
  using Colors = SaveManager::Colors;
  struct Case {
    int ping;
    engine::Color colour;
  };
  // Each limit belongs to the better colour: 150 is still green and 250 still gold. A negative
  // ping gets white instead of passing as a very low one.
  for (const Case& c : {Case{0, Colors::COLOR_GREEN_HP}, Case{150, Colors::COLOR_GREEN_HP}, Case{151, Colors::COLOR_GOLD},
                        Case{250, Colors::COLOR_GOLD}, Case{251, Colors::COLOR_TEAM_RED}, Case{-1, Colors::COLOR_WHITE}}) {
    const engine::Color got = UIConnectionIndicator::GetPingColor(c.ping);
    // Alpha is left out of the comparison.
    EXPECT_TRUE(got.r == c.colour.r && got.g == c.colour.g && got.b == c.colour.b) << c.ping;
  }
}

}  // namespace
