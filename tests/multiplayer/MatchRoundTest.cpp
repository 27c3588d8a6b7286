// The round rules of the mission controller's match half, against a room that a test sets.
#include "content/Content.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TestDriver.h"
#include "missions/GameManager.h"
#include "missions/MatchRoom.h"
#include "ui/UILabel.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Mode = MultiplayerGameMode;

// Registers itself as the match room for as long as it lives, so the controller under test talks
// to it instead of a real connection. Tests set the plain fields to choose what the room answers,
// and read the counters to see which actions the controller asked for and how often.
class FakeRoom : public MatchRoom {
 public:
  FakeRoom() { MatchRoom::Register(*this); }
  ~FakeRoom() override { MatchRoom::Unregister(*this); }

  bool inRoom = true;
  bool master = true;
  int players = 1;
  // The transparent comparator lets RoomInt look a string_view up without building a string first.
  std::map<std::string, int, std::less<>> ints;
  // An empty list and no list are different answers here: the default is a list without players,
  // and reset() gives the nullopt of a room that has no list at all.
  std::optional<std::vector<RankedPlayer>> ranked = std::vector<RankedPlayer>{};
  std::vector<TeamMember> members;
  int roundStarts = 0, closes = 0, kills = 0, stops = 0, results = 0;

  bool IsConnectedAndInRoom() const override { return inRoom; }
  void Reconnect() override {}
  RoomState ReadRoom() const override { return {}; }
  void EnterRoom(const std::string&) override {}
  bool IsMasterClient() const override { return master; }
  int PlayerCount() const override { return players; }
  // A key that was not set gives nullopt rather than 0, so a test can tell a missing score from a
  // score of zero.
  std::optional<int> RoomInt(std::string_view key) const override {
    const auto it = ints.find(key);
    return it == ints.end() ? std::nullopt : std::optional<int>(it->second);
  }
  void SetRoomInt(std::string_view key, int value) override { ints[std::string(key)] = value; }
  // Text is made from the same map as the numbers, so a stored 4 reads as "4" and the two views
  // cannot disagree.
  std::optional<std::string> RoomText(std::string_view key) const override {
    const auto value = RoomInt(key);
    return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
  }
  void StartRoundTimer() override { ++roundStarts; }
  void SubscribeRoundFinished() override {}
  void CloseRoom() override { ++closes; }
  void KillAllZombies() override { ++kills; }
  void StopZombieLoops() override { ++stops; }
  void ShowResults() override { ++results; }
  std::optional<std::vector<RankedPlayer>> RankedPlayers() const override { return ranked; }
  std::vector<TeamMember> TeamMembers() const override { return members; }
  std::string LocalUserId() const override { return "me"; }
  std::string LocalNickName() const override { return "Me"; }
  std::string GameModeIcon(int) const override { return {}; }
  void LeaveMatchScene() override {}
};

// Builds a network-type controller on its own object, with a separate label in each slot the tests
// read or write. A test then sets the mode and the room's fields before it calls a round method.
class MatchRound : public ::testing::Test {
 protected:
  MatchRound() {
    RegisterContent();
    engine::GameObject& managers = engine::GameObject::Create("SceneManager");
    game = &managers.AddComponent<GameManager>();
    game->CurrentGameTypeValue = GameType::NETWORK;
    for (auto* slot : {&game->lblObjective, &game->lblFinishGame, &game->teamWin, &game->ctfRed, &game->ctfBlue,
                       &game->teamRedFinal, &game->teamBlueFinal})
      *slot = engine::GameObject::Create("label", &managers.transform()).AddComponent<ui::UILabel>();
    driver.Frames(1);  // the controller reads its room when it starts
  }

  // Declaration order matters: the driver and the room are built before the constructor body
  // creates the controller and steps a frame, so the room is already registered by then.
  // Destruction runs the other way, and the room unregisters while the driver still exists.
  engine::TestDriver driver;
  FakeRoom room;
  GameManager* game = nullptr;
};

TEST_F(MatchRound, TheWinningTeamHasMoreKillsAndEqualScoresAreADraw) {
  game->CurrentGameMode = Mode::TEAM_DEATHMATCH;
  struct Case {
    int redKills, blueKills, winner;
  };
  for (const Case c : {Case{3, 3, 0}, Case{4, 3, 1}, Case{2, 3, 2}, Case{0, 0, 0}}) {
    // The third member has no team and more kills than either side in every case. With 0:0 the
    // answer is still a draw, so those 7 kills count for nobody.
    room.members = {{1, c.redKills}, {2, c.blueKills}, {0, 7}};
    EXPECT_EQ(game->GetWinningTeam(), c.winner) << c.redKills << ":" << c.blueKills;
  }
}

