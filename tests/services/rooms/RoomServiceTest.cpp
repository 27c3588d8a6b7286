/*
 * Tests the room service end to end, with real clients talking to a server in the same process.
 * Clients act through calls that return at once, and results come later as callbacks or changed
 * state while the harness pumps, so nearly every step is a call followed by PumpUntil. Where the
 * point is that something must not happen, Settle gives a wrong message time to arrive before the
 * check. The tests go from connecting, through the lobby, properties and change of master, to
 * remote calls, streams and misbehaving peers. The suite names are aliases of one harness, so all
 * tests share the same setup.
 */
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "services/rooms/EnetLibrary.h"
#include "tests/services/rooms/RoomsHarness.h"

namespace services::rooms {
namespace {

// Makes C0 to C3 visible in the lobby, whether or not the table holds them. Other keys such as RD
// or STIM stay inside the room. A ttl of 0 keeps no seat for a player who leaves.
RoomOptions Options(std::uint8_t maxPlayers, PropertyTable properties = {}, std::uint32_t ttl = 0) {
  RoomOptions o;
  o.maxPlayers = maxPlayers;
  o.playerTtlSeconds = ttl;
  o.properties = std::move(properties);
  o.lobbyProperties = {"C0", "C1", "C2", "C3"};
  return o;
}

using RoomConnectionTest = RoomsHarness;

TEST_F(RoomConnectionTest, IdentityComesFromTheTicket) {
  RoomClient& c = Connected("player-1", "Alice");
  EXPECT_EQ(c.UserId(), "player-1");
  EXPECT_EQ(c.NickName(), "Alice");
  EXPECT_EQ(c.CurrentRegion(), "eu");
  EXPECT_EQ(c.State(), ClientState::ConnectedToMaster);
}

// Each row spoils one thing and leaves the rest right, so the cause can come from that fault
// alone. The expired ticket, for example, is signed normally but given a life of minus ten
// seconds.
TEST_F(RoomConnectionTest, RefusesWithANamedCause) {
  struct Case {
    const char* what;
    std::string ticket;
    std::string appVersion, appId;
    DisconnectCause cause;
  };
  const Case cases[] = {
      {"forged", Ticket("p", "n", 3600, "another-secret-000000"), "1.32", "ashfang-test", DisconnectCause::InvalidTicket},
      {"expired", Ticket("p", "n", -10), "1.32", "ashfang-test", DisconnectCause::InvalidTicket},
      {"garbage", "st1.not-a-ticket", "1.32", "ashfang-test", DisconnectCause::InvalidTicket},
      {"old version", Ticket("p", "n"), "1.31", "ashfang-test", DisconnectCause::WrongAppVersion},
      {"other app", Ticket("p", "n"), "1.32", "someone-else", DisconnectCause::WrongAppId},
  };
  for (const Case& c : cases) {
    RoomClientSettings settings = ClientSettings();
    settings.appVersion = c.appVersion;
    settings.appId = c.appId;
    RoomClient& client = NewClient(settings);
    DisconnectCause seen = DisconnectCause::None;
    client.callbacks().onConnectFailed = [&](DisconnectCause cause) { seen = cause; };
    // True here means only that the attempt has begun. The refusal comes later, through the
    // callback.
    ASSERT_TRUE(client.ConnectToRegion("eu", c.ticket));
    ASSERT_TRUE(PumpUntil([&] { return client.State() == ClientState::Disconnected; })) << c.what;
    EXPECT_EQ(seen, c.cause) << c.what;
    EXPECT_FALSE(client.IsConnectedAndReady()) << c.what;
  }
}

TEST_F(RoomConnectionTest, AFullServerSaysSo) {
  RoomServerSettings settings = RoomServerSettings::Defaults();
  settings.maxClients = 1;
  // Replaces the harness's server, so it must come before the first client connects. With one
  // place in all, the first player already fills the server.
  StartServer(settings);
  Connected("first");
  RoomClient& second = NewClient(ClientSettings());
  ASSERT_TRUE(second.ConnectToRegion("best", Ticket("second", "n")));
  ASSERT_TRUE(PumpUntil([&] { return second.State() == ClientState::Disconnected; }));
  EXPECT_EQ(second.LastDisconnectCause(), DisconnectCause::ServerFull);
}

// The client itself refuses a region it does not know, so the cause is set when the call returns
// and nothing needs pumping.
TEST_F(RoomConnectionTest, UnknownRegionIsRefusedAtOnce) {
  RoomClient& c = NewClient(ClientSettings());
  EXPECT_FALSE(c.ConnectToRegion("kr", Ticket("p", "n")));
  EXPECT_EQ(c.LastDisconnectCause(), DisconnectCause::UnknownRegion);
  EXPECT_EQ(c.State(), ClientState::Disconnected);
}

TEST_F(RoomConnectionTest, BackgroundTimeOutEndsTheConnectionWhileKeepAlivesRun) {
  RoomClientSettings settings = ClientSettings();
  settings.backgroundTimeoutMs = 300;
  RoomClient& c = NewClient(settings);
  ASSERT_TRUE(c.ConnectToRegion("eu", Ticket("p", "n")));
  ASSERT_TRUE(PumpUntil([&] { return c.IsConnectedAndReady(); }));
  // The game stops calling Service (in the background) for longer than the time-out; the
  // network thread notices, and the next Service delivers the cause. Each round is a gap
  // the time-out must catch, however busy the machine.
  for (int round = 0; round < 20 && c.State() != ClientState::Disconnected; ++round) {
    // The gap of 700 ms is more than twice the 300 ms time-out. Sleeping, and not pumping, is what
    // makes the client look like a game in the background.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    c.Service();
  }
  EXPECT_EQ(c.LastDisconnectCause(), DisconnectCause::BackgroundTimeout);
}

TEST_F(RoomConnectionTest, ClockAgreesAndRoundTripIsMeasured) {
  RoomClient& a = Connected("a");
  RoomClient& b = Connected("b");
  ASSERT_TRUE(PumpUntil([&] { return a.RoundTripTime() >= 0 && b.RoundTripTime() >= 0; }));
  // Several pings have gone both ways once a second has passed on the shared clock.
  const float start = a.ServerTime();
  // Waits on the server's clock and not for a fixed number of rounds, so a slow machine still gets
  // a full second of pings before the clocks are compared.
  ASSERT_TRUE(PumpUntil([&] { return a.ServerTime() > start + 1.0f; }));
  EXPECT_NEAR(a.ServerTime(), b.ServerTime(), 0.1f);
  EXPECT_LT(a.RoundTripTime(), 1000);
}

using RoomLobbyTest = RoomsHarness;

TEST_F(RoomLobbyTest, RoomListShowsOpenVisibleRoomsWithTheirLobbyProperties) {
  RoomClient& watcher = InLobby("watcher");
  RoomClient& a = Creator("a", "aaaa0001", Options(8, {{"C0", std::string("Motel_1")}, {"C1", std::int32_t{2}}, {"RD", std::int32_t{600}}}));
  RoomOptions hidden = Options(8);
  // Clears one flag and leaves the others set. The cast is needed because ~ turns its operand into
  // an int.
  hidden.flags &= static_cast<std::uint8_t>(~kRoomVisible);
  Creator("b", "bbbb0002", hidden);
  // The statistics count the hidden room's player too. Waiting for two players shows that the
  // hidden room already exists, so a list of one is a true result and not just an early one.
  ASSERT_TRUE(PumpUntil([&] {
    return watcher.RoomList().size() == 1 && watcher.Statistics().playersInRooms == 2;
  }));
  const RoomInfo& info = watcher.RoomList().front();
  EXPECT_EQ(info.name, "aaaa0001");
  EXPECT_EQ(info.playerCount, 1);
  EXPECT_EQ(info.maxPlayers, 8);
  // Only the lobby-visible keys travel to the lobby.
  EXPECT_EQ(info.properties, (PropertyTable{{"C0", std::string("Motel_1")}, {"C1", std::int32_t{2}}}));
  // The two creators are in rooms, which leaves the watcher as the only player on the master.
  EXPECT_EQ(watcher.Statistics().playersOnMaster, 1u);

  // Closing the room takes it off the list.
  ASSERT_TRUE(a.SetRoomFlags(false, false));
  ASSERT_TRUE(PumpUntil([&] { return watcher.RoomList().empty(); }));
}

TEST_F(RoomLobbyTest, DuplicateNamesAreRefusedAndUnnamedRoomsGetAName) {
  Creator("a", "cafe0001");
  RoomClient& b = Connected("b");
  ErrorCode code{};
  b.callbacks().onCreateRoomFailed = [&](ErrorCode c, const std::string&) { code = c; };
  ASSERT_TRUE(b.CreateRoom("cafe0001", {}));
  ASSERT_TRUE(PumpUntil([&] { return code == ErrorCode::NameTaken; }));
  // A refused create leaves the client where it was, so it can try again on the same connection.
  EXPECT_EQ(b.State(), ClientState::ConnectedToMaster);

  bool created = false, joined = false;
  b.callbacks().onCreatedRoom = [&] { created = true; };
  // Copies the flag instead of setting true, so the final check fails if the joined callback runs
  // before the created one.
  b.callbacks().onJoinedRoom = [&] { joined = created; };  // created comes first
  ASSERT_TRUE(b.CreateRoom("", {}));
  ASSERT_TRUE(PumpUntil([&] { return b.InRoom(); }));
  EXPECT_TRUE(joined);
  EXPECT_FALSE(b.Room()->name.empty());
  EXPECT_NE(b.Room()->name, "cafe0001");
}

// Two rooms fit the filter: r-one with one player and r-two with two. The custom room has three
// but its C3 is 1, so choosing by fullness before filtering would give the wrong room.
TEST_F(RoomLobbyTest, RandomJoinTakesTheFullestFittingRoom) {
  const PropertyTable mode2 = {{"C0", std::string("Motel_1")}, {"C1", std::int32_t{2}}, {"C2", std::int32_t{10}}, {"C3", std::int32_t{0}}};
  const PropertyTable custom = {{"C0", std::string("Motel_1")}, {"C1", std::int32_t{2}}, {"C2", std::int32_t{10}}, {"C3", std::int32_t{1}}};
  Creator("a", "r-one", Options(8, mode2));
  Creator("b", "r-two", Options(8, mode2));
  Joiner("c", "r-two");
  Creator("d", "r-custom", Options(8, custom));
  Joiner("e", "r-custom");
  Joiner("f", "r-custom");

  RoomClient& seeker = Connected("seeker");
  ASSERT_TRUE(seeker.JoinRandomRoom({"( C1 = 2 AND C2 > 7 AND C2 < 13 AND C3 = 0 )"}));
  ASSERT_TRUE(PumpUntil([&] { return seeker.InRoom(); }));
  EXPECT_EQ(seeker.Room()->name, "r-two");

  // Nothing fits: the mode differs, or the level window misses, or C2 is absent.
  RoomClient& other = Connected("other");
  ErrorCode code{};
  other.callbacks().onJoinRandomFailed = [&](ErrorCode c, const std::string&) { code = c; };
  for (const char* filter : {"( C1 = 4 AND C3 = 0 )", "( C1 = 2 AND C2 > 10 AND C2 < 13 AND C3 = 0 )", "C5 = 1"}) {
    // Cleared before each try, or the NoMatchFound of the previous filter would end the wait at
    // once.
    code = {};
    ASSERT_TRUE(other.JoinRandomRoom({filter}));
    ASSERT_TRUE(PumpUntil([&] { return code == ErrorCode::NoMatchFound; })) << filter;
  }
  code = {};
  // The broken filter is still sent. The refusal comes back through the same callback as a failed
  // match, but with its own code, and the connection stays up.
  ASSERT_TRUE(other.JoinRandomRoom({"C1 = ; DROP"}));
  ASSERT_TRUE(PumpUntil([&] { return code == ErrorCode::InvalidFilter; }));
  EXPECT_TRUE(other.IsConnectedAndReady());
}

// Seats kept for expected users count as taken. In the room of four, the creator, the seeker and
// two friends make it full with only two players present, so a stranger is refused while the
// friend f1 still gets in.
TEST_F(RoomLobbyTest, MaximumPlayersAndExpectedUsersBoundTheRoom) {
  Creator("a", "small", Options(2, {{"C1", std::int32_t{0}}}));
  Joiner("b", "small");
  RoomClient& c = Connected("c");
  ErrorCode code{};
  c.callbacks().onJoinRoomFailed = [&](ErrorCode e, const std::string&) { code = e; };
  ASSERT_TRUE(c.JoinRoom("small"));
  ASSERT_TRUE(PumpUntil([&] { return code == ErrorCode::RoomFull; }));

  // A room of four with one player: a seeker bringing three friends fits, one bringing
  // four does not; the friends' seats are kept for them.
  Creator("d", "four", Options(4, {{"C1", std::int32_t{0}}}));
  RoomClient& e = Connected("e");
  ErrorCode randomCode{};
  e.callbacks().onJoinRandomFailed = [&](ErrorCode x, const std::string&) { randomCode = x; };
  // The room "small" also has C1 = 0 but is full, so "four" is the only candidate. Here the seeker
  // and four friends need five seats where three are free.
  ASSERT_TRUE(e.JoinRandomRoom({"C1 = 0", 0, MatchMode::FillRoom, {"f1", "f2", "f3", "f4"}}));
  ASSERT_TRUE(PumpUntil([&] { return randomCode == ErrorCode::NoMatchFound; }));
  ASSERT_TRUE(e.JoinRandomRoom({"C1 = 0", 0, MatchMode::FillRoom, {"f1", "f2"}}));
  ASSERT_TRUE(PumpUntil([&] { return e.InRoom(); }));
  RoomClient& stranger = Connected("stranger");
  ErrorCode strangerCode{};
  stranger.callbacks().onJoinRoomFailed = [&](ErrorCode x, const std::string&) { strangerCode = x; };
  ASSERT_TRUE(stranger.JoinRoom("four"));
  ASSERT_TRUE(PumpUntil([&] { return strangerCode == ErrorCode::RoomFull; }));
  Joiner("f1", "four");
}

using RoomPropertiesTest = RoomsHarness;

// A write changes the writer's own copy at once and is judged by the server afterwards. The test
// follows both outcomes: an allowed write reaches the others, and a refused one is undone in the
// writer's copy and never reaches them.
TEST_F(RoomPropertiesTest, OnlyTheMasterWritesRoomPropertiesAndEachPlayerItsOwn) {
  RoomClient& master = Creator("m", "props", Options(4, {{"C0", std::string("Hospital_1")}, {"STIM", 0.0f}}));
  RoomClient& other = Joiner("o", "props");
  int otherSawRoom = 0;
  other.callbacks().onRoomPropertiesChanged = [&](const PropertyTable&) { ++otherSawRoom; };

  // The master's write: its copy changes at once, everyone is told.
  PropertyTable table = master.Room()->properties;
  SetProperty(table, "STIM", 12.5f);
  SetProperty(table, "C2", std::int32_t{9});
  ASSERT_TRUE(master.SetRoomProperties(table));
  // Read before anything is pumped, so the new value can only come from the local change.
  EXPECT_EQ(*FindProperty(master.Room()->properties, "STIM"), Value(12.5f));
  ASSERT_TRUE(PumpUntil([&] { return otherSawRoom == 1; }));
  EXPECT_EQ(other.Room()->properties, table);

  // A forged master write: refused, and the writer's copy is put back.
  Operation failedOp{};
  ErrorCode failedCode{};
  other.callbacks().onOperationFailed = [&](Operation op, ErrorCode code, const std::string&) {
    failedOp = op;
    failedCode = code;
  };
  PropertyTable forged = table;
  SetProperty(forged, "RS", std::int32_t{1});
  ASSERT_TRUE(other.SetRoomProperties(forged));
  // The callback count reaches two because the restored table is announced to the writer like any
  // other change. Waiting for the error alone could compare the tables too early.
  ASSERT_TRUE(PumpUntil([&] { return failedCode == ErrorCode::NotAllowed && otherSawRoom == 2; }));
  EXPECT_EQ(failedOp, Operation::SetRoomProperties);
  EXPECT_EQ(other.Room()->properties, table);
  // Gives a wrongly forwarded write time to arrive before the master's table is checked.
  Settle();
  EXPECT_EQ(master.Room()->properties, table);

  // Own player table: typed values, everyone gets the whole table.
  const PropertyTable mine = {{"RWRT", 0.0f}, {"PC", std::string("us")}, {"LVL", std::int32_t{7}}, {"PHF", std::uint8_t{0}}, {"PT", std::uint8_t{2}}};
  ASSERT_TRUE(other.SetPlayerProperties(other.LocalActor(), mine));
  ASSERT_TRUE(PumpUntil([&] {
    // Looked up anew on each pass, and checked for null, as the room's data may change while
    // pumping.
    const RoomMember* p = master.Room()->Player(other.LocalActor());
    return p != nullptr && p->properties == mine;
  }));

  // Writing someone else's table is refused and undone.
  failedCode = {};
  ASSERT_TRUE(other.SetPlayerProperties(master.LocalActor(), {{"PT", std::uint8_t{1}}}));
  ASSERT_TRUE(PumpUntil([&] { return failedCode == ErrorCode::NotAllowed; }));
  // The master never set any properties, so undoing the write means that its table is empty again
  // in the other client's copy.
  ASSERT_TRUE(PumpUntil([&] { return other.Room()->Player(master.LocalActor())->properties.empty(); }));
  Settle();
  EXPECT_TRUE(master.LocalPlayer()->properties.empty());

  // Only the master opens and closes the room.
  failedCode = {};
  ASSERT_TRUE(other.SetRoomFlags(false, false));
  ASSERT_TRUE(PumpUntil([&] { return failedCode == ErrorCode::NotAllowed; }));
  Settle();
  EXPECT_TRUE(master.Room()->open);
}

using RoomMasterTest = RoomsHarness;

// The creator's kept seat lasts 60 seconds, long enough not to lapse during the test. The master
// role goes from actor 1 to 2, stays there when 1 returns, and goes back to 1 when 2 leaves,
// because 1 then comes before 3 in join order.
TEST_F(RoomMasterTest, MasterSwitchesInJoinOrderWhenTheMasterLeavesOrGoesInactive) {
  RoomClient& a = Creator("a", "order", Options(4, {}, 60));
  RoomClient& b = Joiner("b", "order");
  RoomClient& c = Joiner("c", "order");
  ASSERT_TRUE(PumpUntil([&] { return a.Room()->players.size() == 3; }));
  std::vector<std::int32_t> order;
  for (const RoomMember& p : c.Room()->players) order.push_back(p.actor);
  EXPECT_EQ(order, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_TRUE(a.IsMasterClient());

  std::int32_t switchedTo = 0;
  c.callbacks().onMasterClientSwitched = [&](std::int32_t m) { switchedTo = m; };
  ASSERT_TRUE(a.LeaveRoom(true));  // inactive
  // Both the observer and the new master are awaited, since each client learns of the switch
  // separately.
  ASSERT_TRUE(PumpUntil([&] { return switchedTo == b.LocalActor() && b.IsMasterClient(); }));
  EXPECT_TRUE(c.Room()->Player(1)->inactive);

  // The inactive player comes back to its own seat; the master stays where it went.
  ASSERT_TRUE(PumpUntil([&] { return a.State() == ClientState::ConnectedToMaster; }));
  ASSERT_TRUE(a.RejoinRoom("order"));
  ASSERT_TRUE(PumpUntil([&] { return a.InRoom() && !c.Room()->Player(1)->inactive; }));
  EXPECT_EQ(a.LocalActor(), 1);
  EXPECT_EQ(a.Room()->masterActor, b.LocalActor());

  ASSERT_TRUE(b.LeaveRoom(false));
  // Each client hears of the switch in its own time.
  ASSERT_TRUE(PumpUntil([&] { return switchedTo == 1 && c.Room()->Player(2) == nullptr; }));
  EXPECT_TRUE(PumpUntil([&] { return a.IsMasterClient(); }));
}

TEST_F(RoomMasterTest, ALostConnectionCountsAsLeaving) {
  RoomClient& a = Creator("a", "lost");
  RoomClient& b = Joiner("b", "lost");
  a.Disconnect();
  // The player count of one shows that the lost player's seat is gone and not just marked
  // inactive.
  ASSERT_TRUE(PumpUntil([&] { return b.IsMasterClient() && b.Room()->players.size() == 1; }));
}

using RoomCallsTest = RoomsHarness;

// A late joiner must get the views first, because buffered calls may name them, and then the calls
// in the order they were sent. What belongs to a player goes when the player does, while room
// objects and other players' calls stay.
TEST_F(RoomCallsTest, LateJoinerGetsViewsThenBufferedCallsAndLeaversAreCleanedUp) {
  RoomClient& a = Creator("a", "late");
  RoomClient& b = Joiner("b", "late");
  // Sends of different clients are ordered by settling in between.
  const std::int32_t flag = a.Instantiate("TeamFlag", {1, 2, 3}, {}, 0, true);
  Settle();
  const std::int32_t avatarB = b.Instantiate("PlayerSurvivor", {4, 5, 6}, {});
  ASSERT_NE(flag, 0);
  ASSERT_NE(avatarB, 0);
  ASSERT_TRUE(a.Rpc(flag, "RPC_SetFlagProperties", RpcTarget::AllBuffered, {std::uint8_t{0}, std::uint8_t{2}}));
  Settle();
  // This target is buffered as well: players who join later count among the others, so the late
  // one has to receive it.
  ASSERT_TRUE(b.Rpc(avatarB, "SetTeam", RpcTarget::OthersBuffered, {std::uint8_t{1}}));
  Settle();
  ASSERT_TRUE(a.Rpc(1, "EndMatch", RpcTarget::AllBuffered, {}));
  ASSERT_TRUE(a.Rpc(1, "NotKept", RpcTarget::All, {}));
  Settle();

  RoomClient& late = Connected("late");
  std::vector<std::string> events;
  late.callbacks().onInstantiate = [&](const NetworkView& v) { events.push_back("view " + v.prefab); };
  // Builds a handler that logs its name and the sender. The name is captured by value because the
  // parameter is gone by the time a call arrives, while events must be a reference to be seen by
  // the test.
  const auto record = [&](const std::string& name) {
    return [&events, name](const RpcInfo& info, const std::vector<Value>&) {
      events.push_back(name + " from " + std::to_string(info.sender));
    };
  };
  // Handlers are registered before joining, because the buffered calls arrive along with the join.
  late.RegisterRpc("RPC_SetFlagProperties", {ValueType::Byte, ValueType::Byte}, record("flag"));
  late.RegisterRpc("SetTeam", {ValueType::Byte}, record("team"));
  late.RegisterRpc("EndMatch", {}, record("end"));
  late.RegisterRpc("NotKept", {}, record("not kept"));
  ASSERT_TRUE(late.JoinRoom("late"));
  ASSERT_TRUE(PumpUntil([&] { return events.size() >= 5; }));
  EXPECT_EQ(events, (std::vector<std::string>{"view TeamFlag", "view PlayerSurvivor", "flag from 1", "team from 2",
                                              "end from 1"}));

  // b leaves: its avatar and buffered call go; a joiner after that sees neither.
  std::vector<std::int32_t> destroyed;
  late.callbacks().onDestroy = [&](std::int32_t id) { destroyed.push_back(id); };
  ASSERT_TRUE(b.LeaveRoom(false));
  // Compares the whole list, so destroying the room's flag along with the avatar would fail the
  // test.
  ASSERT_TRUE(PumpUntil([&] { return destroyed == std::vector<std::int32_t>{avatarB}; }));
  RoomClient& later = Connected("later");
  std::vector<std::string> laterEvents;
  later.callbacks().onInstantiate = [&](const NetworkView& v) { laterEvents.push_back("view " + v.prefab); };
  later.RegisterRpc("RPC_SetFlagProperties", {ValueType::Byte, ValueType::Byte},
                    [&](const RpcInfo&, const std::vector<Value>&) { laterEvents.push_back("flag"); });
  later.RegisterRpc("SetTeam", {ValueType::Byte}, [&](const RpcInfo&, const std::vector<Value>&) { laterEvents.push_back("team"); });
  later.RegisterRpc("EndMatch", {}, [&](const RpcInfo&, const std::vector<Value>&) { laterEvents.push_back("end"); });
  ASSERT_TRUE(later.JoinRoom("late"));
  ASSERT_TRUE(PumpUntil([&] { return later.InRoom(); }));
  // Being in the room is not enough: the settling leaves time for an avatar or call that should
  // have been removed to show up.
  Settle();
  EXPECT_EQ(laterEvents, (std::vector<std::string>{"view TeamFlag", "flag", "end"}));

  // The sender may take its buffered calls back.
  ASSERT_TRUE(a.RemoveBufferedRpcs());
  Settle();
  RoomClient& last = Connected("last");
  int replayed = 0;
  last.RegisterRpc("EndMatch", {}, [&](const RpcInfo&, const std::vector<Value>&) { ++replayed; });
  ASSERT_TRUE(last.JoinRoom("late"));
  ASSERT_TRUE(PumpUntil([&] { return last.InRoom(); }));
  Settle();
  EXPECT_EQ(replayed, 0);
}

// Three threads send 20 calls each, so every client must see 60. Which order the server settles on
// is left open; what counts is that all three clients see the same one, the senders included.
TEST_F(RoomCallsTest, CallsToAllKeepOneOrderForAllAndCarryTheTrueSender) {
  RoomClient& a = Creator("a", "order-all");
  RoomClient& b = Joiner("b", "order-all");
  RoomClient& c = Joiner("c", "order-all");
  // One log per client, each filled by that client's own handler. The entries hold the stamped
  // sender, the claimed name and the stamped nickname, so a wrong stamp shows up too.
  std::vector<std::vector<std::string>> seen(3);
  RoomClient* all[] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    all[i]->RegisterRpc("Hit", {ValueType::String, ValueType::Int32, ValueType::String},
                        [&seen, i](const RpcInfo& info, const std::vector<Value>& args) {
                          seen[static_cast<std::size_t>(i)].push_back(std::to_string(info.sender) + ":" +
                                                                      std::get<std::string>(args[2]) + ":" +
                                                                      info.senderNickname);
                        });
  }
  // Sends from several threads at once still arrive as one sequence for everyone.
  std::vector<std::thread> senders;
  for (int i = 0; i < 3; ++i)
    senders.emplace_back([&, i] {
      for (int n = 0; n < 20; ++n)
        all[i]->Rpc(1, "Hit", RpcTarget::All, {std::string("Head"), std::int32_t{n}, std::string("claims-to-be-a")});
    });
  // All calls have been made before the waiting starts, so the test ends with no thread still
  // using the clients.
  for (auto& t : senders) t.join();
  ASSERT_TRUE(PumpUntil([&] { return seen[0].size() == 60 && seen[1].size() == 60 && seen[2].size() == 60; }));
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[1], seen[2]);
  // Whatever the arguments claim, the stamp names the real sender.
  EXPECT_EQ(std::count(seen[0].begin(), seen[0].end(), "2:claims-to-be-a:nick-b"), 20);
}

// The sender is the second player, neither the master nor the addressed one, so each target gives
// a different set: 0 and 2 for the others, 0 for the master, 2 for the named player.
TEST_F(RoomCallsTest, TargetsReachWhomTheyName) {
  RoomClient& a = Creator("a", "targets");
  RoomClient& b = Joiner("b", "targets");
  RoomClient& c = Joiner("c", "targets");
  std::map<std::string, std::vector<int>> got;
  RoomClient* all[] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i)
    all[i]->RegisterRpc("T", {ValueType::String}, [&got, i](const RpcInfo&, const std::vector<Value>& args) {
      got[std::get<std::string>(args[0])].push_back(i);
    });
  b.Rpc(1, "T", RpcTarget::Others, {std::string("others")});
  b.Rpc(1, "T", RpcTarget::MasterClient, {std::string("master")});
  b.Rpc(1, "T", RpcTarget::Player, {std::string("player")}, c.LocalActor());
  b.Rpc(1, "T", RpcTarget::All, {std::string("all")});
  // The call to all was sent last, so its arrival everywhere suggests the earlier ones are in.
  // Settling then leaves time for a call that went to someone it should not.
  ASSERT_TRUE(PumpUntil([&] { return got["all"].size() == 3; }));
  Settle();
  // The clients record into one shared list, and the order in which they are served does not
  // matter here.
  std::sort(got["others"].begin(), got["others"].end());
  EXPECT_EQ(got["others"], (std::vector<int>{0, 2}));
  EXPECT_EQ(got["master"], (std::vector<int>{0}));
  EXPECT_EQ(got["player"], (std::vector<int>{2}));
}

