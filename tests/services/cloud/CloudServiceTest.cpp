// The backend's rules called directly, on a store in memory, with no HTTP in between.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "services/cloud/CloudProtocol.h"
#include "services/cloud/server/CloudService.h"
#include "services/cloud/server/PasswordHasher.h"
#include "services/cloud/server/SqliteCloudStore.h"
#include "services/signin/GameServicesAuthCode.h"
#include "tests/services/cloud/CloudTestServer.h"

namespace services::test {
namespace {

using P = CloudProtocol;

// Address that calls come from unless a test names another. Guest and Register have no address
// parameter, so they count as coming from here.
constexpr const char* kHome = "10.0.0.1";

class CloudServiceTest : public ::testing::Test {
 protected:
  // Hook for derived fixtures. SetUp calls it after the common settings and before the service is
  // built, so what it sets is what the service is given.
  virtual void Configure(CloudServerSettings&) {}

  void SetUp() override {
    settings_ = CloudServerSettings::Defaults();
    // Low hashing costs keep the many password logins in these tests quick.
    settings_.passwordOpsLimit = 1;
    settings_.passwordMemLimit = 8192;
    // Zero leaves this limit off rather than allowing nothing: tests below send dozens of logins
    // from one address and expect other limits to answer.
    settings_.throttle.attemptsPerAddress = 0;
    // The service reads time from clock_, so a test moves time on by adding seconds, without
    // sleeping.
    settings_.clock = [this] { return clock_.load(); };
    Configure(settings_);
    std::string error;
    store_ = SqliteCloudStore::Open({SqliteCloudStore::kInMemory, 1, 5000}, error);
    ASSERT_TRUE(store_) << error;
    service_ = std::make_unique<CloudService>(settings_, *store_);
  }

  // Passes the operation straight to the service, with the fixture's title id. Parsing doesn't
  // throw: a body that isn't JSON becomes a discarded value, and the checks on the reply then
  // fail.
  Reply Send(std::string_view operation, const Json& body, const std::string& ticket = "",
             const std::string& address = kHome) {
    const auto answer = service_->Handle(operation, body.dump(), ticket, address, settings_.titleId);
    return {answer.status, Json::parse(answer.body, nullptr, false)};
  }
  Player Guest(const std::string& id) {
    const Reply r = Send(P::kLoginWithCustomId, {{"customId", id}, {"createAccount", true}});
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // If the login fails, the test goes on with what the reply holds.
    EXPECT_EQ(r.Code(), 0) << r.body.dump();
    return {r.Data().value("playerId", ""), r.Data().value("sessionTicket", "")};
  }
  Reply Register(const std::string& name, const std::string& email, bool remember = false) {
    return Send(P::kRegister, {{"displayName", name}, {"email", email}, {"password", kPassword}, {"remember", remember}});
  }
  Reply EmailLogin(const std::string& password, const std::string& address = kHome) {
    return Send(P::kLoginWithEmail, {{"email", "owner@example.com"}, {"password", password}}, "", address);
  }
  Reply Function(const Player& p, const std::string& name, const Json& parameter, bool event = false) {
    return Send(P::kExecuteFunction, {{"functionName", name}, {"functionParameter", parameter}, {"generateEvent", event}},
                p.ticket);
  }

