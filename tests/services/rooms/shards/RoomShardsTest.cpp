/*
 * Checks that a server split over several transport hosts still acts as one for rooms, the lobby
 * list, reserved and kept seats and the limit per address. OnHost reconnects a player until it
 * sits on the wanted host; the tests then act through the clients and wait with PumpUntil. Hosts 0
 * to 2 are named here, so the build has to set ROOMS_TEST_SHARDS to 3. The last test needs no
 * server and covers reading the host count from JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/services/rooms/RoomsHarness.h"

namespace services::rooms {
namespace {

RoomOptions Options(std::uint8_t maxPlayers, PropertyTable properties = {}, std::uint32_t ttl = 0) {
  RoomOptions o;
  o.maxPlayers = maxPlayers;
  o.playerTtlSeconds = ttl;
  o.properties = std::move(properties);
  o.lobbyProperties = {"C0", "C1"};
  return o;
}

// Which host takes a connection is the kernel's choice, from the client's port: these tests
// connect until the player sits on the host they want.
class RoomShardsTest : public RoomsHarness {
 protected:
  RoomClient& OnHost(int host, const std::string& id) {
    // If connections spread evenly over three hosts, a try misses two times in three, and 64
    // misses in a row have a chance of about 5 in a million million.
    for (int attempt = 0; attempt < 64; ++attempt) {
      RoomClient& c = Connected(id);
      if (server_->HostOf(id) == host) return c;
      c.Disconnect();
      // The server has to forget the player first, or the next try would meet a connection that is
      // still live. The dropped client stays in clients_.
      EXPECT_TRUE(PumpUntil([&] { return server_->HostOf(id) == -1; }));
    }
    ADD_FAILURE() << id << " never landed on host " << host;
    return *clients_.back();
  }
};

TEST_F(RoomShardsTest, PlayersOnDifferentHostsShareOneRoomAndOneOrderOfCalls) {
  ASSERT_EQ(server_->HostCount(), 3);
  // No player of the room sits on host 2, so the list the watcher gets has to cross hosts.
  RoomClient& watcher = OnHost(2, "watcher");
  ASSERT_TRUE(watcher.JoinLobby());
  RoomClient& a = OnHost(0, "a");
  ASSERT_TRUE(a.CreateRoom("shared", Options(4, {{"C0", std::string("Motel_1")}})));
  ASSERT_TRUE(PumpUntil([&] { return a.InRoom(); }));
  RoomClient& b = OnHost(1, "b");
  ASSERT_TRUE(b.JoinRoom("shared"));
  ASSERT_TRUE(PumpUntil([&] { return b.InRoom() && a.Room()->players.size() == 2; }));
  EXPECT_EQ(b.Room()->players.size(), 2u);

  // The lobby's list is one list, whichever host the room's players are on.
  ASSERT_TRUE(PumpUntil([&] { return watcher.RoomList().size() == 1 && watcher.RoomList()[0].playerCount == 2; }));
  EXPECT_EQ(watcher.RoomList()[0].name, "shared");
  // The counts travel in a message of their own, which may come after the list.
  EXPECT_TRUE(PumpUntil([&] { return watcher.Statistics().playersInRooms == 2u; }))
      << watcher.Statistics().playersInRooms;

  std::vector<std::vector<std::string>> seen(2);
  RoomClient* players[] = {&a, &b};
  for (int i = 0; i < 2; ++i)
    players[i]->RegisterRpc("Hit", {ValueType::Int32}, [&seen, i](const RpcInfo& info, const std::vector<Value>& args) {
      seen[static_cast<std::size_t>(i)].push_back(std::to_string(info.sender) + ":" +
                                                  std::to_string(std::get<std::int32_t>(args[0])));
    });
  for (std::int32_t n = 0; n < 30; ++n) {
    a.Rpc(1, "Hit", RpcTarget::All, {n});
    b.Rpc(1, "Hit", RpcTarget::All, {n});
  }
  // Two senders with 30 calls each make 60 entries at each player, senders included. How the two
  // streams mix is open, but an entry such as "1:7" must stand at the same place in both lists.
  ASSERT_TRUE(PumpUntil([&] { return seen[0].size() == 60 && seen[1].size() == 60; }));
  EXPECT_EQ(seen[0], seen[1]);

  // Leaving hands the master over across hosts too.
  ASSERT_TRUE(a.LeaveRoom(false));
  ASSERT_TRUE(PumpUntil([&] { return b.IsMasterClient() && b.Room()->players.size() == 1; }));
}

TEST_F(RoomShardsTest, RandomJoinAndReservedSeatsSpanTheHosts) {
  OnHost(0, "zero");
  ASSERT_TRUE(clients_.back()->CreateRoom("on-zero", Options(4, {{"C1", std::int32_t{2}}})));
  RoomClient& one = OnHost(1, "one");
  ASSERT_TRUE(one.CreateRoom("on-one", Options(3, {{"C1", std::int32_t{4}}})));
  // Nothing else waits for the first room, so the server's count of 2 shows that both exist before
  // the random join.
  ASSERT_TRUE(PumpUntil([&] { return one.InRoom() && server_->GetCounters().rooms == 2; }));

  RoomClient& seeker = OnHost(2, "seeker");
  // Only "on-one" has C1 at 4. Its 3 seats then go to the creator, the seeker and the one held for
  // "friend", so it is full with two players inside.
  ASSERT_TRUE(seeker.JoinRandomRoom({"C1 = 4", 0, MatchMode::FillRoom, {"friend"}}));
  ASSERT_TRUE(PumpUntil([&] { return seeker.InRoom(); }));
  EXPECT_EQ(seeker.Room()->name, "on-one");

  // The last seat is the friend's: a stranger is refused, the friend gets in from any host.
  RoomClient& stranger = OnHost(0, "stranger");
  ErrorCode code{};
  stranger.callbacks().onJoinRoomFailed = [&](ErrorCode e, const std::string&) { code = e; };
  ASSERT_TRUE(stranger.JoinRoom("on-one"));
  ASSERT_TRUE(PumpUntil([&] { return code == ErrorCode::RoomFull; }));
  // On the same host as the stranger, so it is the player id that decides.
  RoomClient& buddy = OnHost(0, "friend");
  ASSERT_TRUE(buddy.JoinRoom("on-one"));
  ASSERT_TRUE(PumpUntil([&] { return buddy.InRoom() && one.Room()->players.size() == 3; }));
}

// A player's newer connection wins wherever it lands, and finds its kept seat.
TEST_F(RoomShardsTest, ANewerConnectionOnAnotherHostReplacesTheOlderOne) {
  RoomClient& first = OnHost(0, "p");
  DisconnectCause cause = DisconnectCause::None;
  first.callbacks().onDisconnected = [&](DisconnectCause c) { cause = c; };
  ASSERT_TRUE(first.CreateRoom("kept", Options(4, {}, 60)));
  ASSERT_TRUE(PumpUntil([&] { return first.InRoom(); }));
  const std::int32_t actor = first.LocalActor();
  RoomClient& keeper = OnHost(2, "keeper");
  ASSERT_TRUE(keeper.JoinRoom("kept"));
  ASSERT_TRUE(PumpUntil([&] { return keeper.InRoom(); }));

  RoomClient* second = nullptr;
  // OnHost won't do here, as it disconnects each miss. These tries stay connected, and each newer
  // one replaces the one before until one lands on host 1.
  for (int attempt = 0; attempt < 64 && second == nullptr; ++attempt) {
    RoomClient& c = Connected("p");
    if (server_->HostOf("p") == 1) second = &c;
  }
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return cause == DisconnectCause::LoggedInElsewhere; }));
  ASSERT_TRUE(second->RejoinRoom("kept"));
  ASSERT_TRUE(PumpUntil([&] { return second->InRoom(); }));
  // The same actor number shows that the seat kept for 60 seconds was taken up again, not a new
  // one given.
  EXPECT_EQ(second->LocalActor(), actor);
}

// The bound on one address holds over all hosts together, not on each host alone.
TEST_F(RoomShardsTest, TheBoundOnOneAddressHoldsOverAllHosts) {
  RoomServerSettings settings = RoomServerSettings::Defaults();
  settings.maxConnectionsPerAddress = 4;
  StartServer(settings);
  // All clients come from 127.0.0.1. A limit counted per host would allow up to 12 over three
  // hosts, so a fifth could get in.
  for (int i = 0; i < 4; ++i) Connected("p" + std::to_string(i));
  RoomClient& extra = NewClient(ClientSettings());
  bool refused = false;
  extra.callbacks().onConnectFailed = [&](DisconnectCause) { refused = true; };
  extra.callbacks().onDisconnected = [&](DisconnectCause) { refused = true; };
  ASSERT_TRUE(extra.ConnectToRegion("eu", Ticket("extra", "extra")));
  ASSERT_TRUE(PumpUntil([&] { return refused; }));
  EXPECT_FALSE(extra.IsConnectedAndReady());

  // A place given up is free again.
  clients_.front()->Disconnect();
  // StartServer emptied the client list, so the front client is p0. Without this wait the next
  // connect could come before the place is free.
  ASSERT_TRUE(PumpUntil([&] { return server_->HostOf("p0") == -1; }));
  Connected("late");
}

TEST(RoomShardSettings, TheHostCountIsAWholeNumberFromOneTo64) {
  struct Case {
    const char* json;
    bool ok;
    int shards;
  };
  for (const Case& c : {Case{R"({"shards": 4})", true, 4}, Case{R"({"shards": 64})", true, 64},
                        Case{R"({"shards": 0})", false, 1}, Case{R"({"shards": 65})", false, 1},
                        Case{R"({"shards": "4"})", false, 1}, Case{R"({"shards": 2.5})", false, 1}}) {
    // A fresh object for each case: rejected input must leave the count at its initial 1, and a 64
    // left from the row before would spoil that check.
    RoomServerSettings settings;
    std::string error;
    EXPECT_EQ(settings.Apply(nlohmann::json::parse(c.json), error), c.ok) << c.json;
    EXPECT_EQ(settings.shards, c.shards) << c.json;
    EXPECT_EQ(error.empty(), c.ok) << c.json << ": " << error;
  }
}

}  // namespace
}  // namespace services::rooms
