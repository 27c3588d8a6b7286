/*
 * Runs a real chat server and its clients in one process over the loopback address and checks what
 * each side is told. Clients move on only when they are serviced, so the usual pattern is to send,
 * call WaitFor until the recorded callbacks reach a count, and then compare them. Well-behaved
 * clients use ChatClient; RawPeer sends bytes that ChatClient would refuse to send. Every test
 * starts with a fresh server, and some replace it with one that has other settings before anyone
 * connects.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <enet/enet.h>

#include "services/chat/ChatClient.h"
#include "services/chat/ChatCodec.h"
#include "services/chat/ChatNames.h"
#include "services/chat/EnetLibrary.h"
#include "services/chat/server/ChatServer.h"
#include "services/common/ServiceTicket.h"

namespace services::chat {
namespace {

// Both the server's settings and the tickets use this value; a ticket signed with anything else is
// refused.
constexpr std::string_view kSecret = "chat-loopback-test-secret-0123456789";
constexpr const char* kApp = "test-app";

struct Line {
  std::string channel, sender, message;
  bool operator==(const Line&) const = default;
};

// Keeps callbacks in order of arrival. The tests wait on the sizes of these lists and then compare
// the contents, so nothing is cleared between steps.
class RecordingListener final : public ChatClientListener {
 public:
  void OnChatStateChange(ChatClientState state) override { states.push_back(state); }
  void OnConnected() override { ++connected; }
  void OnDisconnected(ChatDisconnectCause cause) override { causes.push_back(cause); }
  void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                     const std::vector<std::string>& messages) override {
    // Senders and messages are parallel lists, and entry i of one belongs to entry i of the other.
    for (std::size_t i = 0; i < messages.size(); ++i) lines.push_back({channel, senders[i], messages[i]});
  }
  void OnPrivateMessage(const std::string& sender, const std::string& message, const std::string& channel) override {
    privates.push_back({channel, sender, message});
  }
  void OnStatusUpdate(const std::string& user, std::int32_t status, bool, const std::string&) override {
    statuses.emplace_back(user, status);
  }
  void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override {
    for (std::size_t i = 0; i < channels.size(); ++i) subscribed.emplace_back(channels[i], results[i]);
  }
  void OnUnsubscribed(const std::vector<std::string>& channels) override {
    unsubscribed.insert(unsubscribed.end(), channels.begin(), channels.end());
  }
  void DebugReturn(ChatDebugLevel, const std::string& message) override { debug.push_back(message); }

  std::vector<ChatClientState> states;
  int connected = 0;
  std::vector<ChatDisconnectCause> causes;
  std::vector<Line> lines, privates;
  std::vector<std::pair<std::string, std::int32_t>> statuses;
  std::vector<std::pair<std::string, bool>> subscribed;
  std::vector<std::string> unsubscribed, debug;
};

struct TestClient {
  // The listener comes before the client, which is given a reference to it, so it is built first
  // and outlives the client.
  RecordingListener listener;
  ChatClient client{listener};
  std::string userId;
};

// A bare transport peer that sends whatever bytes a test gives it, to play a client that
// does not follow the rules.
class RawPeer {
 public:
  // A host without an address of its own, for one outgoing connection; the two zeros leave
  // bandwidth unlimited. The connect call only starts the handshake, and connected turns true once
  // Service has seen the event.
  explicit RawPeer(std::uint16_t port) : host_(enet_host_create(nullptr, 1, kChannelCount, 0, 0)) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
  }
  ~RawPeer() {
    // Tells the server at once, without waiting for an answer. After a disconnect from the other
    // side there is no connection left to end, so this is skipped.
    if (peer_ && !closed) enet_peer_disconnect_now(peer_, 0);
    enet_host_destroy(host_);
  }
  // A copy would destroy the same host twice.
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  // Takes every event that is waiting and returns; the timeout of 0 keeps it from blocking the
  // other clients serviced in the same loop.
  void Service() {
    ENetEvent event;
    while (!closed && enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        // Decoded before the packet is destroyed, because the view points into the packet's data.
        auto m = ChatCodec::Decode(
            std::string_view(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength));
        enet_packet_destroy(event.packet);
        // A message too large for one packet comes in pieces. They are appended in order of
        // arrival until the stated total is reached, and then decoded as one. For a total of
        // 20000, a first piece of 12285 bytes waits and a second of 7715 completes it.
        if (const auto* piece = m ? std::get_if<ChatFragment>(&*m) : nullptr) {
          pieces += piece->chunk;
          if (pieces.size() < static_cast<std::size_t>(piece->totalLength)) continue;
          m = ChatCodec::Decode(pieces);
          pieces.clear();
        }
        if (m) received.push_back(std::move(*m));
      }
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        closed = true;
        // The server sends its reason as the number that ENet carries with a disconnect.
        cause = static_cast<ChatDisconnectCause>(event.data);
      }
    }
  }
  void Send(const std::string& bytes) {
    // ENet takes over the packet once it is queued. The flush after it sends the bytes now and not
    // at the next Service.
    enet_peer_send(peer_, kChannelId, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host_);
  }
  bool Welcomed() const {
    for (const auto& m : received)
      if (std::holds_alternative<ChatWelcome>(m)) return true;
    return false;
  }

  bool connected = false;
  bool closed = false;
  ChatDisconnectCause cause = ChatDisconnectCause::None;
  std::vector<ChatMessage> received;

 private:
  std::string pieces;
  // Must stay above host_: members are built in this order, so the library is ready before the
  // host is created and is released only after the host is gone.
  EnetLibrary library_;
  ENetHost* host_;
  ENetPeer* peer_ = nullptr;
};

class ChatLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override { StartServer(Settings()); }

  // The port is not set here; clients ask the running server for the one it uses.
  static ChatServerSettings Settings() {
    ChatServerSettings settings;
    settings.ticketSecret = std::string(kSecret);
    settings.appId = kApp;
    return settings;
  }
  void StartServer(ChatServerSettings settings) {
    // The old server goes first, so it has let go of its socket before its successor starts.
    server_.reset();
    server_ = std::make_unique<ChatServer>(std::move(settings));
    std::string error;
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(server_->Start(&error)) << error;
    ASSERT_NE(server_->Port(), 0);
  }

  // Valid for ten minutes. The last list names the ids that count as friends, and the friends test
  // depends on P2 and P3 being in it.
  static std::string Ticket(const std::string& pid, const std::string& name) {
    return ServiceTicket::Issue({pid, name, ServiceTicket::NowUnix() + 600, std::string(ServiceTicket::kChat), kApp,
                                 {"P1", "P2", "P3", "P4"}},
                                kSecret);
  }

  // Starts a client connecting under the ticket's own id unless another is given.
  TestClient& Start(const std::string& pid, const std::string& name, std::string userId = {},
                    std::string ticket = {}) {
    // Held by pointer, so the reference returned here stays good when the vector grows.
    auto client = std::make_unique<TestClient>();
    // The name goes through CleanName before it becomes part of the id. Giving another userId
    // makes the id differ from the one the ticket was issued for.
    client->userId = userId.empty() ? ChatNames::UserId(pid, ChatNames::CleanName(name)) : userId;
    client->client.SetServer("127.0.0.1", server_->Port());
    EXPECT_TRUE(client->client.Connect(kApp, "1.32", client->userId, ticket.empty() ? Ticket(pid, name) : ticket));
    clients_.push_back(std::move(client));
    return *clients_.back();
  }
  // Returns only when the client can chat, so a test may send at once. Start returns while the
  // connection is still being made.
  TestClient& Join(const std::string& pid, const std::string& name) {
    TestClient& c = Start(pid, name);
    EXPECT_TRUE(WaitFor([&] { return c.client.CanChat(); })) << name << " did not connect";
    return c;
  }
  RawPeer& Raw() {
    raws_.push_back(std::make_unique<RawPeer>(server_->Port()));
    return *raws_.back();
  }

  // Services every client until the condition holds; false after a generous bound.
  bool WaitFor(const std::function<bool()>& condition) {
    // The limit matters only on failure, since the loop ends as soon as the condition holds. A
    // steady clock keeps changes of the system time from stretching or cutting it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      for (auto& c : clients_) c->client.Service();
      for (auto& r : raws_) r->Service();
      // Checked after servicing, so it sees what has just arrived. The pause after it keeps the
      // loop from taking a whole core.
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Declared before the clients, so it is destroyed after them and is still there when they leave.
  std::unique_ptr<ChatServer> server_;
  std::vector<std::unique_ptr<TestClient>> clients_;
  std::vector<std::unique_ptr<RawPeer>> raws_;
};

TEST_F(ChatLoopbackTest, ChannelsCarryHistoryAndEchoToTheSender) {
  TestClient& bob = Join("P1", "Bob");
  EXPECT_EQ(bob.listener.states, (std::vector{ChatClientState::Connecting, ChatClientState::Authenticating,
                                              ChatClientState::Connected}));
  EXPECT_EQ(bob.listener.connected, 1);
  ASSERT_TRUE(bob.client.Subscribe({"global", "us"}, 100));
  ASSERT_TRUE(WaitFor([&] { return bob.listener.subscribed.size() == 2; }));
  // The answers come in the order in which the channels were asked for.
  EXPECT_EQ(bob.listener.subscribed, (std::vector<std::pair<std::string, bool>>{{"global", true}, {"us", true}}));
  for (const char* text : {"one", "two", "three"}) ASSERT_TRUE(bob.client.PublishMessage("global", text));
  ASSERT_TRUE(WaitFor([&] { return bob.listener.lines.size() == 3; })) << "published lines come back to the sender";
  EXPECT_EQ(bob.listener.lines.back(), (Line{"global", "P1{*}Bob", "three"}));

  TestClient& ann = Join("P2", "Ann");
  ASSERT_TRUE(ann.client.Subscribe({"global"}, 100));
  ASSERT_TRUE(WaitFor([&] { return !ann.listener.subscribed.empty(); }));
  const ChatChannel* global = ann.client.GetPublicChannel("global");
  ASSERT_NE(global, nullptr) << "the channel exists with its history when the subscribed notice runs";
  EXPECT_EQ(global->Messages(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(global->Senders(), (std::vector<std::string>(3, "P1{*}Bob")));
  // Old lines are found in the channel object only; OnGetMessages is kept for lines published
  // after subscribing.
  EXPECT_TRUE(ann.listener.lines.empty()) << "history is not reported as new messages";

  ASSERT_TRUE(ann.client.PublishMessage("global", "hello"));
  // Bob has his own three lines and Ann's, while Ann has only the echo of her own.
  ASSERT_TRUE(WaitFor([&] { return bob.listener.lines.size() == 4 && ann.listener.lines.size() == 1; }));
  EXPECT_EQ(bob.listener.lines.back(), (Line{"global", "P2{*}Ann", "hello"}));
  EXPECT_EQ(bob.client.GetPublicChannel("global")->MessageCount(), 4u);

  ASSERT_TRUE(ann.client.Unsubscribe({"global"}));
  ASSERT_TRUE(WaitFor([&] { return !ann.listener.unsubscribed.empty(); }));
  EXPECT_EQ(ann.client.GetPublicChannel("global"), nullptr);
}

TEST_F(ChatLoopbackTest, PrivateMessagesReachBothSidesAndNoOneElse) {
  TestClient& bob = Join("P1", "Bob");
  TestClient& ann = Join("P2", "Ann");
  TestClient& cid = Join("P3", "Cid");
  const std::string channel = ChatNames::PrivateChannelName(bob.userId, ann.userId);

  ASSERT_TRUE(bob.client.SendPrivateMessage(ann.userId, "cc:3010"));
  // Sent after the message to Ann over the same ordered connection. Had Cid also been given that
  // one, it would have arrived before the marker and stood first in his list.
  ASSERT_TRUE(bob.client.SendPrivateMessage(cid.userId, "marker"));
  ASSERT_TRUE(WaitFor([&] { return cid.listener.privates.size() == 1 && ann.listener.privates.size() == 1 &&
                                   bob.listener.privates.size() == 2; }));
  EXPECT_EQ(ann.listener.privates[0], (Line{channel, bob.userId, "cc:3010"}));
  EXPECT_EQ(bob.listener.privates[0], (Line{channel, bob.userId, "cc:3010"})) << "the sender's own copy";
  EXPECT_EQ(cid.listener.privates[0].message, "marker") << "a third client saw only its own";

  ASSERT_TRUE(ann.client.SendPrivateMessage(bob.userId, "hi back"));
  ASSERT_TRUE(WaitFor([&] { return bob.listener.privates.size() == 3; }));
  // Both sides file the talk under the same channel name, with both directions in one list and in
  // the same order.
  for (const TestClient* side : {&bob, &ann}) {
    const ChatChannel* shared = side->client.GetPrivateChannel(channel);
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->IsPrivate());
    EXPECT_EQ(shared->Messages(), (std::vector<std::string>{"cc:3010", "hi back"}));
    EXPECT_EQ(shared->Senders(), (std::vector<std::string>{bob.userId, ann.userId}));
  }
}

// A lockstep game's frame: one Service takes what its earlier requests are owed, however long
// the server takes, so the same run sees each answer at the same frame.
TEST_F(ChatLoopbackTest, InLockstepEachServiceTakesTheAnswersOwedToEarlierRequests) {
  // The switch is static and would carry over into later tests. The destructor turns it off even
  // when an assertion leaves the test early.
  struct Lockstep {
    Lockstep() { ChatClient::SetLockstep(true); }
    ~Lockstep() { ChatClient::SetLockstep(false); }
  } lockstep;
  // Start and not Join: Join services the clients as often as it takes, which would hide how many
  // calls the answer needed.
  TestClient& bob = Start("P1", "Bob");
  TestClient& ann = Start("P2", "Ann");
  bob.client.Service();
  EXPECT_EQ(bob.listener.connected, 1) << "the connect's welcome within the next frame";
  ann.client.Service();
  ASSERT_TRUE(ann.client.CanChat());

  ASSERT_TRUE(bob.client.Subscribe({"global"}, 10));
  ASSERT_TRUE(bob.client.SendPrivateMessage(ann.userId, "hi"));
  // Two requests are outstanding, and this single call must bring the answers to both.
  bob.client.Service();
  EXPECT_EQ(bob.listener.subscribed, (std::vector<std::pair<std::string, bool>>{{"global", true}}));
  ASSERT_EQ(bob.listener.privates.size(), 1u) << "the sender's own copy";
  EXPECT_EQ(bob.listener.privates[0].message, "hi");

  // An answer that does not come holds a frame no longer than the bound: the server is gone.
  ASSERT_TRUE(bob.client.Unsubscribe({"global"}));
  server_.reset();
  // The answer to the unsubscribe can no longer come, so this call has to give up by itself; the
  // loop below then sees the lost connection.
  bob.client.Service();
  EXPECT_TRUE(WaitFor([&] { return !bob.listener.causes.empty(); }));
}

TEST_F(ChatLoopbackTest, FriendsSeeOnlineOnConnectAndOfflineOnDisconnect) {
  TestClient& bob = Join("P1", "Bob");
  // More ids than one packet holds: the client splits the list. Only the two the backend
  // counts as Bob's friends are followed; the others are strangers.
  std::vector<std::string> friends;
  // Each id is at least 50 bytes long, so 120 of them come to about 6 kB.
  for (int i = 0; i < 120; ++i) friends.push_back(std::string(40, 'F') + std::to_string(i) + "{*}Friend");
  friends.push_back("P2{*}Ann");
  friends.push_back("P3{*}Cid");
  ASSERT_TRUE(bob.client.AddFriends(friends));
  ASSERT_TRUE(WaitFor([&] { return bob.listener.statuses.size() == 2; }));
  // A followed user who is not there is reported at once with status 0, in the order of the
  // request.
  EXPECT_EQ(bob.listener.statuses[0], std::make_pair(std::string("P2{*}Ann"), std::int32_t{0}));
  EXPECT_EQ(bob.listener.statuses[1].first, "P3{*}Cid");

  TestClient& ann = Join("P2", "Ann");
  ASSERT_TRUE(WaitFor([&] { return bob.listener.statuses.size() == 3; }));
  EXPECT_EQ(bob.listener.statuses.back().first, "P2{*}Ann");
  // Only a value other than 0 is asked for, since 0 stands for offline.
  EXPECT_NE(bob.listener.statuses.back().second, 0);

  ann.client.Disconnect();
  // Disconnecting takes effect on the caller's side at once, before any further servicing.
  EXPECT_EQ(ann.client.State(), ChatClientState::Disconnected);
  EXPECT_EQ(ann.listener.causes, std::vector{ChatDisconnectCause::ClientDisconnect});
  ASSERT_TRUE(WaitFor([&] { return bob.listener.statuses.size() == 4; }));
  EXPECT_EQ(bob.listener.statuses.back(), std::make_pair(std::string("P2{*}Ann"), std::int32_t{0}));
}

TEST_F(ChatLoopbackTest, ANameChangeReconnectsUnderTheNewId) {
  TestClient& ann = Join("P2", "Ann");
  // Both names belong to the id P1, so Ann is told about the old and the new one.
  ASSERT_TRUE(ann.client.AddFriends({"P1{*}Bob", "P1{*}Robert"}));
  TestClient& bob = Join("P1", "Bob");
  // Two offline answers to the request, then Bob coming online, make three.
  ASSERT_TRUE(WaitFor([&] { return ann.listener.statuses.size() == 3; }));

  bob.client.Disconnect();
  // The new name needs a ticket of its own, since the user id has to agree with the ticket.
  ASSERT_TRUE(bob.client.Connect(kApp, "1.32", "P1{*}Robert", Ticket("P1", "Robert")));
  ASSERT_TRUE(WaitFor([&] { return bob.client.CanChat() && ann.listener.statuses.size() == 5; }));
  // The old id goes offline before the new one comes online, making entries 3 and 4 of the list.
  EXPECT_EQ(ann.listener.statuses[3], std::make_pair(std::string("P1{*}Bob"), std::int32_t{0}));
  EXPECT_EQ(ann.listener.statuses[4].first, "P1{*}Robert");
  EXPECT_EQ(bob.client.UserId(), "P1{*}Robert");
  EXPECT_EQ(bob.listener.connected, 2);
}

TEST_F(ChatLoopbackTest, ABadTicketOrAForgedIdIsRefused) {
  // Correct in every field but signed with another secret, so only the signature can be the
  // reason.
  TestClient& foreign = Start("P1", "Bob", "", ServiceTicket::Issue({"P1", "Bob", ServiceTicket::NowUnix() + 600, "chat", kApp, {}},
                                                                   "not-the-server-secret"));
  // The ticket is genuine but was issued to P1, while the client claims to be P2.
  TestClient& forged = Start("P1", "Bob", "P2{*}Ann");
  ASSERT_TRUE(WaitFor([&] { return !foreign.listener.causes.empty() && !forged.listener.causes.empty(); }));
  EXPECT_EQ(foreign.listener.causes, std::vector{ChatDisconnectCause::BadTicket});
  EXPECT_EQ(forged.listener.causes, std::vector{ChatDisconnectCause::ForgedUserId});
  for (TestClient* c : {&foreign, &forged}) {
    EXPECT_EQ(c->listener.connected, 0);
    EXPECT_EQ(c->client.State(), ChatClientState::Disconnected);
    EXPECT_FALSE(c->client.PublishMessage("global", "x")) << "nothing is sent while disconnected";
  }

  ChatClient local(foreign.listener);
  local.SetServer("127.0.0.1", server_->Port());
  // Connect itself refuses, so the state never leaves Disconnected. The bracket fails here, and
  // the 16-character name fails on its length.
  EXPECT_FALSE(local.Connect(kApp, "1.32", "P1{*}Bo[b", Ticket("P1", "Bo[b"))) << "the name's form is checked first";
  EXPECT_FALSE(local.Connect(kApp, "1.32", "P1{*}" + std::string(16, 'a'), Ticket("P1", std::string(16, 'a'))));
  EXPECT_EQ(local.State(), ChatClientState::Disconnected);
}

TEST_F(ChatLoopbackTest, MisbehavingClientsAreDisconnectedWithTheirCause) {
  auto settings = Settings();
  settings.limits.messageBurst = 2;
  // A burst of two with no refill, so the third message is over the limit however slowly it is
  // sent.
  settings.limits.messagesPerSecond = 0;
  StartServer(settings);

  TestClient& bob = Join("P1", "Bob");
  ASSERT_TRUE(bob.client.Subscribe({"global"}, 0));
  EXPECT_FALSE(bob.client.PublishMessage("global", std::string(kDefaultMaxMessageBytes + 1, 'x')))
      << "the client does not send past the cap";
  // All three calls succeed, because the client only sends; it is the server that counts and ends
  // the connection.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(bob.client.PublishMessage("global", "spam"));
  ASSERT_TRUE(WaitFor([&] { return !bob.listener.causes.empty(); }));
  EXPECT_EQ(bob.listener.causes, std::vector{ChatDisconnectCause::RateExceeded});

  RawPeer& large = Raw();
  RawPeer& garbage = Raw();
  RawPeer& early = Raw();
  ASSERT_TRUE(WaitFor([&] { return large.connected && garbage.connected && early.connected; }));
  // Only this peer says hello. It must be welcomed first, so that the size of its next message is
  // what ends the connection and not a missing hello.
  large.Send(ChatCodec::Encode(ChatHello{kProtocolVersion, kApp, "1.32", "P4{*}Dee", Ticket("P4", "Dee")}));
  ASSERT_TRUE(WaitFor([&] { return large.Welcomed(); }));
  large.Send(ChatCodec::Encode(ChatPrivateSend{"P4{*}Dee", std::string(kDefaultMaxMessageBytes + 1, 'x')}));
  // These bytes do not decode, while the next peer sends a proper message too early. The two
  // causes have to stay apart.
  garbage.Send(std::string("\x05\xff\xff", 3));
  early.Send(ChatCodec::Encode(ChatPublish{"global", "who am I"}));
  ASSERT_TRUE(WaitFor([&] { return large.closed && garbage.closed && early.closed; }));
  EXPECT_EQ(large.cause, ChatDisconnectCause::TooLarge);
  EXPECT_EQ(garbage.cause, ChatDisconnectCause::Malformed);
  EXPECT_EQ(early.cause, ChatDisconnectCause::ProtocolViolation);
}

TEST_F(ChatLoopbackTest, StoppingTheServerTellsItsClients) {
  TestClient& bob = Join("P1", "Bob");
  server_->Stop();
  // A stopped server reports port 0, so a client cannot be started against the old number.
  EXPECT_EQ(server_->Port(), 0);
  ASSERT_TRUE(WaitFor([&] { return !bob.listener.causes.empty(); }));
  EXPECT_EQ(bob.listener.causes, std::vector{ChatDisconnectCause::ServerStopping});
  server_->Stop();  // again: nothing happens
}

TEST_F(ChatLoopbackTest, AHistoryLargerThanAPacketArrivesWhole) {
  ChatServerSettings settings = Settings();
  // With 0 for both bursts the long run of lines below goes through; the test is about size and
  // not about rate.
  settings.limits.messageBurst = 0;
  settings.limits.requestBurst = 0;
  StartServer(settings);
  TestClient& bob = Join("P1", "Bob");
  ASSERT_TRUE(bob.client.Subscribe({"global"}, 0));
  ASSERT_TRUE(WaitFor([&] { return bob.client.GetPublicChannel("global") != nullptr; }));
  // 108 lines of 100 bytes, each ending in the last digit of its number. The channel holds 100
  // lines, so the earliest drop out.
  for (int i = 0; i < 108; ++i) bob.client.PublishMessage("global", std::string(99, 'a') + static_cast<char>('0' + i % 10));
  ASSERT_TRUE(WaitFor([&] { return bob.client.GetPublicChannel("global")->Messages().size() == 100; }));

  TestClient& ann = Join("P2", "Ann");
  ASSERT_TRUE(ann.client.Subscribe({"global"}, 100));
  ASSERT_TRUE(WaitFor([&] { return ann.client.GetPublicChannel("global") != nullptr; }));
  // The text alone comes to 10000 bytes, and the senders' names are added to that, so the history
  // has to be put together from pieces.
  EXPECT_EQ(ann.client.GetPublicChannel("global")->Messages().size(), 100u);
  // The last line sent is number 107, and 107 % 10 is 7.
  EXPECT_EQ(ann.client.GetPublicChannel("global")->Messages().back(), std::string(99, 'a') + '7');
}

TEST_F(ChatLoopbackTest, APacketFarPastTheBoundEndsTheConnectionAtOnce) {
  RawPeer& raw = Raw();
  ASSERT_TRUE(WaitFor([&] { return raw.connected; }));
  // Welcomed first, so that the cause seen later comes from the large packet and not from a
  // missing hello.
  raw.Send(ChatCodec::Encode(ChatHello{kProtocolVersion, kApp, "1.32", "P4{*}Dee", Ticket("P4", "Dee")}));
  ASSERT_TRUE(WaitFor([&] { return raw.Welcomed(); }));
  raw.Send(std::string(64 * 1024, '\x04'));
  ASSERT_TRUE(WaitFor([&] { return raw.closed; }));
  // The 64 KiB are reported as too large and not as malformed.
  EXPECT_EQ(raw.cause, ChatDisconnectCause::TooLarge);
}

TEST(ChatServerSettingsTest, AppliesKnownFieldsAndRefusesOthers) {
  auto settings = ChatServerSettings::Defaults();
  EXPECT_FALSE(settings.InsecureChoices().empty()) << "the built-in secret is reported";
  std::string error;
  ASSERT_TRUE(settings.Apply(nlohmann::json::parse(R"({"port": 7000, "bindAddress": "0.0.0.0",
      "ticketSecret": "a-long-enough-secret-value", "appId": "a", "limits": {"maxMessageBytes": 500}})"),
                             error))
      << error;
  EXPECT_EQ(settings.port, 7000);
  EXPECT_EQ(settings.limits.maxMessageBytes, 500u);
  // Not named in the JSON, so it keeps the value it had before.
  EXPECT_EQ(settings.appVersion, "1.32");
  // The document brings its own secret, so that report is gone; what remains is the address that
  // listens on every interface.
  ASSERT_EQ(settings.InsecureChoices().size(), 1u);
  EXPECT_NE(settings.InsecureChoices()[0].find("0.0.0.0"), std::string::npos);

  // One reason each: an unknown key, a port above 65535, a port given as text, an unknown limit, a
  // list in place of an object at both levels, and zero clients.
  for (const char* bad : {R"({"prot": 1})", R"({"port": 70000})", R"({"port": "1"})", R"({"limits": {"x": 1}})",
                          R"({"limits": []})", R"([])", R"({"maxClients": 0})"}) {
    const auto before = settings.port;
    EXPECT_FALSE(settings.Apply(nlohmann::json::parse(bad), error)) << bad;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(settings.port, before) << "nothing changes on a refusal";
  }
  EXPECT_FALSE(settings.ApplyFile("/nonexistent/chat.json", error));
}

TEST(ChatServerStartTest, RefusesToStartWithoutSecretOrOnABadAddress) {
  std::string error;
  // Settings built directly have no secret, unlike those from Defaults, and the error must name
  // the missing field.
  ChatServer noSecret(ChatServerSettings{});
  EXPECT_FALSE(noSecret.Start(&error));
  EXPECT_NE(error.find("ticketSecret"), std::string::npos);

  // Defaults brings a secret along, so only the address can make this start fail.
  auto settings = ChatServerSettings::Defaults();
  settings.bindAddress = "not an address";
  ChatServer badAddress(settings);
  EXPECT_FALSE(badAddress.Start(&error));
  EXPECT_EQ(badAddress.Port(), 0);
}

}  // namespace
}  // namespace services::chat
