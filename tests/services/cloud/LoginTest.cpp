/*
 * Tests the ways into the backend: e-mail, custom id, game services codes and Game Center
 * identities, with registration, bans, recovery mail, logging and throttling around them. Most
 * tests post a request and compare the reply code, while bans go straight to the operator's store
 * to show that the running server heeds them. The sign-in classes make the codes and identities
 * that the backend then verifies. Time is moved by the fixture's Advance, so expiry and lock-out
 * are tested without waiting. Separate fixtures clear the secrets or tighten the throttle.
 */
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "services/cloud/server/OperatorCommands.h"
#include "services/signin/GameCenterSignIn.h"
#include "services/signin/GameServicesSignIn.h"
#include "tests/services/cloud/CloudTestServer.h"

namespace services::test {
namespace {

using P = CloudProtocol;

// Every test starts with one ordinary and one banned account. Mallory registers before the ban, so
// banned_ holds a ticket that was issued while the account was in good standing.
class LoginTest : public CloudTest {
 protected:
  void SetUp() override {
    CloudTest::SetUp();
    alice_ = Registered("Alice", "alice@example.com", "Correct-Horse-1");
    banned_ = Registered("Mallory", "mallory@example.com", "Correct-Horse-2");
    // The ban is written through the operator commands and not through a client request, which
    // lets later tests see whether the server takes notice of it.
    auto store = OperatorStore();
    ASSERT_TRUE(OperatorCommands::Ban(*store, banned_.id, "cheating", clock_).ok);
  }