  static constexpr const char* kPassword = "Correct-Horse-1";
  // Atomic because the service may read it from several threads at once, as in the test with
  // simultaneous guesses.
  std::atomic<std::int64_t> clock_{1'800'000'000};
  CloudServerSettings settings_;
  std::unique_ptr<SqliteCloudStore> store_;
  // Declared after the store it works on, so it is destroyed first.
  std::unique_ptr<CloudService> service_;
};

// Two limits on wrong passwords work side by side: 5 for one account from one address, and 12 for
// the account from all addresses together, both within 300 seconds.
class ThrottleRulesTest : public CloudServiceTest {
 protected:
  void Configure(CloudServerSettings& s) override {
    s.throttle.failuresPerAccountAddress = 5;
    s.throttle.failuresPerAccount = 12;
    s.throttle.accountWindowSeconds = 300;
  }
};

// Checks that a guess is counted before its password is hashed. If it were counted afterwards,
// many of the 40 threads could pass the check while the count was still below 5.
TEST_F(ThrottleRulesTest, SimultaneousGuessesAreCountedBeforeAnyIsHashed) {
  ASSERT_EQ(Register("Owner", "owner@example.com").Code(), 0);
  std::atomic<int> judged{0}, refused{0}, other{0};
  std::vector<std::thread> guessers;
  for (int i = 0; i < 40; ++i)
    guessers.emplace_back([&] {
      // 1142 means the password was checked and found wrong, 1429 that the guess was turned away
      // unchecked. The threads only add to atomics, and the checks are made after the join.
      const int code = EmailLogin("wrong-guess").Code();
      (code == 1142 ? judged : code == 1429 ? refused : other)++;
    });
  for (auto& t : guessers) t.join();
  EXPECT_EQ(judged.load(), 5) << "only the limit's worth of guesses reach the hash";
  EXPECT_EQ(refused.load(), 35);
  EXPECT_EQ(other.load(), 0);
}

TEST_F(ThrottleRulesTest, AGuesserElsewhereLocksOutOnlyItself) {
  ASSERT_EQ(Register("Owner", "owner@example.com").Code(), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(EmailLogin("guess", "203.0.113.9").Code(), 1142);
  EXPECT_EQ(EmailLogin(kPassword, "203.0.113.9").Code(), 1429) << "the guesser's address waits, right password or not";
  EXPECT_EQ(EmailLogin(kPassword).Code(), 0) << "the owner elsewhere is not locked out";
  // The owner's own typing mistakes count against the owner's address alone, and a success
  // forgives them.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(EmailLogin("typo").Code(), 1142);
  // This success sets the owner's count back to zero. Without that, the second typo of the next
  // round would be the sixth failure from this address and would answer 1429 instead of 1142.
  EXPECT_EQ(EmailLogin(kPassword).Code(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(EmailLogin("typo").Code(), 1142);
  // One second more than the 300-second window, so the five failures from the guesser's address no
  // longer count.
  clock_ += 301;
  EXPECT_EQ(EmailLogin(kPassword, "203.0.113.9").Code(), 0) << "the window passes";
}

TEST_F(ThrottleRulesTest, GuessesFromManyAddressesMeetTheAccountLimitButTheOwnerGetsIn) {
  ASSERT_EQ(Register("Owner", "owner@example.com").Code(), 0);
  ASSERT_EQ(EmailLogin(kPassword).Code(), 0);  // the owner's address is known from here on
  // Each address guesses once, far below its own limit of 5, so the refusal that follows can come
  // only from the account's total of 12.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(EmailLogin("guess", "198.51.100." + std::to_string(i)).Code(), 1142);
  EXPECT_EQ(EmailLogin(kPassword, "198.51.100.200").Code(), 1429) << "a new address meets the account-wide limit";
  EXPECT_EQ(EmailLogin(kPassword).Code(), 0) << "the owner's address is spared";
}

TEST_F(CloudServiceTest, ALoginThatFindsEveryHashSlotTakenIsTurnedAwayAtOnce) {
  // One slot and no waiting: a second request for the slot must fail at once instead of blocking
  // this thread, which holds the slot itself.
  PasswordHasher hasher(1, 8192, 1, 0);
  {
    // Holds the slot until the end of the block. Acquire, Verify and Hash all report failure by
    // their return values meanwhile, Hash with an empty string.
    auto held = hasher.Acquire();
    ASSERT_TRUE(held);
    EXPECT_FALSE(hasher.Acquire()) << "no slot and no room to wait";
    EXPECT_FALSE(hasher.Verify("$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHQ$aGFzaGhhc2g", "x"));
    EXPECT_TRUE(hasher.Hash("password").empty());
  }
  EXPECT_FALSE(hasher.Hash("password").empty()) << "the slot came back";
}

TEST_F(CloudServiceTest, LogoutEndsTheSessionAndOnlyTheCallersOwnToken) {
  const Reply first = Register("Owner", "owner@example.com", true);
  ASSERT_EQ(first.Code(), 0);
  const std::string ticket = first.Data()["sessionTicket"];
  const std::string token = first.Data()["loginToken"];
  const Player other = Guest("device-other");

  // Another player's logout naming this token ends that player's session only.
  const Reply foreign = Send(P::kLogout, {{"loginToken", token}}, other.ticket);
  ASSERT_EQ(foreign.Code(), 0);
  EXPECT_FALSE(foreign.Data()["loginTokenEnded"].get<bool>());
  // The foreign logout succeeded and did end the caller's own session, although it left the named
  // token alone.
  EXPECT_EQ(Send(P::kGetUserData, Json::object(), other.ticket).Code(), 1401);

  // Opens a second session for the owner. It outlives the logout of the first ticket below and is
  // the one that finally ends the token.
  const Reply tokenLogin = Send(P::kLoginWithLoginToken, {{"email", "owner@example.com"}, {"loginToken", token}});
  ASSERT_EQ(tokenLogin.Code(), 0) << "the token still works";
  EXPECT_EQ(Send(P::kLogout, Json::object(), ticket).Code(), 0);
  EXPECT_EQ(Send(P::kGetUserData, Json::object(), ticket).Code(), 1401);
  EXPECT_EQ(Send(P::kLoginWithLoginToken, {{"email", "owner@example.com"}, {"loginToken", token}}).Code(), 0)
      << "a logout that names no token keeps it";

  const std::string later = tokenLogin.Data()["sessionTicket"];
  const Reply both = Send(P::kLogout, {{"loginToken", token}}, later);
  EXPECT_TRUE(both.Data()["loginTokenEnded"].get<bool>());
  // The same token and email worked twice before, so the refusal comes from the logout that named
  // the token.
  EXPECT_EQ(Send(P::kLoginWithLoginToken, {{"email", "owner@example.com"}, {"loginToken", token}}).Code(), 1142);
}

TEST_F(CloudServiceTest, AccountDeletionEndsEverySessionAndToken) {
  const Reply first = Register("Owner", "owner@example.com", true);
  const Player owner{first.Data()["playerId"], first.Data()["sessionTicket"]};
  const std::string token = first.Data()["loginToken"];
  // A second session of the same account, which must end as well although the deletion is called
  // with the first one's ticket.
  const Reply second = EmailLogin(kPassword);
  ASSERT_EQ(second.Code(), 0);
  ASSERT_EQ(Function(owner, "deleteMasterPlayerAccount", {{"dravekId", owner.id}}).Code(), 0);
  EXPECT_EQ(Send(P::kGetUserData, Json::object(), owner.ticket).Code(), 1401);
  EXPECT_EQ(Send(P::kGetUserData, Json::object(), second.Data()["sessionTicket"]).Code(), 1401);
  // The answer is 1001, not the 1142 that an ended token gets while its account still exists: here
  // the account itself is gone.
  EXPECT_EQ(Send(P::kLoginWithLoginToken, {{"email", "owner@example.com"}, {"loginToken", token}}).Code(), 1001);
}

TEST_F(CloudServiceTest, ASingleUseSignInCodeStaysUsedAcrossARestart) {
  const std::string code =
      GameServicesAuthCode::Issue("g-player-1", "Alias", settings_.gameServicesSecret, clock_.load(), 300);
  const Json body{{"serverAuthCode", code}, {"createAccount", true}};
  ASSERT_EQ(Send(P::kLoginWithGoogleServerAuthCode, body).Code(), 0);
  // A new service on the same store is what a restarted server is.
  service_ = std::make_unique<CloudService>(settings_, *store_);
  EXPECT_EQ(Send(P::kLoginWithGoogleServerAuthCode, body).Code(), 1026);
  // Issued with the same arguments and at the same clock time as the first, yet it must be
  // accepted, so two codes from equal input have to differ. The account exists by now, so
  // createAccount is left out.
  const std::string fresh =
      GameServicesAuthCode::Issue("g-player-1", "Alias", settings_.gameServicesSecret, clock_.load(), 300);
  EXPECT_EQ(Send(P::kLoginWithGoogleServerAuthCode, {{"serverAuthCode", fresh}}).Code(), 0);
}

TEST_F(CloudServiceTest, KeysWithControlCharactersAreRefused) {
  const Player p = Guest("device-1");
  ASSERT_EQ(Send(P::kUpdateUserData, {{"data", {{"a", "kept"}}}}, p.ticket).Code(), 0);
  // The length is given because a string built from the bare literal would stop at the NUL and
  // hold just "a".
  const std::string nul("a\0b", 3);
  const struct {
    const char* what;
    Json body;
    std::string_view operation;
  } cases[] = {
      {"a NUL in a key to set", {{"data", {{nul, "x"}}}}, P::kUpdateUserData},
      {"a NUL in a key to remove", {{"keysToRemove", {std::string("a\0", 2)}}}, P::kUpdateUserData},
      {"a line break in a key to set", {{"data", {{"a\nb", "x"}}}}, P::kUpdateUserData},
      {"a NUL in a key to read", {{"keys", {std::string("a\0", 2)}}}, P::kGetUserData},
      {"a tab in a statistic", {{"statistics", {{"kills\t", 1}}}}, P::kUpdatePlayerStatistics},
  };
  for (const auto& c : cases) EXPECT_EQ(Send(c.operation, c.body, p.ticket).Code(), 1422) << c.what;
  // The stored key "a" is what "a\0" would become if it were cut at the NUL, so its survival shows
  // that the refused removal wasn't applied to the shortened key.
  EXPECT_EQ(Send(P::kGetUserData, Json::object(), p.ticket).Data()["data"], (Json{{"a", "kept"}}));
}

class DataBoundsTest : public CloudServiceTest {
 protected:
  void Configure(CloudServerSettings& s) override {
    // Keys count as well as values: "k1" with 200 characters takes 202 bytes. Three such pairs are
    // 606, which fits the 1000 a player may hold but not the 600 of one answer.
    s.limits.maxPlayerDataBytes = 1000;
    s.limits.maxAnswerBytes = 600;
  }
};

TEST_F(DataBoundsTest, APlayerKeepsABoundedAmountAndEachAnswerIsBounded) {
  const Player p = Guest("device-1");
  const std::string value(200, 'v');
  ASSERT_EQ(Send(P::kUpdateUserData, {{"data", {{"k1", value}, {"k2", value}, {"k3", value}}}}, p.ticket).Code(), 0);
  // Two more pairs would bring the total to 606 + 404 = 1010 bytes, just over the bound.
  const Reply full = Send(P::kUpdateUserData, {{"data", {{"k4", value}, {"k5", value}}}}, p.ticket);
  EXPECT_EQ(full.Code(), 1420) << full.body.dump();
  EXPECT_NE(full.Error()["details"]["data"][0].get<std::string>().find("1000 bytes"), std::string::npos);
  // Overwriting and removing keep the count right.
  ASSERT_EQ(Send(P::kUpdateUserData, {{"data", {{"k1", value}}}, {"keysToRemove", {"k2"}}}, p.ticket).Code(), 0);
  ASSERT_EQ(Send(P::kUpdateUserData, {{"data", {{"k4", value}}}}, p.ticket).Code(), 0);

  // Rewriting the same keys again and again keeps what the player holds the same.
  for (int i = 0; i < 10; ++i)
    ASSERT_EQ(Send(P::kUpdateUserData, {{"data", {{"k1", value}, {"k3", value}}}}, p.ticket).Code(), 0) << i;

  const Reply all = Send(P::kGetUserData, Json::object(), p.ticket);
  EXPECT_EQ(all.Code(), 1420) << "three values do not fit one answer";
  // Naming keys is the way to read data that is too large for one answer: two pairs of 202 bytes
  // fit into 600.
  const Reply some = Send(P::kGetUserData, {{"keys", {"k1", "k3"}}}, p.ticket);
  ASSERT_EQ(some.Code(), 0);
  EXPECT_EQ(some.Data()["data"].size(), 2u);
  EXPECT_EQ(Send(P::kGetUserData, {{"keys", {"k1", "k3", "k4"}}}, p.ticket).Code(), 1420);
}

TEST_F(DataBoundsTest, AValueGrownInPlaceCountsTowardTheBound) {
  const Player p = Guest("device-1");
  ASSERT_EQ(Send(P::kUpdateUserData, {{"data", {{"k1", "x"}}}}, p.ticket).Code(), 0);
  const std::string value(600, 'v');
  ASSERT_EQ(Send(P::kUpdateUserData, {{"data", {{"k1", value}}}}, p.ticket).Code(), 0);
  // Each pair takes 602 bytes. The count has to have followed k1 from 3 bytes up to 602, or this
  // second pair would seem to fit.
  EXPECT_EQ(Send(P::kUpdateUserData, {{"data", {{"k2", value}}}}, p.ticket).Code(), 1420) << "1204 bytes would be kept";
  ASSERT_EQ(Send(P::kUpdateUserData, {{"data", {{"k1", "short"}}}}, p.ticket).Code(), 0) << "shrinking in place";
  EXPECT_EQ(Send(P::kUpdateUserData, {{"data", {{"k2", value}}}}, p.ticket).Code(), 0) << "609 bytes fit again";
}

TEST_F(CloudServiceTest, DisplayNamesMustNotHideOrImitate) {
  const Player alice = Guest("device-alice");
  ASSERT_EQ(Send(P::kUpdateUserTitleDisplayName, {{"displayName", "Alice"}}, alice.ticket).Code(), 0);
  const Player other = Guest("device-other");
  const struct {
    const char* what;
    std::string name;
    int code;
  } cases[] = {
      {"a zero-width space", "Al\u200Bice", 1007},
      {"a zero-width joiner", "Bo\u200Db", 1007},
      {"a direction override", "Bob\u202Eby", 1007},
      {"a byte-order mark", "\uFEFFBobby", 1007},
      {"a no-break space", "Bob\u00A0by", 1007},
      {"a Hangul filler", "Bob\u3164", 1007},
      {"a Cyrillic A", "\u0410lice", 1009},
      {"Greek and Cyrillic look-alikes", "\u0391l\u0456c\u0435", 1009},
      {"another case", "ALICE", 1009},
      {"fullwidth letters", "\uFF21\uFF4C\uFF49\uFF43\uFF45", 1009},
      {"mathematical bold", "\U0001D400\U0001D425\U0001D422\U0001D41C\U0001D41E", 1009},
      {"combining accents", "A\u0301li\u0308ce", 1009},
      {"a dotless i", "Al\u0131ce", 1009},
      {"small capitals", "\u1D00\u029F\u026A\u1D04\u1D07", 1009},
      {"Cherokee letters", "\u13AAl\u13A5c\u13AC", 1009},
      {"a digit for a letter", "A1ice", 1009},
      {"a Cyrillic name of its own", "\u0411\u043E\u0440\u0438\u0441", 0},
      {"accented letters", "Zo\u00EB", 0},
  };
  for (const auto& c : cases) {
    const Reply r = Send(P::kUpdateUserTitleDisplayName, {{"displayName", c.name}}, other.ticket);
    EXPECT_EQ(r.Code(), c.code) << c.what << ": " << r.body.dump();
  }
  // Sends one refused name again to look at the error's details, which the loop doesn't check.
  const Reply lookAlike = Send(P::kUpdateUserTitleDisplayName, {{"displayName", "\u0410lice"}}, other.ticket);
  EXPECT_FALSE(lookAlike.Error()["details"]["displayName"].empty()) << "the error says why";
}

class ActionRatesTest : public CloudServiceTest {
 protected:
  void Configure(CloudServerSettings& s) override {
    // The account limit of 2 lies below the address limit of 4, so the test can meet each one
    // separately.
    s.throttle.reportsPerAccount = 2;
    s.throttle.reportsPerAddress = 4;
    s.throttle.reportWindowSeconds = 3600;
    s.throttle.eventsPerAccount = 2;
    s.throttle.eventWindowSeconds = 60;
  }
};

TEST_F(ActionRatesTest, ReportsAndLoggedEventsAreLimitedPerAccountAndAddress) {
  const Player reporter = Guest("device-1");
  const Player other = Guest("device-2");
  const Json report{{"reporteeId", other.id}, {"comment", "cheating"}};
  EXPECT_EQ(Send(P::kReportPlayer, report, reporter.ticket).Code(), 0);
  EXPECT_EQ(Send(P::kReportPlayer, report, reporter.ticket).Code(), 0);
  // Refused by the account limit; the address has 2 accepted reports at this point.
  EXPECT_EQ(Send(P::kReportPlayer, report, reporter.ticket).Code(), 1429);
  const Json onOther{{"reporteeId", reporter.id}, {"comment", "cheating"}};
  EXPECT_EQ(Send(P::kReportPlayer, onOther, other.ticket).Code(), 0) << "another account has its own count";
  EXPECT_EQ(Send(P::kReportPlayer, report, other.ticket).Code(), 1422) << "nobody reports himself";
  // Fresh guests of the same address share its count.
  const Player third = Guest("device-3");
  // The fourth accepted report from this address: 2 by the first player, 1 by the second and this
  // one. It passes only because the 1429 and the 1422 above didn't use up the address's count.
  EXPECT_EQ(Send(P::kReportPlayer, onOther, third.ticket).Code(), 0);
  EXPECT_EQ(Send(P::kReportPlayer, onOther, Guest("device-4").ticket).Code(), 1429);
  // The guest logs in from kHome but reports from elsewhere, so the address that counts is that of
  // the report, not of the login.
  EXPECT_EQ(Send(P::kReportPlayer, onOther, Guest("device-5").ticket, "198.51.100.7").Code(), 0)
      << "another address has its own count";
  clock_ += 3601;
  EXPECT_EQ(Send(P::kReportPlayer, report, reporter.ticket).Code(), 0);

  engine::LogCapture log;
  // Four calls with generateEvent set meet the limit of 2 events a minute. All four must return 0,
  // and just two may reach the log.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Function(reporter, "GetTime", Json::object(), true).Code(), 0);
  EXPECT_EQ(log.Count("Cloud event: GetTime"), 2) << "the calls still answer; only the events stop";
}

TEST(CloudStoreFilesTest, TheLogStaysBoundedAndTheFilesAreTheOwnersOnly) {
  TempFolder folder;
  const std::string path = folder.File("cloud.db");
  std::string error;
  auto store = SqliteCloudStore::Open({path, 2, 5000}, error);
  ASSERT_TRUE(store) << error;
  const std::string value(4000, 'x');
  store->Run(CloudStore::Access::Write, [&](CloudStoreTransaction& tx) {
    AccountRecord account;
    account.playerId = "P1";
    tx.CreateAccount(account);
    return true;
  });
  // Each commit adds about 18 pages: without a checkpoint that starts the log over, it would
  // pass 25 MB here.
  std::int64_t largest = 0;
  for (int round = 0; round < 350; ++round) {
    store->Run(CloudStore::Access::Write, [&](CloudStoreTransaction& tx) {
      CloudStringMap data;
      // The round number is appended so that the values change each time. One round writes 18
      // values of a little over 4000 bytes, some 72 KB.
      for (int k = 0; k < 18; ++k) data["k" + std::to_string(k)] = value + std::to_string(round);
      tx.SetPlayerData("P1", DataScope::User, data, round);
      return true;
    });
    // Measured after each round and kept as a maximum, so a log that swells midway and is then
    // started over is still noticed.
    largest = std::max(largest, SqliteCloudStore::LogBytes(path));
  }
  // Guards the upper bound below, which a size that always read as zero would pass without proving
  // anything.
  EXPECT_GT(largest, 0);
  EXPECT_LT(largest, 6 * 1024 * 1024);
  // The store is still open here, which matters because SQLite normally deletes the -wal and -shm
  // files when the last connection closes.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    struct stat info {};
    ASSERT_EQ(::stat((path + suffix).c_str(), &info), 0) << suffix;
    // The mask drops the file-type bits; 0600 is read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << suffix;
  }
}

}  // namespace
}  // namespace services::test
