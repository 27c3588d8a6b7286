/*
 * Drives the server's Lobby directly, with no network and no real clock. Each test hands it
 * messages for a session together with a time in milliseconds, moves time on with Tick, and reads
 * what was sent from a recording sink or looks into the room itself. Because time is just an
 * argument, limits can be tested to the exact millisecond. The fixture connects sessions 1 to 3
 * before each test, and sessions take their actor numbers in the order they enter a room.
 */
#include <gtest/gtest.h>

#include "services/rooms/server/Lobby.h"

namespace services::rooms {
namespace {

// Records what the rules send, per session.
class RecordingSink : public MessageSink {
 public:
  void Send(std::span<const SessionId> to, const Message& message, std::uint8_t) override {
    for (const SessionId id : to) sent[id].push_back(message);
  }
  // Counts the copies made for later replay, so a test can show that a joiner causes no new one.
  std::shared_ptr<const void> Keep(const Message& message) override {
    ++kept;
    return std::make_shared<const Message>(message);
  }
  // Records the kept copy and ignores the message passed beside it, so the tests see what a replay
  // really holds. The cast is valid because Keep stores a Message behind the untyped pointer. The
  // count goes up once per recipient.
  void SendKept(std::span<const SessionId> to, const std::shared_ptr<const void>& copy, const Message&) override {
    for (const SessionId id : to) {
      sent[id].push_back(*static_cast<const Message*>(copy.get()));
      ++replayed;
    }
  }
  int kept = 0, replayed = 0;
  // Gives the messages of one type sent to a session, oldest first, so back() is the latest. The
  // vector is a copy: it does not grow with later sends, and a session that was sent nothing gives
  // an empty one.
  template <class T>
  std::vector<T> Of(SessionId id) const {
    std::vector<T> found;
    if (const auto it = sent.find(id); it != sent.end())
      for (const Message& m : it->second)
        if (const auto* t = std::get_if<T>(&m)) found.push_back(*t);
    return found;
  }
  std::map<SessionId, std::vector<Message>> sent;
};

class LobbyRulesTest : public ::testing::Test {
 protected:
  // The lobby is handed the sink while it is being built, so the sink must stay declared before
  // it. That order also destroys the lobby first.
  explicit LobbyRulesTest(RoomLimits limits = {}) : lobby(limits, sink, 7) {
    for (SessionId s = 1; s <= 3; ++s) lobby.Connect(s, "user" + std::to_string(s), "nick" + std::to_string(s));
  }
  RecordingSink sink;
  Lobby lobby;
};

// The link is lost at 1000 and the seat lasts 10 seconds, so it must still be there at 10999 and
// be gone at 11000. The other player hears of it twice: first as inactive, then as gone for good.
TEST_F(LobbyRulesTest, AnInactiveSeatIsKeptForItsTimeToLiveThenGivenUp) {
  RoomOptions options;
  options.playerTtlSeconds = 10;
  lobby.Handle(1, CreateRoom{"ttl", options}, 0);
  lobby.Handle(2, JoinRoom{"ttl", false}, 0);
  // View ids are split into ranges by actor, and this one lies in the range of actor 2, who may
  // therefore create it.
  const std::int32_t viewOfTwo = 2 * kViewsPerActor + 1;
  lobby.Handle(2, Instantiate{viewOfTwo, "Player", {}, {}, 0, false}, 0);
  lobby.Handle(2, Rpc{viewOfTwo, "SetTeam", RpcTarget::AllBuffered, 0, {std::uint8_t{1}}}, 0);

  lobby.Disconnect(2, 1000);  // a lost link: inactive, seat kept
  ASSERT_EQ(sink.Of<PlayerLeft>(1).size(), 1u);
  EXPECT_TRUE(sink.Of<PlayerLeft>(1).back().inactive);
  lobby.Tick(10999);
  EXPECT_EQ(lobby.FindRoom("ttl")->players.size(), 2u);

  lobby.Tick(11000);
  const auto left = sink.Of<PlayerLeft>(1);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_FALSE(left.back().inactive);
  EXPECT_EQ(sink.Of<Destroyed>(1).size(), 1u);  // its view goes with it
  EXPECT_EQ(lobby.FindRoom("ttl")->players.size(), 1u);
  // The buffered SetTeam call has to go with its sender, or later joiners would be sent a call on
  // a view that no longer exists.
  EXPECT_TRUE(lobby.FindRoom("ttl")->buffered.empty());
}

// Both players leave as inactive with seats good for 60 seconds, yet the room ends at 20 ms with
// the second one. Kept seats alone do not hold a room open, so the rejoin at 30 ms finds nothing.
TEST_F(LobbyRulesTest, TheRoomGoesWhenItsLastActivePlayerDoes) {
  RoomOptions options;
  options.playerTtlSeconds = 60;
  lobby.Handle(1, CreateRoom{"last", options}, 0);
  lobby.Handle(2, JoinRoom{"last", false}, 0);
  lobby.Handle(1, LeaveRoom{true}, 10);
  EXPECT_NE(lobby.FindRoom("last"), nullptr);
  EXPECT_EQ(sink.Of<MasterChanged>(2).back().masterActor, 2);
  lobby.Handle(2, LeaveRoom{true}, 20);
  EXPECT_EQ(lobby.FindRoom("last"), nullptr);
  // Nothing is left to rejoin.
  lobby.Handle(1, JoinRoom{"last", true}, 30);
  EXPECT_EQ(sink.Of<OperationFailed>(1).back().code, ErrorCode::RoomNotFound);
}

TEST_F(LobbyRulesTest, TheLobbyHearsOfChangesAtMostEveryPushInterval) {
  lobby.Handle(3, JoinLobby{}, 0);
  ASSERT_EQ(sink.Of<RoomList>(3).size(), 1u);  // at once on joining
  lobby.Tick(0);
  // Counted after the first Tick, so a list sent by that Tick is not mistaken for one caused by
  // the rooms created below.
  const std::size_t before = sink.Of<RoomList>(3).size();
  lobby.Handle(1, CreateRoom{"a", {}}, 10);
  lobby.Tick(10);
  lobby.Handle(2, CreateRoom{"b", {}}, 20);
  lobby.Tick(20);
  EXPECT_EQ(sink.Of<RoomList>(3).size(), before);
  // By now the interval has passed and both new rooms go out in a single list, hence one message
  // more and not two.
  lobby.Tick(300);
  const auto lists = sink.Of<RoomList>(3);
  ASSERT_EQ(lists.size(), before + 1);
  ASSERT_EQ(lists.back().rooms.size(), 2u);
  EXPECT_EQ(lists.back().rooms[0].name, "a");
  EXPECT_EQ(sink.Of<LobbyStats>(3).back().playersInRooms, 2u);
  EXPECT_EQ(sink.Of<LobbyStats>(3).back().playersOnMaster, 1u);
}

// Actor 2 tries a view in actor 1's range, then a room object in its own range, and both are
// refused. Control of a room object follows the master, not the id range: the flag lies in actor
// 1's range, yet actor 2 may stream it once it is master.
TEST_F(LobbyRulesTest, ViewsAndStreamsBelongToTheirController) {
  lobby.Handle(1, CreateRoom{"views", {}}, 0);
  lobby.Handle(2, JoinRoom{"views", false}, 0);
  // Another player's range, and a room object from a non-master, are refused.
  lobby.Handle(2, Instantiate{1 * kViewsPerActor + 5, "X", {}, {}, 0, false}, 0);
  lobby.Handle(2, Instantiate{2 * kViewsPerActor + 5, "Flag", {}, {}, 0, true}, 0);
  const auto failures = sink.Of<OperationFailed>(2);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].code, ErrorCode::NotAllowed);
  EXPECT_EQ(failures[1].code, ErrorCode::NotAllowed);