  Player alice_;
  Player banned_;
};

// One request and the code it must get, where 0 stands for success; `what` labels the case when it
// fails.
struct LoginCase {
  const char* what;
  std::string_view operation;
  Json body;
  int code;
};

TEST_F(LoginTest, LoginsAndRegistrationAnswerTheirCodes) {
  // No registration in the table succeeds, so the rows leave no accounts behind for later ones.
  // Several rows form pairs: e-mails are trimmed and compared without case at login, while
  // registration answers 1046 for the identical address and 1006 for another spelling. Names are
  // unique without regard to case, so "alice" collides with "Alice". "Survivor1a2b3c4d" has 16
  // characters and is too long.
  const LoginCase cases[] = {
      {"e-mail login", P::kLoginWithEmail, {{"email", "alice@example.com"}, {"password", "Correct-Horse-1"}}, 0},
      {"e-mail in other case", P::kLoginWithEmail, {{"email", " ALICE@example.com "}, {"password", "Correct-Horse-1"}}, 0},
      {"unknown e-mail", P::kLoginWithEmail, {{"email", "nobody@example.com"}, {"password", "Correct-Horse-1"}}, 1001},
      {"wrong password", P::kLoginWithEmail, {{"email", "alice@example.com"}, {"password", "wrong-horse"}}, 1142},
      {"empty password", P::kLoginWithEmail, {{"email", "alice@example.com"}, {"password", ""}}, 1142},
      {"not an e-mail", P::kLoginWithEmail, {{"email", "alice"}, {"password", "Correct-Horse-1"}}, 1142},
      {"banned account", P::kLoginWithEmail, {{"email", "mallory@example.com"}, {"password", "Correct-Horse-2"}}, 1002},
      {"no password field", P::kLoginWithEmail, {{"email", "alice@example.com"}}, 1400},
      {"custom id without create", P::kLoginWithCustomId, {{"customId", "device-1"}}, 1001},
      {"empty custom id", P::kLoginWithCustomId, {{"customId", ""}, {"createAccount", true}}, 1422},
      {"register bad e-mail", P::kRegister, {{"displayName", "Bobby"}, {"email", "bob.example.com"}, {"password", "1234567"}}, 1005},
      {"register same e-mail", P::kRegister, {{"displayName", "Bobby"}, {"email", "alice@example.com"}, {"password", "1234567"}}, 1046},
      {"register e-mail in other spelling", P::kRegister, {{"displayName", "Bobby"}, {"email", "Alice@Example.com"}, {"password", "1234567"}}, 1006},
      {"register short password", P::kRegister, {{"displayName", "Bobby"}, {"email", "bob@example.com"}, {"password", "123456"}}, 1008},
      {"register short name", P::kRegister, {{"displayName", "Bo"}, {"email", "bob@example.com"}, {"password", "1234567"}}, 1007},
      {"register reserved character", P::kRegister, {{"displayName", "Bob*by"}, {"email", "bob@example.com"}, {"password", "1234567"}}, 1007},
      {"register 16 characters", P::kRegister, {{"displayName", "Survivor1a2b3c4d"}, {"email", "bob@example.com"}, {"password", "1234567"}}, 1007},
      {"register taken name", P::kRegister, {{"displayName", "alice"}, {"email", "bob@example.com"}, {"password", "1234567"}}, 1009},
      {"recovery of unknown e-mail", P::kSendAccountRecoveryEmail, {{"email", "nobody@example.com"}}, 1001},
      {"recovery of bad e-mail", P::kSendAccountRecoveryEmail, {{"email", "nobody"}}, 1005},
  };
  for (const auto& c : cases) {
    const Reply reply = Post(c.operation, c.body);
    EXPECT_EQ(reply.Code(), c.code) << c.what << ": " << reply.body.dump();
    // The HTTP status must agree with the code in the body: 200 for success, otherwise the status
    // mapped to that error.
    EXPECT_EQ(reply.status, c.code == 0 ? 200 : CloudError::HttpStatusOf(c.code)) << c.what;
    if (c.code != 0) {
      EXPECT_EQ(reply.Error()["name"], CloudError::NameOf(c.code)) << c.what;
    }
  }
}

TEST_F(LoginTest, EverySuccessNamesThePlayerAndWhetherItIsNew) {
  const Reply created = Post(P::kLoginWithCustomId, {{"customId", "device-7"}, {"createAccount", true}});
  ASSERT_EQ(created.Code(), 0);
  EXPECT_TRUE(created.Data()["newlyCreated"].get<bool>());
  const Reply again = Post(P::kLoginWithCustomId, {{"customId", "device-7"}, {"createAccount", true}});
  EXPECT_FALSE(again.Data()["newlyCreated"].get<bool>());
  EXPECT_EQ(again.Data()["playerId"], created.Data()["playerId"]);
  // A second login finds the same player but opens a session of its own, with a new ticket.
  EXPECT_NE(again.Data()["sessionTicket"], created.Data()["sessionTicket"]);

  const Reply email = Post(P::kLoginWithEmail, {{"email", "alice@example.com"}, {"password", "Correct-Horse-1"}});
  EXPECT_EQ(email.Data()["playerId"], alice_.id);
  EXPECT_FALSE(email.Data()["newlyCreated"].get<bool>());
  // Registration is a login too; the name is both the display name and the user name.
  const Reply info = Call(alice_, P::kGetAccountInfo);
  EXPECT_EQ(info.Data()["displayName"], "Alice");
  EXPECT_EQ(info.Data()["username"], "Alice");
}

TEST_F(LoginTest, SessionsAreCheckedOnEveryCall) {
  // No ticket and an unknown ticket get the same code.
  EXPECT_EQ(Post(P::kGetUserData, Json::object()).Code(), 1401);
  EXPECT_EQ(Post(P::kGetUserData, Json::object(), "made-up-ticket").Code(), 1401);
  EXPECT_EQ(Call(alice_, P::kGetUserData).Code(), 0);
  // A banned player's open session is refused from the ban on.
  EXPECT_EQ(Call(banned_, P::kGetUserData).Code(), 1002);
  // One second past the lifetime is enough. The code equals the one for an unknown ticket, so the
  // message is what tells an expired session apart.
  Advance(settings_.sessionLifetimeSeconds + 1);
  const Reply expired = Call(alice_, P::kGetUserData);
  EXPECT_EQ(expired.Code(), 1401);
  EXPECT_EQ(expired.Error()["message"], "The session has expired");
}

TEST_F(LoginTest, BanCarriesItsReasonAndUnbanLiftsIt) {
  const Reply refused = Post(P::kLoginWithEmail, {{"email", "mallory@example.com"}, {"password", "Correct-Horse-2"}});
  ASSERT_EQ(refused.Code(), 1002);
  // Each entry in "details" is a list, hence the index after "reason".
  EXPECT_EQ(refused.Error()["details"]["reason"][0], "cheating");
  auto store = OperatorStore();
  ASSERT_TRUE(OperatorCommands::Unban(*store, banned_.id, "appeal granted", clock_).ok);
  const Reply login = Post(P::kLoginWithEmail, {{"email", "mallory@example.com"}, {"password", "Correct-Horse-2"}});
  ASSERT_EQ(login.Code(), 0);
  // The fresh ticket from this login replaces the one in banned_, which dates from before the ban.
  const Player mallory{banned_.id, login.Data()["sessionTicket"]};
  const Json bans = FunctionResult(mallory, "getUserBans")["BanData"];
  // Lifting a ban does not delete it: the record keeps its reason and is merely no longer active.
  ASSERT_EQ(bans.size(), 1u);
  EXPECT_EQ(bans[0]["Reason"], "cheating");
  EXPECT_FALSE(bans[0]["Active"].get<bool>());

  EXPECT_FALSE(OperatorCommands::Ban(*store, "NO-SUCH-PLAYER", "x", clock_).ok);
  EXPECT_FALSE(OperatorCommands::Ban(*store, alice_.id, "", clock_).ok) << "a ban needs a reason";
}

TEST_F(LoginTest, RecoveryMailGoesToTheOutboxAndNeverToTheLog) {
  // Capturing starts after the fixture has registered Alice, so the check at the end covers the
  // recovery request alone.
  engine::LogCapture log;
  ASSERT_EQ(Post(P::kSendAccountRecoveryEmail, {{"email", "alice@example.com"}}).Code(), 0);
  std::vector<std::filesystem::path> mails;
  for (const auto& entry : std::filesystem::directory_iterator(settings_.outboxPath)) mails.push_back(entry.path());
  // Exactly one mail also shows that registering the two accounts wrote nothing to the outbox.
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].extension(), ".eml");
  std::ifstream in(mails[0]);
  std::stringstream text;
  text << in.rdbuf();
  // Header lines in the mail file end in CRLF, so the search includes the line ending and matches
  // the full address.
  EXPECT_NE(text.str().find("To: alice@example.com\r\n"), std::string::npos);
  EXPECT_FALSE(log.Contains("alice@example.com"));
}

