/*
 * Drives a ChatService from the outside: each test builds one with Make, opens sessions with
 * OnConnect or Login, feeds it encoded messages through Receive, and then reads from the outbox
 * what was sent and who was dropped. Two clocks run side by side and are moved only by hand: the
 * settings' clock gives unix seconds and decides whether tickets are valid, while nowMs_ gives
 * milliseconds for time-outs and rate refills. The outbox keeps everything for the whole test, so
 * the counts checked are running totals, and a session id that was once dropped stays marked as
 * dropped.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "services/chat/ChatCodec.h"
#include "services/chat/ChatNames.h"
#include "services/chat/server/ChatService.h"
#include "services/common/ServiceTicket.h"

namespace services::chat {
namespace {

// Settings and Ticket must share this secret, or every Login would end in BadTicket.
constexpr std::string_view kSecret = "chat-rules-test-secret-0123456789";
// Unix seconds for ticket expiry, with no relation to nowMs_, which starts at 5000 milliseconds.
constexpr std::int64_t kNow = 1'700'000'000;

// Decodes each reply as it is sent, so every check on a message also shows that the bytes survive
// the codec. Messages are kept per session in sending order.
class RecordingOutbox final : public ChatOutbox {
 public:
  void Send(ChatSessionId session, std::string bytes) override {
    auto message = ChatCodec::Decode(bytes);
    // ASSERT_TRUE returns from the function on failure, which keeps the next line from
    // dereferencing an empty optional. It compiles here only because Send returns void.
    ASSERT_TRUE(message) << "the rules sent bytes the codec cannot read";
    sent[session].push_back(std::move(*message));
  }
  // A session missing from the map was not dropped. A second drop of the same session would
  // overwrite the first cause.
  void Disconnect(ChatSessionId session, ChatDisconnectCause cause) override { dropped[session] = cause; }

  // Picks the messages of type T out of one session's mixed list, in sending order, and gives an
  // empty vector for a session that was sent nothing. The result is a copy, so a test must call it
  // again to see later messages.
  template <class T>
  std::vector<T> Of(ChatSessionId session) const {
    std::vector<T> found;
    const auto it = sent.find(session);
    if (it == sent.end()) return found;
    for (const auto& message : it->second)
      if (const auto* m = std::get_if<T>(&message)) found.push_back(*m);
    return found;
  }

  std::map<ChatSessionId, std::vector<ChatMessage>> sent;
  std::map<ChatSessionId, ChatDisconnectCause> dropped;
};

class ChatServiceTest : public ::testing::Test {
 protected:
  // The accepted client version is not set here, so the "1.32" in the hellos has to match the
  // default in ChatServerSettings.
  static ChatServerSettings Settings() {
    ChatServerSettings s;
    s.ticketSecret = std::string(kSecret);
    s.appId = "app";
    s.clock = [] { return kNow; };
    return s;
  }
  // A second call in the same test swaps the service but leaves the outbox as it was, so sessions
  // opened afterwards need ids not used before.
  void Make(ChatServerSettings settings) { service_ = std::make_unique<ChatService>(std::move(settings), outbox_); }

  // Every test player counts everyone of P1 to P9 and X1 to X3 as a friend, as the backend
  // would after they befriended each other.
  static std::string Ticket(const std::string& pid, const std::string& name, std::int64_t expires = kNow + 600,
                            std::vector<std::string> friends = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9",
                                                                "X1", "X2", "X3"}) {
    // Signs for the chat purpose and for "app", matching Settings. Tests that need a wrong
    // purpose, app or secret call Issue themselves.
    return ServiceTicket::Issue({pid, name, expires, std::string(ServiceTicket::kChat), "app", std::move(friends)},
                                kSecret);
  }
  // Connects a session and says hello; the id is the ticket's own unless given.
  void Login(ChatSessionId id, const std::string& pid, const std::string& name, std::string userId = {}) {
    // The connection must be opened before the hello. For P1 and Bob the derived id is P1{*}Bob.
    // Nothing here checks that the hello was accepted; a refusal shows up only through
    // DroppedCause.
    service_->OnConnect(id, nowMs_);
    if (userId.empty()) userId = ChatNames::UserId(pid, ChatNames::CleanName(name));
    Receive(id, ChatHello{kProtocolVersion, "app", "1.32", userId, Ticket(pid, name)});
  }
  void Receive(ChatSessionId id, const ChatMessage& message) {
    // Goes through the real codec, so only well-formed packets can be sent this way. Tests of
    // oversized or broken bytes call OnReceive directly.
    service_->OnReceive(id, ChatCodec::Encode(message), nowMs_);
  }
  std::optional<ChatDisconnectCause> DroppedCause(ChatSessionId id) const {
    const auto it = outbox_.dropped.find(id);
    return it == outbox_.dropped.end() ? std::nullopt : std::optional(it->second);
  }

  // Declared before service_ so that it is destroyed after it, since the service writes to this
  // object.
  RecordingOutbox outbox_;
  std::unique_ptr<ChatService> service_;
  // Stands still unless a test moves it, so no rate allowance refills between calls.
  std::int64_t nowMs_ = 5000;
};

// Each case runs on a fresh session, and the refused ones depart from an acceptable hello in what
// their label says, so the expected cause can be pinned to that difference.
TEST_F(ChatServiceTest, HelloIsCheckedAgainstTicketNameAndApp) {
  Make(Settings());
  struct Case {
    const char* what;
    ChatHello hello;
    std::optional<ChatDisconnectCause> cause;
  };
  const std::string good = Ticket("P1", "Bob");
  // Some rows sit on a boundary. The expired ticket ends at exactly kNow, so a ticket is already
  // invalid in its expiry second. The cleaned name drops braces, star and brackets, turning
  // {A*b}[c] into Abc. The foreign ticket has a later expiry and differs in its secret. The last
  // row works only while kProtocolVersion is not 2.
  const std::vector<Case> cases = {
      {"own id", {kProtocolVersion, "app", "1.32", "P1{*}Bob", good}, std::nullopt},
      {"name cleaned as the game cleans it", {kProtocolVersion, "app", "1.32", "P2{*}Abc", Ticket("P2", "{A*b}[c]")},
       std::nullopt},
      {"another player's id", {kProtocolVersion, "app", "1.32", "P9{*}Bob", good}, ChatDisconnectCause::ForgedUserId},
      {"another name", {kProtocolVersion, "app", "1.32", "P1{*}Alice", good}, ChatDisconnectCause::ForgedUserId},
      {"reserved character", {kProtocolVersion, "app", "1.32", "P1{*}Bo[b", good}, ChatDisconnectCause::BadName},
      {"sixteen characters", {kProtocolVersion, "app", "1.32", "P1{*}" + std::string(16, 'a'), good},
       ChatDisconnectCause::BadName},
      {"no separator", {kProtocolVersion, "app", "1.32", "P1Bob", good}, ChatDisconnectCause::BadName},
      {"expired ticket", {kProtocolVersion, "app", "1.32", "P1{*}Bob", Ticket("P1", "Bob", kNow)},
       ChatDisconnectCause::BadTicket},
      {"foreign ticket", {kProtocolVersion, "app", "1.32", "P1{*}Bob", ServiceTicket::Issue({"P1", "Bob", kNow + 60, "chat", "app", {}}, "other")},
       ChatDisconnectCause::BadTicket},
      {"no ticket", {kProtocolVersion, "app", "1.32", "P1{*}Bob", ""}, ChatDisconnectCause::BadTicket},
      {"other app", {kProtocolVersion, "other", "1.32", "P1{*}Bob", good}, ChatDisconnectCause::AppMismatch},
      {"other version", {kProtocolVersion, "app", "1.31", "P1{*}Bob", good}, ChatDisconnectCause::AppMismatch},
      {"other protocol", {2, "app", "1.32", "P1{*}Bob", good}, ChatDisconnectCause::AppMismatch},
  };
  ChatSessionId id = 1;
  for (const auto& c : cases) {
    service_->OnConnect(id, nowMs_);
    Receive(id, c.hello);
    EXPECT_EQ(DroppedCause(id), c.cause) << c.what;
    if (!c.cause) {
      // Has to be an ASSERT, because the next line indexes the first welcome.
      ASSERT_EQ(outbox_.Of<ChatWelcome>(id).size(), 1u) << c.what;
      EXPECT_EQ(outbox_.Of<ChatWelcome>(id)[0].userId, c.hello.userId);
      EXPECT_TRUE(service_->IsOnline(c.hello.userId));
    } else {
      EXPECT_TRUE(outbox_.Of<ChatWelcome>(id).empty()) << c.what;
    }
    ++id;
  }
  // Two of the thirteen cases are accepted and stay. Several refused hellos claim P1{*}Bob, and
  // none of them may push out the first session, which holds that id.
  EXPECT_EQ(service_->SessionCount(), 2u) << "refused sessions are forgotten";
}

TEST_F(ChatServiceTest, OnlyHelloBeforeAuthenticationAndNeverTwice) {
  Make(Settings());
  service_->OnConnect(1, nowMs_);
  Receive(1, ChatSubscribe{10, {"global"}});
  EXPECT_EQ(DroppedCause(1), ChatDisconnectCause::ProtocolViolation);

  Login(2, "P2", "Ann");
  // This hello is valid in itself; it is refused only because the session has already
  // authenticated.
  Receive(2, ChatHello{kProtocolVersion, "app", "1.32", "P2{*}Ann", Ticket("P2", "Ann")});
  EXPECT_EQ(DroppedCause(2), ChatDisconnectCause::ProtocolViolation);

  Login(3, "P3", "Cid");
  Receive(3, ChatWelcome{"P3{*}Cid"});
  EXPECT_EQ(DroppedCause(3), ChatDisconnectCause::ProtocolViolation) << "a kind only the server sends";

  // Anything arriving for a dropped session is ignored.
  Receive(3, ChatPublish{"global", "late"});
  // All three sessions were dropped, and the late publish must not bring session 3 back into
  // being.
  EXPECT_EQ(service_->SessionCount(), 0u);
}

// With a limit of 1000 ms and a connection at 5000, the tick at 5999 leaves the session alone and
// the tick at 6000 drops it, so the limit itself counts as elapsed. Session 2 connects at the same
// moment, which leaves authentication as the only difference.
TEST_F(ChatServiceTest, ConnectionsThatNeverAuthenticateTimeOut) {
  auto settings = Settings();
  settings.limits.authTimeoutMs = 1000;
  Make(settings);
  service_->OnConnect(1, 5000);
  Login(2, "P2", "Ann");
  service_->Tick(5999);
  EXPECT_FALSE(DroppedCause(1));
  service_->Tick(6000);
  EXPECT_EQ(DroppedCause(1), ChatDisconnectCause::AuthTimeout);
  EXPECT_FALSE(DroppedCause(2)) << "an authenticated session stays";

  settings.limits.authTimeoutMs = 0;
  Make(settings);
  // Uses a new id because the outbox still holds the drop of session 1 from the previous service.
  service_->OnConnect(3, 5000);
  service_->Tick(5000 + 3'600'000);
  EXPECT_FALSE(DroppedCause(3)) << "0 turns the time-out off";
}

TEST_F(ChatServiceTest, ChannelsKeepTheLastHundredLinesAndEchoToTheSender) {
  auto settings = Settings();
  // A burst of 0 switches the cap off. The 120 lines below are all published at the same nowMs_,
  // so no refill could help them through.
  settings.limits.requestBurst = 0;
  settings.limits.messageBurst = 0;
  Make(settings);
  Login(1, "P1", "Bob");
  Receive(1, ChatSubscribe{100, {"global", "us"}});
  for (int i = 0; i < 120; ++i) Receive(1, ChatPublish{"global", "line " + std::to_string(i)});
  const auto echoes = outbox_.Of<ChatChannelMessages>(1);
  // Each publish comes back as a message of its own, not gathered into batches.
  ASSERT_EQ(echoes.size(), 120u);
  EXPECT_EQ(echoes.back(), (ChatChannelMessages{"global", {"P1{*}Bob"}, {"line 119"}}));

  Login(2, "P2", "Ann");
  Receive(2, ChatSubscribe{100, {"global", "us", "bad channel!"}});
  const auto subscribed = outbox_.Of<ChatSubscribed>(2);
  ASSERT_EQ(subscribed.size(), 1u);
  // The reply has one entry per requested channel in the order asked, so a refused name still
  // takes its place, with ok set to false.
  ASSERT_EQ(subscribed[0].channels.size(), 3u);
  const auto& global = subscribed[0].channels[0];
  EXPECT_TRUE(global.ok);
  ASSERT_EQ(global.messages.size(), 100u);
  EXPECT_EQ(global.messages.front(), "line 20");
  EXPECT_EQ(global.messages.back(), "line 119");
  EXPECT_EQ(global.senders.front(), "P1{*}Bob");
  EXPECT_TRUE(subscribed[0].channels[1].ok);
  EXPECT_TRUE(subscribed[0].channels[1].messages.empty());
  EXPECT_FALSE(subscribed[0].channels[2].ok);

  // A shorter history asks for the newest lines only.
  Login(3, "P3", "Cid");
  Receive(3, ChatSubscribe{2, {"global"}});
  EXPECT_EQ(outbox_.Of<ChatSubscribed>(3).at(0).channels.at(0).messages,
            (std::vector<std::string>{"line 118", "line 119"}));

  Receive(2, ChatPublish{"us", "hello us"});
  EXPECT_EQ(outbox_.Of<ChatChannelMessages>(2).size(), 1u);
  EXPECT_TRUE(outbox_.Of<ChatChannelMessages>(3).empty()) << "not subscribed to us";
  // Looks at the last message only, since session 1 already holds its 120 echoes from global.
  EXPECT_EQ(outbox_.Of<ChatChannelMessages>(1).back().messages, (std::vector<std::string>{"hello us"}));
}

TEST_F(ChatServiceTest, PublishingNeedsASubscriptionAndUnsubscribeStopsDelivery) {
  Make(Settings());
  Login(1, "P1", "Bob");
  Login(2, "P2", "Ann");
  Receive(1, ChatSubscribe{0, {"global"}});
  Receive(2, ChatSubscribe{0, {"global"}});
  // Publishing to a channel not joined earns an error reply and leaves the connection open.
  Receive(2, ChatPublish{"elsewhere", "x"});
  ASSERT_EQ(outbox_.Of<ChatError>(2).size(), 1u);
  EXPECT_EQ(outbox_.Of<ChatError>(2)[0].code, ChatErrorCode::NotSubscribed);
  EXPECT_FALSE(DroppedCause(2));

  Receive(2, ChatUnsubscribe{{"global", "never-joined"}});
  // The reply names only channels that were really left, so never-joined is missing from it.
  EXPECT_EQ(outbox_.Of<ChatUnsubscribed>(2).at(0).channels, (std::vector<std::string>{"global"}));
  Receive(1, ChatPublish{"global", "after"});
  // Nothing was published to global before the unsubscribe, so any message here would be a wrong
  // delivery.
  EXPECT_TRUE(outbox_.Of<ChatChannelMessages>(2).empty());
  Receive(2, ChatPublish{"global", "x"});
  EXPECT_EQ(outbox_.Of<ChatError>(2).size(), 2u);
}

TEST_F(ChatServiceTest, PrivateMessagesReachBothSidesOnOneChannel) {
  Make(Settings());
  Login(1, "P1", "Bob");
  Login(2, "P2", "Ann");
  Login(3, "P3", "Cid");
  Receive(1, ChatPrivateSend{"P2{*}Ann", "cc:3010"});
  // Both copies name Bob as the sender, and the channel name depends on the pair, not on who
  // writes.
  const ChatPrivateMessage expected{"P1{*}Bob", "cc:3010", ChatNames::PrivateChannelName("P1{*}Bob", "P2{*}Ann")};
  EXPECT_EQ(outbox_.Of<ChatPrivateMessage>(2), std::vector{expected});
  EXPECT_EQ(outbox_.Of<ChatPrivateMessage>(1), std::vector{expected}) << "the sender's own copy";
  EXPECT_TRUE(outbox_.Of<ChatPrivateMessage>(3).empty());

  Receive(2, ChatPrivateSend{"P1{*}Bob", "hi"});
  EXPECT_EQ(outbox_.Of<ChatPrivateMessage>(1).back().channel, expected.channel) << "the same channel both ways";

  // The first target is a well-formed id of someone not connected; the second has no separator and
  // is no id at all. The errors come back in that order.
  Receive(1, ChatPrivateSend{"P7{*}Nobody", "x"});
  Receive(1, ChatPrivateSend{"garbage", "x"});
  const auto errors = outbox_.Of<ChatError>(1);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].code, ChatErrorCode::TargetOffline);
  EXPECT_EQ(errors[1].code, ChatErrorCode::BadTarget);
  // The two are Bob's own copy and Ann's answer; the failed sends added nothing.
  EXPECT_EQ(outbox_.Of<ChatPrivateMessage>(1).size(), 2u) << "nothing delivered, no copy";
}

TEST_F(ChatServiceTest, FriendsHearOnlineAndOfflineOfWhomTheyFollow) {
  Make(Settings());
  Login(1, "P1", "Bob");
  Receive(1, ChatAddFriends{{"P2{*}Ann", "P3{*}Cid"}});
  // Following answers at once with one status per user, in the order asked, even for users who are
  // not connected.
  EXPECT_EQ(outbox_.Of<ChatStatus>(1), (std::vector<ChatStatus>{{"P2{*}Ann", kStatusOffline, false, {}},
                                                                 {"P3{*}Cid", kStatusOffline, false, {}}}));
  Login(2, "P2", "Ann");
  EXPECT_EQ(outbox_.Of<ChatStatus>(1).back(), (ChatStatus{"P2{*}Ann", kStatusOnline, false, {}}));
  Receive(1, ChatAddFriends{{"P2{*}Ann"}});
  EXPECT_EQ(outbox_.Of<ChatStatus>(1).back(), (ChatStatus{"P2{*}Ann", kStatusOnline, false, {}}))
      << "following again reports the status now in force";

  service_->OnDisconnect(2);
  EXPECT_EQ(outbox_.Of<ChatStatus>(1).back(), (ChatStatus{"P2{*}Ann", kStatusOffline, false, {}}));

  Receive(1, ChatRemoveFriends{{"P3{*}Cid"}});
  // Taken after the removal, so only a status caused by Cid's login could raise the count.
  const auto before = outbox_.Of<ChatStatus>(1).size();
  Login(3, "P3", "Cid");
  EXPECT_EQ(outbox_.Of<ChatStatus>(1).size(), before) << "no longer followed";
}

TEST_F(ChatServiceTest, ANewConnectionOfTheSamePlayerReplacesTheOldWithoutGoingOffline) {
  Make(Settings());
  Login(1, "P1", "Bob");
  Receive(1, ChatAddFriends{{"P2{*}Ann"}});
  Login(2, "P2", "Ann");
  Login(3, "P2", "Ann");
  EXPECT_EQ(DroppedCause(2), ChatDisconnectCause::Replaced);
  // Followed before either connection: offline, then online for each of the two.
  std::vector<std::int32_t> reported;
  for (const auto& status : outbox_.Of<ChatStatus>(1)) reported.push_back(status.status);
  EXPECT_EQ(reported, (std::vector<std::int32_t>{kStatusOffline, kStatusOnline, kStatusOnline}))
      << "no offline report between the two connections";
  service_->OnDisconnect(2);  // the transport's late notice of the replaced one
  // Session 3 now holds the id, so the end of session 2 must not take the player offline.
  EXPECT_TRUE(service_->IsOnline("P2{*}Ann"));
  Receive(1, ChatPrivateSend{"P2{*}Ann", "x"});
  EXPECT_EQ(outbox_.Of<ChatPrivateMessage>(3).size(), 1u);
}

// Uses a new session for most caps, because going over the size or rate caps drops the session,
// while the channel and friend limits only refuse the surplus.
TEST_F(ChatServiceTest, SizesAndRatesAreCapped) {
  auto settings = Settings();
  settings.limits.messageBurst = 3;
  settings.limits.messagesPerSecond = 1;
  settings.limits.requestBurst = 10;
  settings.limits.requestsPerSecond = 5;
  settings.limits.maxChannelsPerClient = 2;
  settings.limits.maxFriends = 2;
  Make(settings);

  Login(1, "P1", "Bob");
  Receive(1, ChatSubscribe{0, {"global"}});
  Receive(1, ChatPublish{"global", std::string(kDefaultMaxMessageBytes, 'x')});
  EXPECT_FALSE(DroppedCause(1)) << "exactly the cap is fine";
  Receive(1, ChatPublish{"global", std::string(kDefaultMaxMessageBytes + 1, 'x')});
  EXPECT_EQ(DroppedCause(1), ChatDisconnectCause::TooLarge);

  Login(2, "P2", "Ann");
  service_->OnReceive(2, std::string(kDefaultMaxPacketBytes + 1, '\x04'), nowMs_);
  EXPECT_EQ(DroppedCause(2), ChatDisconnectCause::TooLarge);

  Login(3, "P3", "Cid");
  // The length of 5 is needed because the literal contains a zero byte, at which a string built
  // from the pointer alone would end.
  service_->OnReceive(3, std::string("\x04\x00\x09gl", 5), nowMs_);
  EXPECT_EQ(DroppedCause(3), ChatDisconnectCause::Malformed);

  // Three lines at once, a fourth only after a second's refill.
  Login(4, "P4", "Dee");
  Receive(4, ChatSubscribe{0, {"global"}});
  for (int i = 0; i < 3; ++i) Receive(4, ChatPublish{"global", "x"});
  EXPECT_FALSE(DroppedCause(4));
  // At one message per second this refills a single token, which the next publish spends.
  nowMs_ += 1000;
  Receive(4, ChatPublish{"global", "x"});
  EXPECT_FALSE(DroppedCause(4));
  // The request allowance is not what runs out here: hello, subscribe and three lines took five of
  // ten, and the second gave five back. Only the message allowance is empty.
  Receive(4, ChatPrivateSend{"P4{*}Dee", "x"});
  EXPECT_EQ(DroppedCause(4), ChatDisconnectCause::RateExceeded) << "private messages share the message cap";

  Login(5, "P5", "Eve");
  // The hello spent the first of ten request tokens, so nine follows use up the rest and the tenth
  // finds none.
  for (int i = 0; i < 9; ++i) Receive(5, ChatAddFriends{{"P1{*}Bob"}});
  EXPECT_FALSE(DroppedCause(5));
  Receive(5, ChatAddFriends{{"P1{*}Bob"}});
  EXPECT_EQ(DroppedCause(5), ChatDisconnectCause::RateExceeded) << "every request spends a request token";

  Login(6, "P6", "Fay");
  Receive(6, ChatSubscribe{0, {"a", "b", "c"}});
  const auto entries = outbox_.Of<ChatSubscribed>(6).at(0).channels;
  EXPECT_TRUE(entries[0].ok);
  EXPECT_TRUE(entries[1].ok);
  EXPECT_FALSE(entries[2].ok) << "past the channels one client may join";
  // All three are on the default ticket's friend list, so the third is refused for the number of
  // friends and not as a stranger.
  Receive(6, ChatAddFriends{{"X1{*}a", "X2{*}b", "X3{*}c"}});
  EXPECT_EQ(outbox_.Of<ChatStatus>(6).size(), 2u);
  EXPECT_EQ(outbox_.Of<ChatError>(6).at(0).code, ChatErrorCode::TooManyFriends);
}

TEST_F(ChatServiceTest, AtTheChannelLimitAChannelNobodyIsInGivesWay) {
  auto settings = Settings();
  settings.limits.maxChannels = 2;
  Make(settings);
  Login(1, "P1", "Bob");
  Receive(1, ChatSubscribe{0, {"a", "b"}});
  Receive(1, ChatSubscribe{0, {"c"}});
  EXPECT_FALSE(outbox_.Of<ChatSubscribed>(1).back().channels.at(0).ok) << "both kept channels are in use";
  Receive(1, ChatUnsubscribe{{"a"}});
  Receive(1, ChatSubscribe{0, {"c"}});
  EXPECT_TRUE(outbox_.Of<ChatSubscribed>(1).back().channels.at(0).ok);
  // Channel c took the place of a, so the count stays at the limit instead of reaching three.
  EXPECT_EQ(service_->ChannelCount(), 2u);
}

TEST_F(ChatServiceTest, OnlyTheBackendsFriendsAreFollowedAndARenewalBringsTheListUpToDate) {
  Make(Settings());
  service_->OnConnect(1, nowMs_);
  // The ticket lists friends by bare player id such as P2, while follow requests carry the full
  // user id.
  Receive(1, ChatHello{kProtocolVersion, "app", "1.32", "P1{*}Bob", Ticket("P1", "Bob", kNow + 600, {"P2"})});
  Login(2, "P2", "Ann");
  Receive(1, ChatAddFriends{{"P2{*}Ann", "P9{*}Zed"}});
  const auto statuses = outbox_.Of<ChatStatus>(1);
  ASSERT_EQ(statuses.size(), 1u) << "a stranger's status is not told";
  EXPECT_EQ(statuses[0].user, "P2{*}Ann");
  EXPECT_EQ(outbox_.Of<ChatError>(1).at(0).code, ChatErrorCode::NotAFriend);

  // The backend's list changed: Ann is no longer a friend, Zed is.
  Receive(1, ChatRenew{Ticket("P1", "Bob", kNow + 600, {"P9"})});
  // If Ann were still followed, her going offline would add a second status here.
  service_->OnDisconnect(2);
  EXPECT_EQ(outbox_.Of<ChatStatus>(1).size(), 1u) << "Ann is no longer followed";
  Receive(1, ChatAddFriends{{"P9{*}Zed"}});
  EXPECT_EQ(outbox_.Of<ChatStatus>(1).back().user, "P9{*}Zed");
}

TEST_F(ChatServiceTest, TicketsOpenOnlyTheChatOfTheirAppAndRunOutUnlessRenewed) {
  // Shared with the clock lambda, so the test can move ticket time after the settings have gone
  // into the service.
  auto unix = std::make_shared<std::int64_t>(kNow);
  auto settings = Settings();
  settings.clock = [unix] { return *unix; };
  Make(settings);
  // Tries each ticket on its own session with an otherwise correct hello, so the ticket alone
  // decides the result. One ticket below has the wrong purpose, the other the wrong app.
  const auto refusedWith = [&](ChatSessionId id, const std::string& ticket) {
    service_->OnConnect(id, nowMs_);
    Receive(id, ChatHello{kProtocolVersion, "app", "1.32", "P1{*}Bob", ticket});
    return DroppedCause(id);
  };
  EXPECT_EQ(refusedWith(9, ServiceTicket::Issue({"P1", "Bob", kNow + 600, "rooms", "app", {}}, kSecret)),
            ChatDisconnectCause::BadTicket);
  EXPECT_EQ(refusedWith(8, ServiceTicket::Issue({"P1", "Bob", kNow + 600, "chat", "other", {}}, kSecret)),
            ChatDisconnectCause::BadTicket);

  for (ChatSessionId id : {1u, 2u}) service_->OnConnect(id, nowMs_);
  Receive(1, ChatHello{kProtocolVersion, "app", "1.32", "P1{*}Bob", Ticket("P1", "Bob", kNow + 90)});
  Receive(2, ChatHello{kProtocolVersion, "app", "1.32", "P2{*}Ann", Ticket("P2", "Ann", kNow + 90)});
  *unix = kNow + 40;
  // Ticket time has moved 40 seconds and nowMs_ only one. The reported seconds follow ticket time:
  // 90 - 40 = 50.
  nowMs_ += 1000;
  service_->Tick(nowMs_);
  ASSERT_EQ(outbox_.Of<ChatTicketExpiring>(1).size(), 1u);
  EXPECT_EQ(outbox_.Of<ChatTicketExpiring>(1)[0].secondsLeft, 50);
  Receive(1, ChatRenew{Ticket("P2", "Ann", kNow + 600)});
  EXPECT_EQ(outbox_.Of<ChatError>(1).at(0).code, ChatErrorCode::RenewRefused) << "another player's ticket";
  // The refused renewal left the session open, so this valid one still works and moves its expiry
  // to kNow + 600.
  Receive(1, ChatRenew{Ticket("P1", "Bob", kNow + 600)});

  *unix = kNow + 200;
  nowMs_ += 1000;
  service_->Tick(nowMs_);
  // At kNow + 200 the unrenewed ticket, good until kNow + 90, has run out, while the renewed one
  // has 400 seconds left.
  EXPECT_EQ(DroppedCause(2), ChatDisconnectCause::TicketExpired);
  EXPECT_FALSE(DroppedCause(1));
  EXPECT_TRUE(service_->IsOnline("P1{*}Bob"));
}

TEST_F(ChatServiceTest, AFullServerSaysSoAndSilentConnectionsGiveWay) {
  auto settings = Settings();
  settings.maxClients = 1;
  settings.maxPendingConnections = 2;
  Make(settings);
  Login(1, "P1", "Bob");
  Login(2, "P2", "Ann");
  EXPECT_EQ(DroppedCause(2), ChatDisconnectCause::ServerFull);
  // Taking over the old connection does not raise the number of clients, so the limit of one still
  // holds.
  Login(3, "P1", "Bob");
  EXPECT_FALSE(DroppedCause(3)) << "the same player coming back replaces its connection";

  // The 10 ms steps give each connection a distinct age. With two pending connections allowed, the
  // arrival of 6 pushes out 4. Session 3 has authenticated and does not count among them.
  for (ChatSessionId id : {4u, 5u, 6u}) {
    nowMs_ += 10;
    service_->OnConnect(id, nowMs_);
  }
  EXPECT_EQ(DroppedCause(4), ChatDisconnectCause::ServerFull) << "the oldest silent connection gives way";
  EXPECT_FALSE(DroppedCause(5));
  EXPECT_FALSE(DroppedCause(6));
}

}  // namespace
}  // namespace services::chat