// Two handlers share a name and differ only in the fifth argument, a text or a flag. The calls
// come in the opposite order to the registrations, so taking the first handler with the right name
// would be noticed.
TEST_F(RoomCallsTest, OverloadsAreToldApartByArgumentTypes) {
  RoomClient& a = Creator("a", "overloads");
  std::vector<std::string> got;
  const RpcSignature withCollider = {ValueType::String, ValueType::Int32, ValueType::Vector3, ValueType::Vector3,
                                     ValueType::String, ValueType::String};
  RpcSignature withFlag = withCollider;
  withFlag[4] = ValueType::Bool;
  a.RegisterRpc("ReceiveAIDamage", withCollider, [&](const RpcInfo&, const std::vector<Value>& v) {
    got.push_back("weapon " + std::get<std::string>(v[4]));
  });
  a.RegisterRpc("ReceiveAIDamage", withFlag, [&](const RpcInfo&, const std::vector<Value>&) { got.push_back("explosion"); });
  std::string warning;
  a.callbacks().onWarning = [&](const std::string& w) { warning = w; };
  a.Rpc(1, "ReceiveAIDamage", RpcTarget::All,
        {std::string("z1"), std::int32_t{30}, Vec3{0, 0, 1}, Vec3{1, 2, 3}, true, std::string("p")});
  a.Rpc(1, "ReceiveAIDamage", RpcTarget::All,
        {std::string("z1"), std::int32_t{30}, Vec3{0, 0, 1}, Vec3{1, 2, 3}, std::string("Head"), std::string("p")});
  // Fits neither signature: no handler may run, and the client reports a warning instead.
  a.Rpc(1, "ReceiveAIDamage", RpcTarget::All, {std::string("z1"), 3.5f});
  ASSERT_TRUE(PumpUntil([&] { return got.size() == 2 && !warning.empty(); }));
  EXPECT_EQ(got, (std::vector<std::string>{"explosion", "weapon Head"}));
}

