/*
 * Exercises leaderboards, friend lists and player reports by sending client requests to a running
 * backend. The board fixture first uploads data for thirty guests and has the backend refresh
 * their statistics, so the tests know the rank of everyone on the "ps" board. Global,
 * around-player and friend boards are then read and compared by name and position, while the
 * friend and report tests check reply codes. A second, smaller fixture lowers the friend limit so
 * that it can be reached with a handful of guests.
 */
#include "tests/services/cloud/CloudTestServer.h"

namespace services::test {
namespace {

using P = CloudProtocol;

// Thirty players "P00".."P29" whose score is 100 times their number, so P29 leads.
class LeaderboardTest : public CloudTest {
 protected:
  // The base set-up runs first because the calls below need its server. The upload must come
  // before refreshPlayerStats, which turns the stored data into the "ps" value: tot_xp "2900" for
  // i = 29 becomes a score of 2900. As lvl is "3" for everyone, only tot_xp separates the players.
  void SetUp() override {
    CloudTest::SetUp();
    for (int i = 0; i < 30; ++i) {
      // Padding keeps the names at three characters, so i = 7 gives "P07" and i = 12 gives "P12".
      const std::string name = (i < 10 ? "P0" : "P") + std::to_string(i);
      players_.push_back(Guest("device-" + name, name));
      Call(players_.back(), P::kUpdateUserData, {{"data", {{"tot_xp", std::to_string(i * 100)}, {"lvl", "3"}}}});
      FunctionResult(players_.back(), "refreshPlayerStats");
    }
  }

  static std::vector<std::string> Names(const Json& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e["displayName"]);
    return names;
  }

