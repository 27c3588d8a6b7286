/*
 * Tests the limits of the room service over real connections: answers bigger than a packet, the
 * life and scope of tickets, and the caps on pending, per-address and total connections.
 * RoomClient plays the game's side, while RawClient stands for a peer that says only what the test
 * tells it to. Nothing moves on a raw client until it is pumped, so the waits on raw clients pump
 * them in their condition. Tests that need other limits start a server with their own settings
 * before they connect anyone.
 */
#include <gtest/gtest.h>

#include "services/rooms/server/PeerTableWindow.h"
#include "tests/services/rooms/RoomsHarness.h"

namespace services::rooms {
namespace {

using RoomBoundsTest = RoomsHarness;

// Lists C0 alone for the lobby, so any other property stays inside the room. With an empty table
// there is nothing for the lobby to show.
RoomOptions Listed(PropertyTable properties) {
  RoomOptions o;
  o.maxPlayers = 8;
  o.properties = std::move(properties);
  o.lobbyProperties = {"C0"};
  return o;
}

TEST_F(RoomBoundsTest, AnswersLargerThanAPacketArriveWhole) {
  // Five rooms whose lobby-visible table is near its bound: the list is far larger than a
  // packet.
  RoomClient& watcher = InLobby("watcher");
  // Five of these texts make a room list of over 40 KB, which has to be split for sending and put
  // together again at the client.
  const std::string big(8150, 'm');
  for (int i = 0; i < 5; ++i) Creator("c" + std::to_string(i), "big" + std::to_string(i), Listed({{"C0", big}}));
  ASSERT_TRUE(PumpUntil([&] { return watcher.RoomList().size() == 5; }));
  for (const RoomInfo& info : watcher.RoomList()) EXPECT_EQ(info.properties, (PropertyTable{{"C0", big}}));

  // A sixth player joins five whose tables are near their bound.
  RoomClient& host = Creator("host", "tables", Listed({}));
  std::vector<RoomClient*> players{&host};
  for (int i = 0; i < 4; ++i) players.push_back(&Joiner("p" + std::to_string(i), "tables"));
  // Each player writes its own table, as writing another's would be refused.
  for (RoomClient* p : players) p->SetPlayerProperties(p->LocalActor(), {{"T", std::string(8100, 't')}});
  // The tables must have reached the server before the late player joins, because the test is
  // about one large answer to the join and not about later updates.
  Settle();
  RoomClient& late = Joiner("late", "tables");
  ASSERT_TRUE(late.InRoom());
  ASSERT_EQ(late.Room()->players.size(), 6u);
  for (const RoomMember& m : late.Room()->players) {
    // The late player has set no properties, so its own entry is not compared.
    if (m.actor == late.LocalActor()) continue;
    EXPECT_EQ(m.properties, (PropertyTable{{"T", std::string(8100, 't')}}));
  }
}

TEST_F(RoomBoundsTest, TicketsOpenOnlyTheRoomsOfTheirAppAndMustBeRenewed) {
  // Connects with the ticket and returns the cause of the refusal. The call itself succeeds, as
  // the ticket is judged by the server and not by the client.
  const auto refused = [&](const std::string& ticket) {
    RoomClient& c = NewClient(ClientSettings());
    EXPECT_TRUE(c.ConnectToRegion("eu", ticket));
    EXPECT_TRUE(PumpUntil([&] { return c.State() == ClientState::Disconnected; }));
    return c.LastDisconnectCause();
  };
  const std::int64_t now = ServiceTicket::NowUnix();
  EXPECT_EQ(refused(ServiceTicket::Issue({"p", "n", now + 600, "chat", "ashfang-test", {}}, kSecret)),
            DisconnectCause::InvalidTicket)
      << "a chat ticket";
  EXPECT_EQ(refused(ServiceTicket::Issue({"p", "n", now + 600, "rooms", "another-app", {}}, kSecret)),
            DisconnectCause::InvalidTicket)
      << "another application's ticket";

  RoomClient& renewer = NewClient(ClientSettings());
  RoomClient& idler = NewClient(ClientSettings());
  std::uint32_t warned = 0;
  std::vector<Operation> failed;
  renewer.callbacks().onTicketExpiring = [&](std::uint32_t left) { warned = left; };
  renewer.callbacks().onOperationFailed = [&](Operation op, ErrorCode, const std::string&) { failed.push_back(op); };
  ASSERT_TRUE(renewer.ConnectToRegion("eu", Ticket("renewer", "r", 90)));
  ASSERT_TRUE(idler.ConnectToRegion("eu", Ticket("idler", "i", 90)));
  ASSERT_TRUE(PumpUntil([&] { return renewer.IsConnectedAndReady() && idler.IsConnectedAndReady(); }));

  // The tickets were issued for 90 seconds, so a shift of 40 leaves about 50. That is inside the
  // warning window of 60 seconds, but neither ticket has run out yet.
  clockShift_ = 40;
  ASSERT_TRUE(PumpUntil([&] { return warned != 0; }));
  EXPECT_LE(warned, 60u);
  // The ticket is genuine but names another player. It has to fail as an operation without closing
  // the connection, as the renewal that follows uses the same link.
  renewer.RenewTicket(Ticket("idler", "i", 600));
  ASSERT_TRUE(PumpUntil([&] { return !failed.empty(); })) << "another player's ticket does not renew";
  EXPECT_EQ(failed, std::vector{Operation::RenewTicket});
  renewer.RenewTicket(Ticket("renewer", "r", 600));
  Settle();

  // A shift of 200 seconds is past the first tickets' 90 but within the renewed 600, so the idle
  // client is cut off and the renewed one stays.
  clockShift_ = 200;
  ASSERT_TRUE(PumpUntil([&] { return idler.State() == ClientState::Disconnected; }));
  EXPECT_EQ(idler.LastDisconnectCause(), DisconnectCause::TicketExpired);
  EXPECT_TRUE(renewer.IsConnectedAndReady());
}

// Twelve connections that never say hello compete for four pending places, so at least eight must
// be turned away. The address limit is set to 64 to keep it from being what refuses them. A real
// player must then still get in, although the server takes only two clients.
TEST_F(RoomBoundsTest, SilentConnectionsCannotKeepPlayersOut) {
  RoomServerSettings settings = RoomServerSettings::Defaults();
  settings.maxClients = 2;
  settings.maxPendingConnections = 4;
  settings.maxConnectionsPerAddress = 64;
  StartServer(settings);
  std::vector<std::unique_ptr<RawClient>> silent;
  for (int i = 0; i < 12; ++i) silent.push_back(std::make_unique<RawClient>(server_->Port()));
  ASSERT_TRUE(PumpUntil([&] {
    int refused = 0;
    for (auto& raw : silent) {
      raw->Pump();
      // The cause is checked as well, so a connection lost for another reason does not count as
      // refused.
      refused += raw->disconnected && raw->cause == DisconnectCause::ServerFull ? 1 : 0;
    }
    return refused >= 8;
  }));
  RoomClient& player = Connected("player");
  EXPECT_TRUE(player.IsConnectedAndReady());
}

TEST_F(RoomBoundsTest, OneAddressHoldsOnlyItsShareOfConnections) {
  RoomServerSettings settings = RoomServerSettings::Defaults();
  settings.maxConnectionsPerAddress = 3;
  StartServer(settings);
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<RawClient>(server_->Port()));
  ASSERT_TRUE(PumpUntil([&] {
    bool all = true;
    for (auto& raw : held) {
      raw->Pump();
      all = all && raw->connected;
    }
    return all;
  }));
  RoomClientSettings client = ClientSettings();
  // A connect over the address limit normally ends as a failed attempt and not with a cause from
  // the server. The short time-out makes that come soon.
  client.connectTimeoutMs = 1000;
  RoomClient& fourth = NewClient(client);
  ASSERT_TRUE(fourth.ConnectToRegion("eu", Ticket("fourth", "f")));
  ASSERT_TRUE(PumpUntil([&] {
    // The three held connections must be kept alive by pumping, or they could drop and free a
    // place for the fourth.
    for (auto& raw : held) raw->Pump();
    return fourth.State() == ClientState::Disconnected;
  }));
  // Several hosts bound the address together: a connect that reaches a host before the others'
  // connections are counted is answered, then closed at once.
  if (ROOMS_TEST_SHARDS > 1 && fourth.LastDisconnectCause() == DisconnectCause::ServerFull) return;
  EXPECT_EQ(fourth.LastDisconnectCause(), DisconnectCause::ConnectFailed);
}

TEST_F(RoomBoundsTest, ConnectionsPastTheFreeMarginOfThePeerTableAreAllServed) {
  // More clients connect at once than one round of a host can seat; when most of them have left
  // and the table has shrunk, the ones still there keep being served.
  const int count = static_cast<int>(PeerTableWindow::kFreeSlots) + 64;
  RoomServerSettings settings = RoomServerSettings::Defaults();
  // All three limits sit 16 above the count, so none of them can refuse a client here and the peer
  // table alone is tested.
  settings.maxClients = count + 16;
  settings.maxPendingConnections = count + 16;
  settings.maxConnectionsPerAddress = count + 16;
  StartServer(settings);
  std::vector<std::unique_ptr<RawClient>> raws;
  for (int i = 0; i < count; ++i) raws.push_back(std::make_unique<RawClient>(server_->Port()));
  // Pumps them all until `done` holds for those in [from, to).
  const auto pumpUntilAll = [&](std::size_t from, std::size_t to, const std::function<bool(RawClient&)>& done) {
    return PumpUntil([&] {
      bool all = true;
      for (std::size_t i = 0; i < raws.size(); ++i) {
        // Every client is pumped on each pass, also those outside the range, so that none times
        // out while the test waits for others.
        raws[i]->Pump();
        if (i >= from && i < to) all = all && done(*raws[i]);
      }
      return all;
    });
  };
  // The last forty stay and the rest leave, so the table has to shrink with clients still in it.
  const std::size_t all = raws.size(), leaving = all - 40;
  ASSERT_TRUE(pumpUntilAll(0, all, [](RawClient& raw) { return raw.connected; }));
  for (int i = 0; i < count; ++i)
    raws[static_cast<std::size_t>(i)]->Send(RoomProtocol::Encode(
        Hello{kProtocolVersion, "ashfang-test", "1.32", Ticket("p" + std::to_string(i), "n")}));
  const auto welcomed = [](RawClient& raw) {
    for (const Message& m : raw.received)
      if (std::holds_alternative<Welcome>(m)) return true;
    return false;
  };
  ASSERT_TRUE(pumpUntilAll(0, all, welcomed));
  for (std::size_t i = 0; i < leaving; ++i) raws[i]->Disconnect();
  ASSERT_TRUE(pumpUntilAll(0, leaving, [](RawClient& raw) { return raw.disconnected; }));
  // The leavers seeing their own disconnect does not mean the server has dropped their sessions.
  // Its counter is awaited so that the pings below are sent after the departures were handled.
  ASSERT_TRUE(PumpUntil([&] {
    for (auto& raw : raws) raw->Pump();
    return server_->GetCounters().sessions == 40;
  }));
  // No client has sent a ping before, so a Pong found among all received messages must answer this
  // one.
  for (std::size_t i = leaving; i < all; ++i) raws[i]->Send(RoomProtocol::Encode(Ping{7}));
  EXPECT_TRUE(pumpUntilAll(leaving, all, [](RawClient& raw) {
    for (const Message& m : raw.received)
      if (std::holds_alternative<Pong>(m)) return true;
    return false;
  }));
}

}  // namespace
}  // namespace services::rooms