  const std::int32_t flag = 1 * kViewsPerActor + 1;
  lobby.Handle(1, Instantiate{flag, "TeamFlag", {}, {}, 0, true}, 0);
  lobby.Handle(2, Stream{flag, 1, {true}}, 0);  // not its controller
  lobby.Handle(2, Destroy{flag}, 0);
  // The refused stream must not reach the master either. The error checked next comes from the
  // Destroy, the last message handled.
  EXPECT_TRUE(sink.Of<StreamData>(1).empty());
  EXPECT_EQ(sink.Of<OperationFailed>(2).back().code, ErrorCode::NotAllowed);

  // The master's leaving hands the room object to the next master, stream and all.
  lobby.Handle(1, LeaveRoom{false}, 0);
  lobby.Connect(3, "user3", "nick3");
  lobby.Handle(3, JoinRoom{"views", false}, 0);
  lobby.Handle(2, Stream{flag, 2, {true}}, 0);
  ASSERT_EQ(sink.Of<StreamData>(3).size(), 1u);
  EXPECT_EQ(sink.Of<StreamData>(3).back().sender, 2);
  EXPECT_EQ(sink.Of<Instantiated>(3).size(), 1u);  // the flag outlived its creator
}

// Each sender has its own byte share for buffered calls. The loop sends at least one blob more
// than the share can hold, so the last call must fail, and the master's later call shows that one
// player's spam does not use up another's share.
TEST_F(LobbyRulesTest, BufferedCallsAreKeptOnceBoundedPerSenderAndReplayedFromTheOneCopy) {
  RoomOptions options;
  options.playerTtlSeconds = 0;
  lobby.Handle(1, CreateRoom{"buf", options}, 0);
  lobby.Handle(2, JoinRoom{"buf", false}, 0);
  const RoomLimits limits;
  const std::string blob(10 * 1024, 'x');
  // A player other than the master fills its own share and no more.
  for (std::size_t i = 0; i < limits.maxBufferedBytesPerSender / blob.size() + 2; ++i)
    lobby.Handle(2, Rpc{1, "Spam", RpcTarget::AllBuffered, 0, {blob}}, 0);
  const auto [twoCalls, twoBytes] = lobby.FindRoom("buf")->BufferedBy(2);
  EXPECT_LE(twoBytes, limits.maxBufferedBytesPerSender);
  // Allows two blobs of slack, because the last whole call that fits leaves a gap and each call
  // may count for more than its blob.
  EXPECT_GT(twoBytes + blob.size() * 2, limits.maxBufferedBytesPerSender) << "its share was used, not less";
  EXPECT_FALSE(sink.Of<OperationFailed>(2).empty());
  EXPECT_EQ(sink.Of<OperationFailed>(2).back().code, ErrorCode::LimitReached);
  // The master's share is still whole.
  lobby.Handle(1, Rpc{1, "State", RpcTarget::AllBuffered, 0, {blob}}, 0);
  EXPECT_EQ(lobby.FindRoom("buf")->BufferedBy(1).first, 1u);
  EXPECT_TRUE(sink.Of<OperationFailed>(1).empty());

  // Joiners coming and going are sent the kept copies; nothing is copied for them.
  const int keptBefore = sink.kept;
  for (int cycle = 0; cycle < 10; ++cycle) {
    lobby.Handle(3, JoinRoom{"buf", false}, 0);
    lobby.Handle(3, LeaveRoom{false}, 0);
  }
  EXPECT_EQ(sink.kept, keptBefore);
  // Each of the ten joins replays all kept calls: those of player 2 plus the master's one.
  EXPECT_EQ(sink.replayed, 10 * static_cast<int>(twoCalls + 1));
}