  // The index equals the player's number, so with n as index the global position is 29 - n.
  std::vector<Player> players_;
};

TEST_F(LeaderboardTest, PagesRankHighestFirstWithZeroBasedPositions) {
  const Player& me = players_[0];
  const Json first = Call(me, P::kGetLeaderboard, {{"statisticName", "ps"}, {"startPosition", 0}, {"maxResults", 25}})
                         .Data()["entries"];
  ASSERT_EQ(first.size(), 25u);
  EXPECT_EQ(first[0], (Json{{"playerId", players_[29].id}, {"displayName", "P29"}, {"value", 2900}, {"position", 0}}));
  // The position counts over the whole board and not within the page, as the second page shows:
  // its fifth entry has 25 + 4 = 29.
  EXPECT_EQ(first[24]["position"], 24);
  const Json second = Call(me, P::kGetLeaderboard, {{"statisticName", "ps"}, {"startPosition", 25}, {"maxResults", 25}})
                          .Data()["entries"];
  // Only five of the thirty players are left after position 24, so the page is shorter than
  // maxResults. P00 is listed although its score is 0.
  EXPECT_EQ(Names(second), (std::vector<std::string>{"P04", "P03", "P02", "P01", "P00"}));
  EXPECT_EQ(second[4]["position"], 29);
  // An unknown statistic is an empty board, not an error.
  EXPECT_EQ(Call(me, P::kGetLeaderboard, {{"statisticName", "nothing"}, {"maxResults", 25}}).Data()["entries"],
            Json::array());
}

TEST_F(LeaderboardTest, AroundThePlayerCentresThePlayer) {
  const Json around =
      Call(players_[15], P::kGetLeaderboardAroundPlayer, {{"statisticName", "ps"}, {"maxResults", 5}}).Data()["entries"];
  // With five entries the player sits in the middle, two above and two below. P15 is at 29 - 15 =
  // 14, which is index 2 here.
  EXPECT_EQ(Names(around), (std::vector<std::string>{"P17", "P16", "P15", "P14", "P13"}));
  EXPECT_EQ(around[2]["position"], 14);
  const Json top =
      Call(players_[29], P::kGetLeaderboardAroundPlayer, {{"statisticName", "ps"}, {"maxResults", 5}}).Data()["entries"];
  // Nobody ranks above P29, so the window starts with the player instead of centring it.
  EXPECT_EQ(top[0]["displayName"], "P29");
}

TEST_F(LeaderboardTest, FriendBoardsHoldTheFriendsAndThePlayer) {
  const Player& me = players_[10];
  for (const int friendIndex : {3, 20, 25})
    ASSERT_EQ(Call(me, P::kAddFriend, {{"friendPlayerId", players_[friendIndex].id}}).Code(), 0);
  const Json board = Call(me, P::kGetFriendLeaderboard, {{"statisticName", "ps"}, {"maxResults", 25}}).Data()["entries"];
  EXPECT_EQ(Names(board), (std::vector<std::string>{"P25", "P20", "P10", "P03"}));
  // Positions are counted among the friends alone: P03 is 3 here but would be 26 on the global
  // board.
  EXPECT_EQ(board[3]["position"], 3);
  const Json around =
      Call(me, P::kGetFriendLeaderboardAroundPlayer, {{"statisticName", "ps"}, {"maxResults", 1}}).Data()["entries"];
  // A window of one holds just the player asking.
  EXPECT_EQ(Names(around), (std::vector<std::string>{"P10"}));
  const Json paged =
      Call(me, P::kGetFriendLeaderboard, {{"statisticName", "ps"}, {"startPosition", 2}, {"maxResults", 25}}).Data()["entries"];
  EXPECT_EQ(Names(paged), (std::vector<std::string>{"P10", "P03"}));
}

TEST_F(LeaderboardTest, BoardRequestsOutOfRangeAreRefused) {
  const Player& me = players_[0];
  // Both ends of maxResults are probed (0 and 101) along with a negative start. A missing
  // statisticName gets a different code, 1400, from a value out of range, 1422.
  const struct {
    Json body;
    int code;
  } cases[] = {
      {{{"statisticName", "ps"}, {"maxResults", 0}}, 1422},
      {{{"statisticName", "ps"}, {"maxResults", 101}}, 1422},
      {{{"statisticName", "ps"}, {"startPosition", -1}, {"maxResults", 5}}, 1422},
      {{{"maxResults", 5}}, 1400},
  };
  for (const auto& c : cases) EXPECT_EQ(Call(me, P::kGetLeaderboard, c.body).Code(), c.code) << c.body.dump();
}

TEST_F(LeaderboardTest, BoardsWithPlayerDataShowOnlyPublicFields) {
  ASSERT_EQ(Call(players_[29], P::kUpdateUserData, {{"data", {{"secret", "hidden"}, {"country_code", "us"}}}}).Code(), 0);
  const Json board =
      FunctionResult(players_[0], "getLeaderboardsWithPlayerData", {{"statName", "ps"}, {"startPos", 0}, {"maxResults", 2}});
  ASSERT_EQ(board["Leaderboard"].size(), 2u);
  // The comparison is exact, so neither "secret" nor the uploaded tot_xp may show up. Index 0 is
  // P29, whose lvl still comes from the fixture because the later update only adds keys.
  EXPECT_EQ(board["Leaderboard"][0]["Data"], (Json{{"country_code", "us"}, {"lvl", "3"}}));
}

TEST_F(LeaderboardTest, FriendListByIdAndNameAndReports) {
  const Player& me = players_[0];
  EXPECT_EQ(Call(me, P::kAddFriend, {{"friendDisplayName", "p07"}}).Code(), 0) << "names match in any case";
  // Adding a friend twice succeeds, and "created" tells the caller that nothing changed.
  EXPECT_EQ(Call(me, P::kAddFriend, {{"friendDisplayName", "P07"}}).Data()["created"], false);
  EXPECT_EQ(Call(me, P::kAddFriend, {{"friendDisplayName", "Nobody"}}).Code(), 1001);
  EXPECT_EQ(Call(me, P::kAddFriend, {{"friendPlayerId", me.id}}).Code(), 1422);
  // The two ways to name a friend exclude each other, so giving both is a malformed request even
  // though one of them is valid.
  EXPECT_EQ(Call(me, P::kAddFriend, {{"friendPlayerId", me.id}, {"friendDisplayName", "P07"}}).Code(), 1400);
  EXPECT_EQ(Call(me, P::kGetFriendsList).Data()["friends"][0]["displayName"], "P07");
  EXPECT_EQ(Call(me, P::kRemoveFriend, {{"friendPlayerId", players_[7].id}}).Code(), 0);
  EXPECT_EQ(Call(me, P::kGetFriendsList).Data()["friends"], Json::array());

  EXPECT_EQ(Call(me, P::kReportPlayer, {{"reporteeId", players_[5].id}, {"comment", "rude in chat"}}).Code(), 0);
  // A comment of blanks counts as empty. The last report below has 1001 characters and gets the
  // separate code for being too long.
  EXPECT_EQ(Call(me, P::kReportPlayer, {{"reporteeId", players_[5].id}, {"comment", "  "}}).Code(), 1422);
  EXPECT_EQ(Call(me, P::kReportPlayer, {{"reporteeId", "NOBODY"}, {"comment", "x"}}).Code(), 1001);
  EXPECT_EQ(Call(me, P::kReportPlayer, {{"reporteeId", players_[5].id}, {"comment", std::string(1001, 'x')}}).Code(), 1413);
}

class FriendLimitTest : public CloudTest {
 protected:
  void Configure(CloudServerSettings& s) override { s.limits.maxFriends = 3; }
};

TEST_F(FriendLimitTest, FriendListAndAcceptsStopAtTheLimit) {
  const Player me = Guest("device-me", "Mina");
  std::vector<Player> others;
  for (int i = 0; i < 4; ++i) others.push_back(Guest("device-" + std::to_string(i), "Other" + std::to_string(i)));
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Call(me, P::kAddFriend, {{"friendPlayerId", others[i].id}}).Code(), 0);
  EXPECT_EQ(Call(me, P::kAddFriend, {{"friendPlayerId", others[3].id}}).Code(), 1420);
  // A full list still accepts a friend it already holds, since that adds no entry.
  EXPECT_EQ(Call(me, P::kAddFriend, {{"friendPlayerId", others[0].id}}).Code(), 0) << "one already there is fine";
  FunctionResult(others[3], "sendFriendRequest", {{"playerID", me.id}});
  // Accepting a request would add a fourth friend, so it meets the same limit as adding one
  // directly.
  EXPECT_EQ(Function(me, "acceptFriendRequest", {{"playerID", others[3].id}}).Code(), 1420);
}

}  // namespace
}  // namespace services::test
