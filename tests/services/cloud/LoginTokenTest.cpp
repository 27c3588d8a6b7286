/*
 * Exercises long-lived login tokens end to end against a running cloud server. Registration or an
 * e-mail login with "remember" yields a token, TokenLogin exchanges it for a session, and
 * TokenStored looks for its hash in the store. Expiry is driven by the test clock, and revocation
 * by a changed password, a cap per account and account deletion. Further tests search the database
 * files and the log for raw tokens, run the same flow through CloudClient, and check the settings
 * that govern lifetime and cap.
 */
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "services/cloud/server/OperatorCommands.h"
#include "services/cloud/server/PasswordHasher.h"
#include "tests/services/cloud/CloudTestServer.h"

namespace services::test {
namespace {

using P = CloudProtocol;

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened yields an empty
// string, so a caller may ask for a side file that is not there at the moment.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LoginTokenTest : public CloudTest {
 protected:
  // An e-mail login that asks to be remembered; its login token.
  std::string Remembered(const std::string& email, const std::string& password) {
    // The helpers that return a value use EXPECT, because gtest's ASSERT macros return without a
    // value and so compile only in void functions. A refused login therefore still returns here,
    // with an empty string as its token.
    const Reply reply = Post(P::kLoginWithEmail, {{"email", email}, {"password", password}, {"remember", true}});
    EXPECT_EQ(reply.Code(), 0) << reply.body.dump();
    return reply.Data().value("loginToken", "");
  }
  std::string RegisteredRemembered(const std::string& name, const std::string& email, const std::string& password) {
    const Reply reply = Post(P::kRegister, {{"displayName", name}, {"email", email}, {"password", password},
                                            {"remember", true}});
    EXPECT_EQ(reply.Code(), 0) << reply.body.dump();
    // Guards the setup: the account must really be new, or later steps would run against one left
    // from an earlier call.
    EXPECT_TRUE(reply.Data()["newlyCreated"].get<bool>());
    return reply.Data().value("loginToken", "");
  }
  Reply TokenLogin(const std::string& email, const std::string& token) {
    return Post(P::kLoginWithLoginToken, {{"email", email}, {"loginToken", token}});
  }
  // What an operator's tool, or any later password change, does to the stored password.
  void ChangePassword(const std::string& email, const std::string& password) {
    // Hashes with the server's own cost settings, so the row looks like one the server could have
    // written and the new password can be used to log in afterwards.
    PasswordHasher hasher(settings_.passwordOpsLimit, settings_.passwordMemLimit, 1, 0);
    const std::string hash = hasher.Hash(password);
    sqlite3* db = nullptr;
    // A second connection to the file the server has open. A failing ASSERT leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(sqlite3_open(settings_.databasePath.c_str(), &db), SQLITE_OK);
    // The server may hold the lock at this moment, so SQLite retries for up to 5 seconds instead
    // of reporting a busy database at once.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* statement = nullptr;
    // The address is compared with email_key as it stands, without any normalising here, so
    // callers must pass it in the form in which the key is stored.
    sqlite3_prepare_v2(db, "UPDATE accounts SET password_hash = ? WHERE email_key = ?", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, hash.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, email.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    // An UPDATE that matches no row also ends with SQLITE_DONE; only the change count shows that
    // exactly one account was hit.
    EXPECT_EQ(sqlite3_changes(db), 1);
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(statement);
    sqlite3_close(db);
  }
  bool TokenStored(const std::string& token) {
    auto store = OperatorStore();
    bool found = false;
    store->Run(CloudStore::Access::Read, [&](CloudStoreTransaction& tx) {
      // The store is searched by the hex SHA-256 of the token, not by the token itself. If the
      // callback never runs, found stays false and the token counts as not stored.
      found = tx.FindLoginToken(Crypto::ToHex(Crypto::Sha256(token))).has_value();
      return true;
    });
    return found;
  }
};

TEST_F(LoginTokenTest, TokenLoginsAnswerAsEmailLoginsDo) {
  const std::string aliceOld = RegisteredRemembered("Alice", "alice@example.com", "Correct-Horse-1");
  // With a lifetime of L seconds, aliceOld is L - 100 old after this step while the tokens below
  // are new. The later Advance(200) brings aliceOld to L + 100, past its end, and the others to
  // 200.
  Advance(settings_.loginTokenLifetimeSeconds - 100);
  const std::string alice = Remembered("alice@example.com", "Correct-Horse-1");
  const std::string bob = RegisteredRemembered("Bobby", "bob@example.com", "Correct-Horse-2");
  const std::string mallory = RegisteredRemembered("Mallory", "mallory@example.com", "Correct-Horse-3");
  const std::string carol = RegisteredRemembered("Carol", "carol@example.com", "Correct-Horse-4");
  {
    auto store = OperatorStore();
    // The ban needs a player id, which a token login supplies, so this login has to happen while
    // the account is still in good standing.
    ASSERT_TRUE(OperatorCommands::Ban(*store, TokenLogin("mallory@example.com", mallory).Data()["playerId"], "cheating",
                                      clock_)
                    .ok);
  }
  // A plain login, made before the password changes, gives a session whose end can be observed.
  const Reply carolSession =
      Post(P::kLoginWithEmail, {{"email", "carol@example.com"}, {"password", "Correct-Horse-4"}});
  const Player carolBefore{carolSession.Data()["playerId"], carolSession.Data()["sessionTicket"]};
  // Shows that the ticket works first; otherwise the 1401 below could come from a ticket that was
  // never valid.
  ASSERT_EQ(Call(carolBefore, P::kGetUserData).Code(), 0);
  ChangePassword("carol@example.com", "Another-Horse-4");
  EXPECT_EQ(Call(carolBefore, P::kGetUserData).Code(), 1401) << "the new password ends the sessions of the old";
  Advance(200);  // Alice's first token is now past its lifetime; the others are not

  // The codes also fix the order of the checks. Mallory's own token gives 1002, but Bob's token
  // under Mallory's address gives 1142, so the ban is told only to someone holding a matching
  // token. An unknown address gives 1001, while text that is no address gives 1142.
  const struct {
    const char* what;
    std::string email;
    std::string token;
    int code;
  } cases[] = {
      {"valid", "alice@example.com", alice, 0},
      {"valid, e-mail in other case", " ALICE@example.com ", alice, 0},
      {"wrong token", "alice@example.com", Crypto::RandomToken(32), 1142},
      {"a token's hash is not a token", "alice@example.com", Crypto::ToHex(Crypto::Sha256(alice)), 1142},
      {"empty token", "alice@example.com", "", 1142},
      {"expired", "alice@example.com", aliceOld, 1142},
      {"revoked by a new password", "carol@example.com", carol, 1142},
      {"banned", "mallory@example.com", mallory, 1002},
      {"a banned account's token is still checked first", "mallory@example.com", bob, 1142},
      {"other account's token", "alice@example.com", bob, 1142},
      {"unknown e-mail", "nobody@example.com", alice, 1001},
      {"not an e-mail", "alice", alice, 1142},
  };
  for (const auto& c : cases) {
    const Reply reply = TokenLogin(c.email, c.token);
    EXPECT_EQ(reply.Code(), c.code) << c.what << ": " << reply.body.dump();
    EXPECT_EQ(reply.status, c.code == 0 ? 200 : CloudError::HttpStatusOf(c.code)) << c.what;
    if (c.code == 0) {
      // Exactly an e-mail login's answer: a session for the same player, no new token.
      const Reply email = Post(P::kLoginWithEmail, {{"email", "alice@example.com"}, {"password", "Correct-Horse-1"}});
      EXPECT_EQ(reply.Data()["playerId"], email.Data()["playerId"]) << c.what;
      EXPECT_FALSE(reply.Data()["newlyCreated"].get<bool>()) << c.what;
      EXPECT_FALSE(reply.Data().contains("loginToken")) << c.what;
      // The ticket is put to use, since a well-formed answer alone would not prove that the
      // session exists.
      const Player player{reply.Data()["playerId"], reply.Data()["sessionTicket"]};
      EXPECT_EQ(Call(player, P::kGetUserData).Code(), 0) << c.what;
    }
  }
  // A missing field is a malformed request, 1400, unlike the empty token above, which is a failed
  // login, 1142.
  EXPECT_EQ(Post(P::kLoginWithLoginToken, {{"email", "alice@example.com"}}).Code(), 1400);
  const Reply banned = TokenLogin("mallory@example.com", mallory);
  EXPECT_EQ(banned.Error()["details"]["reason"][0], "cheating");

  // The new password works, and a token given out under it too.
  const std::string carolNew = Remembered("carol@example.com", "Another-Horse-4");
  EXPECT_EQ(TokenLogin("carol@example.com", carolNew).Code(), 0);
}

TEST_F(LoginTokenTest, OnlyARememberedLoginGetsATokenAndOnlyItsOwnPasswordEarnsIt) {
  Registered("Alice", "alice@example.com", "Correct-Horse-1");
  const Reply plain = Post(P::kLoginWithEmail, {{"email", "alice@example.com"}, {"password", "Correct-Horse-1"}});
  ASSERT_EQ(plain.Code(), 0);
  EXPECT_FALSE(plain.Data().contains("loginToken"));
  // The password is judged before "remember" has any effect: a wrong one earns neither a session
  // nor a token.
  const Reply wrong =
      Post(P::kLoginWithEmail, {{"email", "alice@example.com"}, {"password", "wrong"}, {"remember", true}});
  EXPECT_EQ(wrong.Code(), 1142);
  EXPECT_FALSE(wrong.Data().contains("loginToken"));
  // "remember" must be a JSON boolean. The text "yes" is refused with 1400 even though the
  // password is right, rather than being read as true or ignored.
  EXPECT_EQ(Post(P::kLoginWithEmail, {{"email", "alice@example.com"}, {"password", "Correct-Horse-1"}, {"remember", "yes"}})
                .Code(),
            1400);

  const Reply remembered =
      Post(P::kLoginWithEmail, {{"email", "alice@example.com"}, {"password", "Correct-Horse-1"}, {"remember", true}});
  ASSERT_EQ(remembered.Code(), 0);
  const std::string token = remembered.Data()["loginToken"];
  // At six bits a character, 256 bits need 256 / 6 = 42.7, so at least 43 characters.
  EXPECT_GE(token.size(), 43u) << "at least 256 random bits";
  // The expiry is an absolute time on the server's clock, in seconds, not a remaining duration.
  EXPECT_EQ(remembered.Data()["loginTokenExpires"], clock_ + settings_.loginTokenLifetimeSeconds);
  EXPECT_NE(token, Remembered("alice@example.com", "Correct-Horse-1")) << "every token is new";
}

// A cap of 2 is the smallest that shows both eviction and survival: a third token pushes out one
// and leaves another.
class CappedLoginTokenTest : public LoginTokenTest {
 protected:
  void Configure(CloudServerSettings& s) override { s.maxLoginTokensPerAccount = 2; }
};

TEST_F(CappedLoginTokenTest, NewTokensPushOutTheOldestAndTheAccountsDeletionEndsThemAll) {
  const std::string first = RegisteredRemembered("Alice", "alice@example.com", "Correct-Horse-1");
  const std::string second = Remembered("alice@example.com", "Correct-Horse-1");
  // Bob's token is issued between Alice's second and third. Were the cap counted over all
  // accounts, only Bob's and the third would remain and the later login with the second would
  // fail.
  const std::string bob = RegisteredRemembered("Bobby", "bob@example.com", "Correct-Horse-2");
  const std::string third = Remembered("alice@example.com", "Correct-Horse-1");
  EXPECT_EQ(TokenLogin("alice@example.com", first).Code(), 1142) << "pushed out";
  // The refusal comes from a deleted row, not just from a token that is skipped while its row
  // stays behind.
  EXPECT_FALSE(TokenStored(first));
  EXPECT_EQ(TokenLogin("alice@example.com", second).Code(), 0);
  EXPECT_EQ(TokenLogin("alice@example.com", third).Code(), 0);
  EXPECT_EQ(TokenLogin("bob@example.com", bob).Code(), 0) << "the cap is per account";

  const Reply login = TokenLogin("alice@example.com", third);
  // Deletion is a call made by the player, so it needs a session, here one opened with a token.
  const Player alice{login.Data()["playerId"], login.Data()["sessionTicket"]};
  ASSERT_EQ(Function(alice, "deleteMasterPlayerAccount").Code(), 0);
  EXPECT_FALSE(TokenStored(second));
  EXPECT_FALSE(TokenStored(third));
  // With the account gone the address itself is unknown, hence 1001. Once it is registered again
  // the address is found but the old token does not match, hence 1142.
  EXPECT_EQ(TokenLogin("alice@example.com", third).Code(), 1001);
  // An account made again with the same e-mail is not reached by the old tokens.
  RegisteredRemembered("Alice", "alice@example.com", "Correct-Horse-1");
  EXPECT_EQ(TokenLogin("alice@example.com", third).Code(), 1142);
  EXPECT_TRUE(TokenStored(bob));
}

TEST_F(LoginTokenTest, NoTokenReachesTheDatabaseFileOrTheLogInTheClear) {
  // The capture must exist before the first request, or entries about issuing the tokens would be
  // missed.
  engine::LogCapture log;
  const std::string registered = RegisteredRemembered("Alice", "alice@example.com", "Correct-Horse-1");
  const std::string remembered = Remembered("alice@example.com", "Correct-Horse-1");
  ASSERT_EQ(TokenLogin("alice@example.com", remembered).Code(), 0);
  // A refused login takes another path through the server than an accepted one, and its log
  // entries are searched as well.
  TokenLogin("alice@example.com", Crypto::RandomToken(32));
  // Proves that the database does hold a row for the token; without one, finding no raw token in
  // the file would say nothing.
  ASSERT_TRUE(TokenStored(registered));
  const auto check = [&](const std::string& where) {
    // In write-ahead mode SQLite keeps recent commits in the "-wal" file until a checkpoint moves
    // them into the main one, so both are searched.
    for (const std::string suffix : {"", "-wal"}) {
      const std::string bytes = ReadAll(settings_.databasePath + suffix);
      for (const std::string& token : {registered, remembered})
        EXPECT_EQ(bytes.find(token), std::string::npos) << where << " cloud.db" << suffix;
    }
  };
  check("while running");
  for (const auto& entry : log.Entries())
    for (const std::string& token : {registered, remembered})
      EXPECT_EQ(entry.text.find(token), std::string::npos) << entry.text;
  // Stopping the server lets the pending pages reach the main file, which is then searched a
  // second time in its settled state.
  StopServer();
  check("after the checkpoint");
}

TEST_F(LoginTokenTest, TheClientHandsTheTokenToTheGameAndLogsInWithIt) {
  CloudClient client(server_->BaseUrl());
  client.SetTitleId(settings_.titleId);
  // Both members empty means that no answer has come yet; a callback fills one of them.
  struct Outcome {
    std::optional<LoginResult> result;
    std::optional<CloudError> error;
  };
  // Ends on success and on error alike, so each caller must then assert which of the two arrived.
  const auto wait = [&](Outcome& outcome) {
    return PollUntil(client, [&] { return outcome.result || outcome.error; });
  };
  // The callbacks hold a reference to the Outcome, so it has to outlive the request; each one is a
  // local of the test and is waited for before the next call.
  const auto onResult = [](Outcome& o) { return [&o](const LoginResult& r) { o.result = r; }; };
  const auto onError = [](Outcome& o) { return [&o](const CloudError& e) { o.error = e; }; };

  Outcome registered;
  client.Register("Alice", "alice@example.com", "Correct-Horse-1", true, onResult(registered), onError(registered));
  ASSERT_TRUE(wait(registered));
  ASSERT_TRUE(registered.result);
  EXPECT_FALSE(registered.result->loginToken.empty());
  EXPECT_EQ(registered.result->loginTokenExpires, clock_ + settings_.loginTokenLifetimeSeconds);

  Outcome plain;
  client.LoginWithEmail("alice@example.com", "Correct-Horse-1", onResult(plain), onError(plain));
  ASSERT_TRUE(wait(plain));
  ASSERT_TRUE(plain.result);
  EXPECT_TRUE(plain.result->loginToken.empty()) << "the old call asks for no token";

  Outcome remembered;
  client.LoginWithEmail("alice@example.com", "Correct-Horse-1", true, onResult(remembered), onError(remembered));
  ASSERT_TRUE(wait(remembered));
  ASSERT_TRUE(remembered.result);
  ASSERT_FALSE(remembered.result->loginToken.empty());

  // Drops the session left by the earlier logins, so that HasSession below can be true only
  // through the token login.
  client.ClearSession();
  Outcome byToken;
  client.LoginWithLoginToken("alice@example.com", remembered.result->loginToken, onResult(byToken), onError(byToken));
  ASSERT_TRUE(wait(byToken));
  ASSERT_TRUE(byToken.result);
  EXPECT_EQ(byToken.result->playerId, registered.result->playerId);
  EXPECT_TRUE(client.HasSession());

  Outcome refused;
  client.LoginWithLoginToken("alice@example.com", "made-up", onResult(refused), onError(refused));
  ASSERT_TRUE(wait(refused));
  ASSERT_TRUE(refused.error);
  EXPECT_TRUE(refused.error->Is(CloudErrorCode::InvalidEmailOrPassword));
}

TEST(CloudServerSettingsTest, LoginTokensLastNinetyDaysUnlessSetOtherwise) {
  CloudServerSettings s = CloudServerSettings::Defaults();
  // 90 * 24 * 60 * 60 is 7,776,000 seconds.
  EXPECT_EQ(s.loginTokenLifetimeSeconds, 90 * 24 * 60 * 60);
  std::string error;
  ASSERT_TRUE(s.Apply(Json{{"loginTokenLifetimeSeconds", 3600}, {"maxLoginTokensPerAccount", 3}}, error)) << error;
  EXPECT_EQ(s.loginTokenLifetimeSeconds, 3600);
  EXPECT_EQ(s.maxLoginTokensPerAccount, 3);
  // Zero is refused, and the message must name the offending key so that an operator can find it
  // in the settings file.
  EXPECT_FALSE(s.Apply(Json{{"loginTokenLifetimeSeconds", 0}}, error));
  EXPECT_NE(error.find("loginTokenLifetimeSeconds"), std::string::npos) << error;
  EXPECT_EQ(s.loginTokenLifetimeSeconds, 3600) << "a refused file changes nothing";
}

}  // namespace
}  // namespace services::test