class ReservationTest : public LobbyRulesTest {
 protected:
  // Limits() is static because its result is needed for the base class, before any part of this
  // object exists.
  ReservationTest() : LobbyRulesTest(Limits()) {}
  static RoomLimits Limits() {
    RoomLimits l;
    l.reservationSeconds = 30;
    return l;
  }
};

// The room of four is filled by its creator, player 2 and two absent friends. The friends' seats
// are taken at 1000 and last 30 seconds, so player 3 is refused at 2000 and let in at 31000.
TEST_F(ReservationTest, AKeptSeatLapsesAfterItsTimeOrWhenItsHolderLeaves) {
  lobby.Connect(4, "user4", "nick4");
  RoomOptions options;
  options.maxPlayers = 4;
  lobby.Handle(1, CreateRoom{"four", options}, 0);
  // Player 2 comes with two friends who may never come.
  lobby.Handle(2, JoinRandomRoom{"", 0, MatchMode::FillRoom, {"ghost1", "ghost2"}}, 1000);
  ASSERT_EQ(lobby.FindRoom("four")->SlotsTaken(), 4u);
  lobby.Handle(3, JoinRoom{"four", false}, 2000);
  EXPECT_EQ(sink.Of<OperationFailed>(3).back().code, ErrorCode::RoomFull);

  lobby.Tick(1000 + 30'000);
  EXPECT_EQ(lobby.FindRoom("four")->SlotsTaken(), 2u) << "the seats lapse";
  lobby.Handle(3, JoinRoom{"four", false}, 31'000);
  EXPECT_EQ(sink.Of<JoinedRoom>(3).size(), 1u);

  lobby.Handle(3, LeaveRoom{false}, 31'500);
  lobby.Handle(4, JoinRandomRoom{"", 0, MatchMode::FillRoom, {"ghost3"}}, 32'000);
  ASSERT_EQ(lobby.FindRoom("four")->SlotsTaken(), 4u);
  // The seat for ghost3 was kept at 32000 and would last until 62000, so at 33000 only the
  // holder's leaving can free it. Players 1 and 2 remain.
  lobby.Handle(4, LeaveRoom{false}, 33'000);
  EXPECT_EQ(lobby.FindRoom("four")->SlotsTaken(), 2u) << "the seat goes with the player who kept it";
}

}  // namespace
}  // namespace services::rooms