TEST_F(LoginTest, NoPasswordOrTicketReachesTheLog) {
  engine::LogCapture log;
  // Both passwords used here end in "Pass-99", so one search finds either of them, the right one
  // as well as the mistyped one.
  const Player bob = Registered("Bobby", "bob@example.com", "Sekret-Pass-99");
  Post(P::kLoginWithEmail, {{"email", "bob@example.com"}, {"password", "Sekret-Pass-99"}});
  Post(P::kLoginWithEmail, {{"email", "bob@example.com"}, {"password", "Wrong-Pass-99"}});
  Call(bob, P::kGetServiceTicket, {{"service", "rooms"}});
  for (const auto& entry : log.Entries()) {
    EXPECT_EQ(entry.text.find("Pass-99"), std::string::npos) << entry.text;
    EXPECT_EQ(entry.text.find(bob.ticket), std::string::npos) << entry.text;
  }
}

TEST_F(LoginTest, GameServicesCodesLogInOnceEach) {
  // Signing with the server's own secret is what makes these codes acceptable to the backend.
  GameServicesSignIn signIn({"gs-player-1", "Gina", settings_.gameServicesSecret, true, 300});
  signIn.Configure();
  std::string code;
  // `code` is read right after this call, so the test relies on the callback having run by the
  // time SignIn returns.
  signIn.SignIn([&](const GameServicesSignInResult& r) { code = r.serverAuthCode; });
  ASSERT_FALSE(code.empty());

  EXPECT_EQ(Post(P::kLoginWithGoogleServerAuthCode, {{"serverAuthCode", code}}).Code(), 1001)
      << "without create an unknown player is not found";
  // A new code is requested for each login because a code works once. Creating the account here is
  // what lets the next login find the player.
  const Reply first = Post(P::kLoginWithGoogleServerAuthCode,
                           {{"serverAuthCode", signIn.RequestServerAuthCode()}, {"createAccount", true}});
  ASSERT_EQ(first.Code(), 0);
  EXPECT_TRUE(first.Data()["newlyCreated"].get<bool>());
  // Kept in a variable because it is sent again below as the code that was already used.
  const std::string second = signIn.RequestServerAuthCode();
  const Reply again = Post(P::kLoginWithGoogleServerAuthCode, {{"serverAuthCode", second}, {"createAccount", true}});
  EXPECT_EQ(again.Data()["playerId"], first.Data()["playerId"]);
  EXPECT_FALSE(again.Data()["newlyCreated"].get<bool>());

  // Player and name are the same as above and only the secret differs, so a refusal can come from
  // nothing else.
  GameServicesSignIn foreign({"gs-player-1", "Gina", "some-other-secret", true, 300});
  foreign.Configure();
  foreign.SignIn(nullptr);
  const struct {
    const char* what;
    std::string code;
  } refused[] = {{"used twice", second}, {"garbage", "gs1.abc.def"}, {"other secret", foreign.RequestServerAuthCode()}};
  // createAccount is set, so an unknown player cannot be the reason for a refusal; all three cases
  // fail on the code itself.
  for (const auto& c : refused)
    EXPECT_EQ(Post(P::kLoginWithGoogleServerAuthCode, {{"serverAuthCode", c.code}, {"createAccount", true}}).Code(), 1026)
        << c.what;
}