// Stream updates may be skipped but must never go back to an older state. A counter travels as the
// eighth value of each update, and the receiver checks that it does not decrease.
TEST_F(RoomCallsTest, StreamsReachReplicasLatestFirst) {
  RoomClient& a = Creator("a", "streams");
  RoomClient& b = Joiner("b", "streams");
  a.SetSendRate(20);
  const std::int32_t view = a.Instantiate("Player", {}, {});
  int frame = 0;
  // Called for a view whenever the client is about to send its state. Other views are left with an
  // empty output.
  a.callbacks().onSerializeView = [&](const NetworkView& v, std::vector<Value>& out) {
    if (v.viewId != view) return;
    out = {false, 100.0f, 100.0f, Vec3{1, 2, 3}, std::int32_t{20}, true, std::int32_t{1}, std::int32_t{frame++},
           std::int32_t{0}, std::int32_t{0}, std::int32_t{5}, std::uint8_t{1}, std::string("cloud-a"), std::string("us")};
  };
  std::vector<std::int32_t> scores;
  std::int32_t sender = 0;
  b.callbacks().onStream = [&](const NetworkView* v, std::int32_t from, const std::vector<Value>& values) {
    // Inside a lambda, ASSERT_NE leaves only the lambda, so the test itself goes on and the
    // failure is still reported.
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->viewId, view);
    ASSERT_EQ(values.size(), 14u);
    sender = from;
    scores.push_back(std::get<std::int32_t>(values[7]));
  };
  ASSERT_TRUE(PumpUntil([&] { return scores.size() >= 5; }));
  EXPECT_EQ(sender, a.LocalActor());
  EXPECT_TRUE(std::is_sorted(scores.begin(), scores.end()));
  // Not the other way: a replica's view belongs to its owner.
  b.callbacks().onSerializeView = [&](const NetworkView&, std::vector<Value>& out) { out = {true}; };
  int aGot = 0;
  a.callbacks().onStream = [&](const NetworkView*, std::int32_t, const std::vector<Value>&) { ++aGot; };
  const std::size_t before = scores.size();
  // Five more updates from the owner serve as the measure of time in which a wrong stream could
  // have come back.
  ASSERT_TRUE(PumpUntil([&] { return scores.size() >= before + 5; }));
  EXPECT_EQ(aGot, 0);
}

