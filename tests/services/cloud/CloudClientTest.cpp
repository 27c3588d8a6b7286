/*
 * Drives the client through its public calls against a test server, and checks what the handlers
 * receive and what session the client holds afterwards. A call's success or error handler runs
 * later, either while the test polls the client or when the test runs what the client handed to a
 * poster. Small recorders catch the outcome, and a wait helper polls until a handler has run.
 * Tests that need an unreachable address, a poster or a slow server build a client of their own in
 * place of the fixture's.
 */
#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "services/signin/GameCenterSignIn.h"
#include "services/signin/GameServicesSignIn.h"
#include "tests/services/cloud/CloudTestServer.h"

namespace services::test {
namespace {

// Records each outcome of a call for the test to look at.
template <class T>
struct Outcome {
  std::optional<T> value;
  std::optional<CloudError> error;
  bool Done() const { return value || error; }
  // The handler captures this recorder's address, so the recorder must stay where it is until the
  // handler has run or the client is gone.
  CloudClient::ResultHandler<T> OnResult() {
    return [this](const T& v) { value = v; };
  }
  CloudClient::ErrorHandler OnError() {
    return [this](const CloudError& e) { error = e; };
  }
};

// Counterpart of Outcome for calls that succeed without a value: a flag stands in for the result.
// The same rule on lifetime holds, since its handlers capture the address too.
struct Done {
  bool done = false;
  std::optional<CloudError> error;
  CloudClient::DoneHandler OnDone() {
    return [this] { done = true; };
  }
  CloudClient::ErrorHandler OnError() {
    return [this](const CloudError& e) { error = e; };
  }
  bool Finished() const { return done || error; }
};

class CloudClientTest : public CloudTest {
 protected:
  void SetUp() override {
    CloudTest::SetUp();
    client_ = std::make_unique<CloudClient>(server_->BaseUrl());
    client_->SetTitleId(settings_.titleId);
  }
  // The recorders were locals of the test body and no longer exist here, so the client is
  // destroyed without another poll.
  void TearDown() override { client_.reset(); }

  template <class T>
  void Wait(Outcome<T>& outcome) {
    // A failed ASSERT leaves this helper but not the test that called it, so tests check the value
    // or the error again before they read it.
    ASSERT_TRUE(PollUntil(*client_, [&] { return outcome.Done(); }));
  }
  void Wait(Done& done) { ASSERT_TRUE(PollUntil(*client_, [&] { return done.Finished(); })); }

  // Leaves client_ holding a session, which the calls for player data need. The recorder can be a
  // local because Wait returns after its handler has run, or fails the test.
  void LogIn() {
    Outcome<LoginResult> login;
    client_->LoginWithCustomId("sdk-device", true, login.OnResult(), login.OnError());
    Wait(login);
    ASSERT_TRUE(login.value);
  }