// Copies the identity field by field into a request. createAccount is always set, so a refused
// login points to the verification and not to a player who does not exist.
Json GameCenterBody(const GameCenterIdentity& identity) {
  return {{"playerId", identity.playerId}, {"publicKeyUrl", identity.publicKeyUrl}, {"signature", identity.signature},
          {"salt", identity.salt}, {"timestamp", identity.timestamp}, {"bundleId", identity.bundleId},
          {"createAccount", true}};
}

TEST_F(LoginTest, GameCenterIdentitiesAreVerifiedByTheBackend) {
  GameCenterSignIn signIn;
  signIn.Authenticate(nullptr);
  // Returns a newly generated identity on each call. `out` is captured by reference and returned
  // at once, so the callback has to run before GenerateIdentity returns.
  const auto identity = [&] {
    GameCenterIdentity out;
    signIn.GenerateIdentity([&](const GameCenterIdentity& i) { out = i; }, nullptr);
    return out;
  };
  const GameCenterIdentity good = identity();
  const Reply login = Post(P::kLoginWithGameCenter, GameCenterBody(good));
  ASSERT_EQ(login.Code(), 0) << login.body.dump();
  EXPECT_TRUE(login.Data()["newlyCreated"].get<bool>());

  struct Case {
    const char* what;
    Json body;
  };
  std::vector<Case> cases;
  // This identity has just logged in successfully, so its reuse is the only thing wrong with it.
  cases.push_back({"used twice", GameCenterBody(good)});
  // Each altered case starts from an identity of its own that was never sent, and changes one
  // field after signing. The refusal is then due to that field and not to an earlier use.
  GameCenterIdentity otherUrl = identity();
  otherUrl.publicKeyUrl = "https://attacker.example/key.cer";
  cases.push_back({"untrusted key address", GameCenterBody(otherUrl)});
  GameCenterIdentity otherPlayer = identity();
  otherPlayer.playerId = "G:someone-else";
  cases.push_back({"player id not signed", GameCenterBody(otherPlayer)});
  GameCenterIdentity otherBundle = identity();
  otherBundle.bundleId = "com.other.game";
  cases.push_back({"other application", GameCenterBody(otherBundle)});
  // Generated before the clock moves and left unaltered, so age is its one fault. It is sent after
  // the loop, because advancing earlier would make the other cases too old as well.
  const GameCenterIdentity stale = identity();
  for (const auto& c : cases) EXPECT_EQ(Post(P::kLoginWithGameCenter, c.body).Code(), 1402) << c.what;
  Advance(settings_.gameCenterMaxAgeSeconds + 5);
  EXPECT_EQ(Post(P::kLoginWithGameCenter, GameCenterBody(stale)).Code(), 1402) << "too old";
}

class UnconfiguredSignInTest : public CloudTest {
 protected:
  // Clears the settings behind four features: game services codes, Game Center, service tickets
  // and recovery mail.
  void Configure(CloudServerSettings& s) override {
    s.gameServicesSecret.clear();
    s.gameCenterPublicKeyHex.clear();
    s.ticketSecret.clear();
    s.outboxPath.clear();
  }
};