TEST_F(MatchRound, CaptureTheFlagEndsAtFiveCapturesAndMissingScoresAreAnError) {
  game->CurrentGameMode = Mode::CAPTURE_THE_FLAG;
  room.ints = {{"CTFR", 4}, {"CTFB", 0}};
  EXPECT_FALSE(game->IsCTFMatchEnd());
  EXPECT_EQ(game->CalculateTeamScore(1), 4);
  room.ints["CTFB"] = 5;
  EXPECT_TRUE(game->IsCTFMatchEnd());
  EXPECT_EQ(game->GetWinningTeam(), 2);

  // With both keys gone the score is -1 instead of 0, the match counts as ended and the error is
  // logged.
  room.ints.clear();
  engine::LogCapture log;
  EXPECT_EQ(game->CalculateTeamScore(1), -1);
  EXPECT_TRUE(game->IsCTFMatchEnd());
  EXPECT_TRUE(log.Contains("Fatal error: room properties is null!"));
}

TEST_F(MatchRound, TheBestPlayerIsTheFirstInRoomOrderAmongEqualScores) {
  // Bob and Cid tie at 30 and Bob comes first in the list, so he wins. When all scores are 0, the
  // first player, Ann, still wins.
  room.ranked = std::vector<MatchRoom::RankedPlayer>{{"a", "Ann", 10}, {"b", "Bob", 30}, {"c", "Cid", 30}};
  ASSERT_TRUE(game->GetWinningPlayer());
  EXPECT_EQ(game->GetWinningPlayer()->nickName, "Bob");
  room.ranked = std::vector<MatchRoom::RankedPlayer>{{"a", "Ann", 0}, {"b", "Bob", 0}};
  EXPECT_EQ(game->GetWinningPlayer()->nickName, "Ann");
  room.ranked.reset();
  EXPECT_FALSE(game->GetWinningPlayer());

  // Without a list the banner names the local player.
  game->CurrentGameMode = Mode::DEATHMATCH;
  game->EndNetworkGame();
  EXPECT_NE(game->lblFinishGame->text().find("Me"), std::string::npos) << game->lblFinishGame->text();
}

TEST_F(MatchRound, OnlyTheRoundsEndEndsTheRoundAndASecondEndChangesNothing) {
  game->CurrentGameMode = Mode::TEAM_DEATHMATCH;
  room.members = {{1, 2}, {2, 2}};
  // Arguments 1 and 3 leave the round open; of the values tried here, only 0 ends it.
  game->FinishRound(1);
  game->FinishRound(3);
  EXPECT_FALSE(game->IsGameEnded);
  game->IsMatchRunning = true;
  game->ctfRed->SetText("2");
  game->ctfBlue->SetText("2");
  game->FinishRound(0);
  // The round has ended already, so this second end must leave each of the room's counters below
  // at 1.
  game->EndNetworkGame();
  EXPECT_TRUE(game->IsGameEnded);
  EXPECT_FALSE(game->IsMatchRunning);
  EXPECT_EQ(room.closes, 1);
  EXPECT_EQ(room.kills, 1);
  EXPECT_EQ(room.stops, 1);
  EXPECT_EQ(game->teamRedFinal->text(), "2");
  EXPECT_NE(game->teamWin->text().find(LocMan::Get("UI_MSG_MATCH_DRAW")), std::string::npos);

  // The results wait four seconds of game time, which the slowed banner stretches.
  driver.Seconds(3.0f);
  EXPECT_EQ(room.results, 0);
  ASSERT_TRUE(driver.RunUntil([&] { return room.results == 1; }, 2000.0f));
}

TEST_F(MatchRound, ALoneMasterWaitsAndTheRoundStartsOnceASecondPlayerIsThere) {
  game->CurrentGameMode = Mode::SURVIVAL_COOP_PVE;
  game->StartNetworkGame();
  // The repeated call must not set up a second wait that would start the round twice; the final
  // count of 1 covers this.
  game->StartNetworkGame();
  driver.Seconds(2.5f);
  EXPECT_EQ(room.roundStarts, 0);
  EXPECT_EQ(game->lblObjective->text(), LocMan::Get("UI_MATCH_WAIT"));
  room.players = 2;
  // The 1.1 seconds are long enough to include the next check, which now finds two players.
  driver.Seconds(1.1f);
  EXPECT_EQ(room.roundStarts, 1);
  EXPECT_FALSE(game->checkIfEnough);
  driver.Seconds(3.0f);
  EXPECT_EQ(room.roundStarts, 1);
}

TEST_F(MatchRound, AClientStartsItsRoundAtTheFirstCheckWhenTheRoomIsRunning) {
  room.master = false;
  room.ints["RS"] = 1;
  game->StartNetworkGame();
  // The first check comes about one second after the start: nothing has happened at 0.9 seconds,
  // and the round has started by 1.1.
  driver.Seconds(0.9f);
  EXPECT_EQ(room.roundStarts, 0);
  driver.Seconds(0.2f);
  EXPECT_EQ(room.roundStarts, 1);
  EXPECT_TRUE(game->IsMatchRunning);
  // Once running, a further start is nothing.
  game->StartNetworkGame();
  driver.Seconds(2.0f);
  EXPECT_EQ(room.roundStarts, 1);
}

}  // namespace