  std::unique_ptr<CloudClient> client_;
};

TEST_F(CloudClientTest, CallsWithoutSessionFailWithoutTheNetwork) {
  // Nothing listens there: a network attempt would answer ServiceUnavailable instead.
  CloudClient offline("http://127.0.0.1:9");
  Outcome<CloudStringMap> data;
  offline.GetUserData({}, data.OnResult(), data.OnError());
  // Even an error known at once is queued: a handler that ran inside GetUserData would already
  // have filled the recorder here.
  EXPECT_FALSE(data.Done()) << "handlers run only when polled";
  ASSERT_TRUE(PollUntil(offline, [&] { return data.Done(); }));
  ASSERT_TRUE(data.error);
  EXPECT_TRUE(data.error->Is(CloudErrorCode::NotAuthenticated));
  EXPECT_EQ(data.error->name, "NotAuthenticated");

  Outcome<LoginResult> login;
  // A login needs no session, so this one does try the network. Its ServiceUnavailable shows that
  // the address is unreachable, which gives the NotAuthenticated above its meaning.
  offline.LoginWithCustomId("d", true, login.OnResult(), login.OnError());
  ASSERT_TRUE(PollUntil(offline, [&] { return login.Done(); }));
  ASSERT_TRUE(login.error);
  EXPECT_TRUE(login.error->Is(CloudErrorCode::ServiceUnavailable)) << login.error->message;
}

TEST_F(CloudClientTest, HandlersRunWhereThePosterRunsThem) {
  // The poster may be called from a thread of the client's, so the queue is guarded. Both are
  // declared before the client and therefore outlive it, as the poster refers to them.
  std::mutex mutex;
  std::deque<std::function<void()>> mainQueue;
  CloudClient posted(server_->BaseUrl(), [&](std::function<void()> f) {
    std::lock_guard lock(mutex);
    mainQueue.push_back(std::move(f));
  });
  posted.SetTitleId(settings_.titleId);
  std::thread::id handlerThread;
  bool done = false;
  // No error handler is given, so a failed login would show only as done staying false until the
  // deadline.
  posted.LoginWithCustomId("posted-device", true,
                           [&](const LoginResult&) {
                             handlerThread = std::this_thread::get_id();
                             done = true;
                           },
                           nullptr);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    // The queue is swapped out under the lock and run after it is released. A handler that made
    // the client post again would otherwise lock the same mutex twice on one thread.
    std::deque<std::function<void()>> ready;
    {
      std::lock_guard lock(mutex);
      ready.swap(mainQueue);
    }
    for (auto& f : ready) f();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(handlerThread, std::this_thread::get_id());
  EXPECT_EQ(posted.Poll(), 0) << "nothing waits in the internal queue when a poster is given";
  EXPECT_TRUE(posted.HasSession());
}

TEST_F(CloudClientTest, PostedHandlersOfADestroyedClientNeverRun) {
  // No mutex is needed here: without a session the failure is posted from inside GetUserData, on
  // this thread, which is why the queue holds one entry as soon as the call returns.
  std::deque<std::function<void()>> mainQueue;
  auto posted = std::make_unique<CloudClient>(server_->BaseUrl(),
                                              [&](std::function<void()> f) { mainQueue.push_back(std::move(f)); });
  Outcome<CloudStringMap> data;
  posted->GetUserData({}, data.OnResult(), data.OnError());
  ASSERT_EQ(mainQueue.size(), 1u);
  posted.reset();
  // The posted functions outlive the client, as they would in a main loop that gets to them late.
  // Running them must neither touch the destroyed client nor call the handlers.
  for (auto& f : mainQueue) f();
  EXPECT_FALSE(data.Done());
}

TEST_F(CloudClientTest, LogoutEndsTheSessionHereAndOnTheBackend) {
  Outcome<LoginResult> login;
  client_->Register("Leaver", "leaver@example.com", "Correct-Horse-1", true, login.OnResult(), login.OnError());
  Wait(login);
  ASSERT_TRUE(login.value);
  // Reads the backend's database file through a connection of its own, so the count doesn't depend
  // on what the client or the service reports. A failed query gives -1, which matches neither
  // expected count.
  const auto sessions = [this] {
    sqlite3* db = nullptr;
    sqlite3_open(settings_.databasePath.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sessions", -1, &statement, nullptr);
    const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    // The statement has to be finalized first: sqlite3_close refuses to close a connection that
    // still has one open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
  };
  ASSERT_EQ(sessions(), 1);
  Done logout;
  // Naming the login token ends it together with the session, so the login with that token further
  // down must fail.
  client_->Logout(login.value->loginToken, logout.OnDone(), logout.OnError());
  Wait(logout);
  EXPECT_TRUE(logout.done);
  EXPECT_FALSE(client_->HasSession());
  EXPECT_EQ(sessions(), 0) << "the backend ended the session too";
  Outcome<LoginResult> again;
  client_->LoginWithLoginToken("leaver@example.com", login.value->loginToken, again.OnResult(), again.OnError());
  Wait(again);
  ASSERT_TRUE(again.error);
  EXPECT_TRUE(again.error->Is(CloudErrorCode::InvalidEmailOrPassword)) << "nor does the device's remembered login";
}

// The steps build on one another and on one account: the display name set here is the one the
// leaderboard shows later, and the read-only value is read back after a function has written it.
TEST_F(CloudClientTest, OperationsRoundTripThroughTheSdk) {
  LogIn();
  EXPECT_TRUE(client_->HasSession());
  EXPECT_FALSE(client_->PlayerId().empty());

  Done update;
  client_->UpdateUserData({{"cash", "10"}, {"gold", "2"}}, {}, update.OnDone(), update.OnError());
  Wait(update);
  ASSERT_TRUE(update.done);
  Outcome<CloudStringMap> data;
  client_->GetUserData({}, data.OnResult(), data.OnError());
  Wait(data);
  // Comparing the optional itself covers failure too: an empty optional is unequal to any map, so
  // nothing is dereferenced.
  EXPECT_EQ(data.value, (CloudStringMap{{"cash", "10"}, {"gold", "2"}}));

  Outcome<CloudStringMap> title;
  client_->GetTitleData({"cash"}, title.OnResult(), title.OnError());
  Wait(title);
  // User data holds 10 under the same key, so the 500 shows that title data is a separate set of
  // values.
  EXPECT_EQ(title.value, (CloudStringMap{{"cash", "500"}}));

  Outcome<std::string> name;
  client_->UpdateUserTitleDisplayName("Sdkplayer", name.OnResult(), name.OnError());
  Wait(name);
  EXPECT_EQ(name.value, "Sdkplayer");
  Outcome<AccountInfo> info;
  client_->GetAccountInfo(info.OnResult(), info.OnError());
  Wait(info);
  ASSERT_TRUE(info.value);
  EXPECT_EQ(info.value->displayName, "Sdkplayer");
  EXPECT_EQ(info.value->playerId, client_->PlayerId());

  Outcome<services::FunctionResult> fn;
  // The player's read-only data is written through a backend function here, then fetched with the
  // ordinary read call below.
  client_->ExecuteFunction("setReadOnlyData", {{"Key", "version"}, {"Data", "network: 1.32"}}, false, fn.OnResult(),
                           fn.OnError());
  Wait(fn);
  ASSERT_TRUE(fn.value);
  EXPECT_EQ(fn.value->functionResult["result"]["Key"], "version");
  ASSERT_EQ(fn.value->logs.size(), 1u);
  EXPECT_EQ(fn.value->logs[0].data["Key"], "version");
  Outcome<CloudStringMap> readOnly;
  client_->GetUserReadOnlyData({"version"}, readOnly.OnResult(), readOnly.OnError());
  Wait(readOnly);
  EXPECT_EQ(readOnly.value, (CloudStringMap{{"version", "network: 1.32"}}));

  Done stats;
  client_->UpdatePlayerStatistics({{"kills", 5}}, stats.OnDone(), stats.OnError());
  Wait(stats);
  Outcome<std::vector<LeaderboardEntry>> board;
  client_->GetLeaderboard("kills", 0, 25, board.OnResult(), board.OnError());
  Wait(board);
  ASSERT_TRUE(board.value);
  ASSERT_EQ(board.value->size(), 1u);
  EXPECT_EQ((*board.value)[0].displayName, "Sdkplayer");
  EXPECT_EQ((*board.value)[0].value, 5);

  // This player is made by the base fixture, which knows nothing of client_, so the client keeps
  // the first player's session.
  const Player other = Guest("other-device", "Otherone");
  Done added;
  client_->AddFriendByDisplayName("Otherone", added.OnDone(), added.OnError());
  Wait(added);
  Outcome<std::vector<FriendInfo>> friends;
  client_->GetFriendsList(friends.OnResult(), friends.OnError());
  Wait(friends);
  ASSERT_TRUE(friends.value);
  ASSERT_EQ(friends.value->size(), 1u);
  EXPECT_EQ((*friends.value)[0].playerId, other.id);

  Done report;
  client_->ReportPlayer(other.id, "spam", report.OnDone(), report.OnError());
  Wait(report);
  EXPECT_TRUE(report.done);

  Outcome<ServiceTicketResult> ticket;
  client_->GetServiceTicket("rooms", ticket.OnResult(), ticket.OnError());
  Wait(ticket);
  ASSERT_TRUE(ticket.value);
  EXPECT_FALSE(ticket.value->ticket.empty());

  Outcome<CloudStringMap> refused;
  // The success handler records nothing, so if the 200-character key were accepted, Wait would run
  // out of time and fail.
  client_->UpdateUserData({{std::string(200, 'k'), "v"}}, {}, [] {}, refused.OnError());
  Wait(refused);
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->code, 1413);
  EXPECT_FALSE(refused.error->details.empty());
}

TEST_F(CloudClientTest, PlatformLoginsRunEndToEnd) {
  GameServicesSignIn google;
  google.Configure();
  std::string code;
  // The code is used in the next call, so this relies on SignIn running its callback before it
  // returns. GenerateIdentity below is used in the same way.
  google.SignIn([&](const GameServicesSignInResult& r) { code = r.serverAuthCode; });
  Outcome<LoginResult> first;
  client_->LoginWithGoogleServerAuthCode(code, true, first.OnResult(), first.OnError());
  Wait(first);
  ASSERT_TRUE(first.value) << first.error->message;
  EXPECT_TRUE(first.value->newlyCreated);

  GameCenterSignIn gameCenter;
  gameCenter.Authenticate(nullptr);
  GameCenterIdentity identity;
  gameCenter.GenerateIdentity([&](const GameCenterIdentity& i) { identity = i; }, nullptr);
  Outcome<LoginResult> second;
  client_->LoginWithGameCenter({identity.playerId, identity.publicKeyUrl, identity.signature, identity.salt,
                                identity.timestamp, identity.bundleId},
                               true, second.OnResult(), second.OnError());
  Wait(second);
  ASSERT_TRUE(second.value);
  // Signing in through another platform while a session is held makes a separate account; it isn't
  // joined to the first.
  EXPECT_NE(second.value->playerId, first.value->playerId);
  EXPECT_EQ(client_->PlayerId(), second.value->playerId) << "the last login's session is the one held";

  Outcome<LoginResult> registered;
  client_->Register("Regina", "regina@example.com", "Correct-Horse-3", registered.OnResult(), registered.OnError());
  Wait(registered);
  ASSERT_TRUE(registered.value);
  Outcome<LoginResult> email;
  client_->LoginWithEmail("regina@example.com", "Correct-Horse-3", email.OnResult(), email.OnError());
  Wait(email);
  EXPECT_EQ(email.value->playerId, registered.value->playerId);
  Done mail;
  client_->SendAccountRecoveryEmail("regina@example.com", mail.OnDone(), mail.OnError());
  Wait(mail);
  EXPECT_TRUE(mail.done);
}

TEST_F(CloudClientTest, AnExpiredSessionIsDropped) {
  LogIn();
  // One second past the lifetime, so the ticket the client still holds is out of date on the
  // backend's clock.
  Advance(settings_.sessionLifetimeSeconds + 1);
  Outcome<CloudStringMap> data;
  client_->GetUserData({}, data.OnResult(), data.OnError());
  Wait(data);
  ASSERT_TRUE(data.error);
  EXPECT_EQ(data.error->code, 1401);
  // The client learns of the expiry from the 1401 answer and drops its session by itself. The
  // ClearSession that follows therefore runs with no session held.
  EXPECT_FALSE(client_->HasSession());
  client_->ClearSession();
  EXPECT_EQ(client_->PlayerId(), "");
}

TEST(CloudClientTimeoutTest, ASlowAnswerFailsAtTheTimeOutAndIsDroppedLater) {
  // The first login's answer is held back until the client has given up on it.
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  httplib::Server slow;
  slow.Post(".*", [&](const httplib::Request& request, httplib::Response& response) {
    if (request.body.find("late-device") != std::string::npos) {
      std::unique_lock lock(mutex);
      // The predicate covers a release that comes before the wait starts, and the ten seconds keep
      // this server thread from waiting forever if the test never releases it.
      released.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
    }
    response.set_content(R"({"data":{"playerId":"LATE","newlyCreated":true,"sessionTicket":"t"}})", "application/json");
  });
  // Binding comes before the serving thread starts, so the port is already known when the client's
  // address is put together.
  const int port = slow.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { slow.listen_after_bind(); });
  while (!slow.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  {
    // One worker, so that the second call is sent only once the first one's answer has come.
    CloudClient client("http://127.0.0.1:" + std::to_string(port), {}, 1);
    client.SetRequestTimeout(std::chrono::milliseconds(100));
    Outcome<LoginResult> login;
    client.LoginWithCustomId("late-device", true, login.OnResult(), login.OnError());
    ASSERT_TRUE(PollUntil(client, [&] { return login.Done(); }));
    ASSERT_TRUE(login.error) << "the answer was still held back: the failure is the time-out's";
    EXPECT_TRUE(login.error->Is(CloudErrorCode::ServiceUnavailable));
    EXPECT_FALSE(client.HasSession());
    {
      // The flag changes under the mutex, so the waiting thread can't check it, miss the change
      // and then sleep through the notification.
      std::lock_guard lock(mutex);
      release = true;
    }
    released.notify_all();
    // The second call shares the single worker with the first, so it gets a time-out far above the
    // 100 ms that made the first one fail.
    client.SetRequestTimeout(std::chrono::milliseconds(5000));
    Outcome<LoginResult> next;
    client.LoginWithCustomId("next-device", true, next.OnResult(), next.OnError());
    ASSERT_TRUE(PollUntil(client, [&] { return next.Done(); }));
    EXPECT_TRUE(next.value);
    // With one worker, the second result proves that the first exchange is over, so an answer that
    // was going to reach the old handler would have done so by now.
    EXPECT_FALSE(login.value) << "the late answer is dropped";
  }
  // Stopping makes listen_after_bind return, which lets the join finish.
  slow.stop();
  serving.join();
}

}  // namespace
}  // namespace services::test