// Pausing holds back the handlers, not the network: both calls must wait in the queue, the player
// must stay in the room, and resuming must deliver both.
TEST_F(RoomCallsTest, PausedDispatchQueuesMessagesAndKeepsTheConnection) {
  RoomClient& a = Creator("a", "paused");
  RoomClient& b = Joiner("b", "paused");
  int got = 0;
  b.RegisterRpc("Ping", {}, [&](const RpcInfo&, const std::vector<Value>&) { ++got; });
  b.SetDispatchPaused(true);
  a.Rpc(1, "Ping", RpcTarget::Others, {});
  a.Rpc(1, "Ping", RpcTarget::Others, {});
  Settle();  // a's own round trip; b's Service runs but holds its queue
  // Keeps the pause going for half a second of server time, so the connection has to survive it.
  const float start = a.ServerTime();
  ASSERT_TRUE(PumpUntil([&] { return a.ServerTime() > start + 0.5f; }));
  EXPECT_EQ(got, 0);
  EXPECT_TRUE(b.InRoom());
  b.SetDispatchPaused(false);
  ASSERT_TRUE(PumpUntil([&] { return got == 2; }));
}

using RoomAbuseTest = RoomsHarness;

// Each case connects a raw client, misbehaves in one way and must be cut off with its own cause.
// Two proper players share the server all the while, and at the end their room must work as
// before.
TEST_F(RoomAbuseTest, MisbehavingClientsAreDisconnectedWithACauseAndTheRoomGoesOn) {
  RoomClient& a = Creator("a", "abuse");
  RoomClient& b = Joiner("b", "abuse");
  int bGot = 0;
  // The forged call in the first case uses this same name and argument type. If it got through,
  // the sender check would fail and the count would be wrong at the end.
  b.RegisterRpc("Hit", {ValueType::Int32}, [&](const RpcInfo& info, const std::vector<Value>&) {
    EXPECT_EQ(info.sender, a.LocalActor());
    ++bGot;
  });

  // A valid greeting, so that the cases starting with it are judged by what they send next and not
  // for a missing hello.
  const auto hello = [](const std::string& id) {
    return RoomProtocol::Encode(Hello{kProtocolVersion, "ashfang-test", "1.32", Ticket(id, "raw")});
  };
  struct Case {
    const char* what;
    std::function<void(RawClient&)> act;
    DisconnectCause cause;
  };
  const Case cases[] = {
      // A forged call: the server-to-client kind, claiming to come from player 1.
      {"forged sender",
       [&](RawClient& raw) {
         raw.Send(hello("raw1"));
         raw.Send(RoomProtocol::Encode(JoinRoom{"abuse", false}));
         raw.Send(RoomProtocol::Encode(RpcCall{1, 1, "Hit", 0, {std::int32_t{99}}}));
       },
       DisconnectCause::ProtocolViolation},
      {"garbage", [&](RawClient& raw) { raw.Send({0xff, 0x00, 0x13}); }, DisconnectCause::ProtocolViolation},
      {"no hello", [&](RawClient& raw) { raw.Send(RoomProtocol::Encode(JoinLobby{})); }, DisconnectCause::ProtocolViolation},
      {"too large",
       [&](RawClient& raw) {
         raw.Send(hello("raw2"));
         raw.Send(std::vector<std::uint8_t>(20 * 1024, 0));
       },
       DisconnectCause::MessageTooLarge},
      // Far past the bound: refused at its first piece, not left to stall the channel until
      // the link times out.
      {"far too large",
       [&](RawClient& raw) {
         raw.Send(hello("raw4"));
         raw.Send(std::vector<std::uint8_t>(200 * 1024, 0));
       },
       DisconnectCause::MessageTooLarge},
      {"text that is not UTF-8",
       [&](RawClient& raw) {
         raw.Send(hello("raw5"));
         // The byte c3 opens a two-byte UTF-8 character, but the text ends there, so the name is
         // cut short in the middle of a character.
         raw.Send(RoomProtocol::Encode(CreateRoom{"caf\xc3", {}}));
       },
       DisconnectCause::ProtocolViolation},
      {"flood",
       [&](RawClient& raw) {
         raw.Send(hello("raw3"));
         // Each ping is valid by itself. It is the burst of a thousand that must be refused.
         for (int i = 0; i < 1000; ++i) raw.Send(RoomProtocol::Encode(Ping{static_cast<std::uint32_t>(i)}));
       },
       DisconnectCause::RateLimited},
  };
  for (const Case& c : cases) {
    RawClient raw(server_->Port());
    // Waits for the link before acting, so that a failed connect is not taken for the expected
    // refusal.
    ASSERT_TRUE(PumpUntil([&] {
      raw.Pump();
      return raw.connected;
    })) << c.what;
    c.act(raw);
    ASSERT_TRUE(PumpUntil([&] {
      raw.Pump();
      return raw.disconnected;
    })) << c.what;
    EXPECT_EQ(raw.cause, c.cause) << c.what;
  }
  // One proper call must raise the count to exactly one, which also shows that nothing forged was
  // counted before.
  a.Rpc(1, "Hit", RpcTarget::Others, {std::int32_t{1}});
  ASSERT_TRUE(PumpUntil([&] { return bGot == 1; }));
  EXPECT_TRUE(a.InRoom());
  // The first raw client also asked to join this room, so a count of two shows that it holds no
  // seat after being cut off.
  EXPECT_EQ(a.Room()->players.size(), 2u);
}

// The raw client connects and is pumped but never sends a hello, so the link itself is healthy and
// the shortened time-out of 200 ms is what ends it.
TEST_F(RoomAbuseTest, AClientThatSaysNothingIsLetGo) {
  RoomServerSettings settings = RoomServerSettings::Defaults();
  settings.helloTimeoutMs = 200;
  StartServer(settings);
  RawClient raw(server_->Port());
  ASSERT_TRUE(PumpUntil([&] {
    raw.Pump();
    return raw.disconnected;
  }));
  EXPECT_EQ(raw.cause, DisconnectCause::HelloTimeout);
}

}  // namespace
}  // namespace services::rooms