TEST_F(UnconfiguredSignInTest, MissingSecretsMakeTheServiceUnavailable) {
  GameServicesSignIn signIn;
  signIn.Configure();
  signIn.SignIn(nullptr);
  // The service answers that it is unavailable before the code matters, and not that the code is
  // wrong: 1123 here against 1026 for a bad code.
  EXPECT_EQ(Post(P::kLoginWithGoogleServerAuthCode, {{"serverAuthCode", signIn.RequestServerAuthCode()}}).Code(), 1123);
  GameCenterSignIn gc;
  gc.Authenticate(nullptr);
  GameCenterIdentity identity;
  gc.GenerateIdentity([&](const GameCenterIdentity& i) { identity = i; }, nullptr);
  EXPECT_EQ(Post(P::kLoginWithGameCenter, GameCenterBody(identity)).Code(), 1123);
  // Guest logins need none of the cleared settings, so a session can still be opened to ask for a
  // service ticket.
  const Player guest = Guest("device-1");
  EXPECT_EQ(Call(guest, P::kGetServiceTicket, {{"service", "chat"}}).Code(), 1123);
  // The account has to exist, as the recovery request could otherwise fail with 1001 for an
  // unknown e-mail.
  Registered("Alice", "alice@example.com", "Correct-Horse-1");
  EXPECT_EQ(Post(P::kSendAccountRecoveryEmail, {{"email", "alice@example.com"}}).Code(), 1123);
}

class ThrottleTest : public CloudTest {
 protected:
  // The limits are small and their windows differ, 60 seconds for an address and 300 for an
  // account, so that a test can let one run out while the other still holds.
  void Configure(CloudServerSettings& s) override {
    s.throttle.attemptsPerAddress = 6;
    s.throttle.addressWindowSeconds = 60;
    s.throttle.failuresPerAccountAddress = 3;
    s.throttle.failuresPerAccount = 5;
    s.throttle.accountWindowSeconds = 300;
  }
};

TEST_F(ThrottleTest, WrongPasswordsLockTheAccountForAWhile) {
  Registered("Alice", "alice@example.com", "Correct-Horse-1");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Post(P::kLoginWithEmail, {{"email", "alice@example.com"}, {"password", "guess"}}).Code(), 1142);
  // This is the fifth request from this address, counting the registration, and six are allowed.
  // The refusal therefore comes from the three failures on the account.
  const Reply locked = Post(P::kLoginWithEmail, {{"email", "alice@example.com"}, {"password", "Correct-Horse-1"}});
  EXPECT_EQ(locked.Code(), 1429) << "even the right password waits";
  EXPECT_FALSE(locked.Error()["details"]["retryAfterSeconds"].empty());
  Advance(61);  // frees the address window too
  // After 61 seconds the address is free again, but the account's window of 300 is still running.
  EXPECT_EQ(Post(P::kLoginWithEmail, {{"email", "alice@example.com"}, {"password", "Correct-Horse-1"}}).Code(), 1429);
  // Now 361 seconds have passed since the failures, which is past the account window.
  Advance(300);
  EXPECT_EQ(Post(P::kLoginWithEmail, {{"email", "alice@example.com"}, {"password", "Correct-Horse-1"}}).Code(), 0);
}

TEST_F(ThrottleTest, OneAddressGetsALimitedNumberOfAttempts) {
  // Six different accounts log in without a failure, so successful attempts count against the
  // address too.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(Post(P::kLoginWithCustomId, {{"customId", "device-" + std::to_string(i)}, {"createAccount", true}}).Code(), 0);
  EXPECT_EQ(Post(P::kLoginWithCustomId, {{"customId", "device-x"}, {"createAccount", true}}).Code(), 1429);
  // Registration draws on the same allowance as logins and is refused although none was tried
  // before.
  EXPECT_EQ(Post(P::kRegister, {{"displayName", "Bobby"}, {"email", "b@example.com"}, {"password", "1234567"}}).Code(),
            1429);
  // One second more than the address window clears the count, and the id refused above now gets
  // its account.
  Advance(61);
  EXPECT_EQ(Post(P::kLoginWithCustomId, {{"customId", "device-x"}, {"createAccount", true}}).Code(), 0);
}

}  // namespace
}  // namespace services::test
