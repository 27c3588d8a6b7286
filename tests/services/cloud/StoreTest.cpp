/*
 * Tests the SQLite store through its transactions and, where the claim is about the file itself,
 * through its raw bytes or a separate sqlite3 connection. Run hands a transaction to a callback
 * whose return value decides the outcome: true keeps the writes, false rolls them back, and a
 * failing statement undoes the whole transaction. Results leave a callback through captured
 * variables that start out at a failing value.
 */
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "tests/services/cloud/CloudTestServer.h"

namespace services::test {
namespace {

using P = CloudProtocol;

// Binary mode keeps the bytes unaltered for the search. A file that cannot be opened reads as an
// empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(CloudTest, TheDatabaseHoldsNoPasswordOrTicketInTheClear) {
  const std::string password = "Plain-Text-Never-42";
  const Player alice = Registered("Alice", "alice@example.com", password);
  const Reply login = Post(P::kLoginWithEmail, {{"email", "alice@example.com"}, {"password", password}});
  ASSERT_EQ(login.Code(), 0);
  const std::string ticket = login.Data()["sessionTicket"];
  // In write-ahead mode recent commits sit in the -wal file until a checkpoint, so the running
  // server's data has to be looked for in both files. Both tickets are searched for, the one from
  // registering and the one from the login.
  for (const std::string suffix : {"", "-wal"}) {
    const std::string bytes = ReadAll(settings_.databasePath + suffix);
    EXPECT_EQ(bytes.find(password), std::string::npos) << "cloud.db" << suffix;
    EXPECT_EQ(bytes.find(ticket), std::string::npos) << "cloud.db" << suffix;
    EXPECT_EQ(bytes.find(alice.ticket), std::string::npos) << "cloud.db" << suffix;
  }
  // Stopping the server moves the log into the main file, so everything can now be found in one
  // place. Finding the Argon2id marker also proves that the file was really read and holds the
  // account, which the searches for absent text cannot show.
  StopServer();
  const std::string bytes = ReadAll(settings_.databasePath);
  EXPECT_EQ(bytes.find(password), std::string::npos) << "after the checkpoint";
  EXPECT_NE(bytes.find("$argon2id$"), std::string::npos) << "the stored form is an Argon2id hash";
}

// Reads the version over a connection of its own, so the check does not rely on the store's code.
// It gives -1 when no row comes back. The statement must be finalized first, since sqlite3_close
// refuses to close a connection with open statements.
int UserVersion(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
  const int version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return version;
}

TEST(SqliteCloudStoreTest, SchemaIsVersionedAndNewerFilesAreRefused) {
  TempFolder folder;
  const std::string path = folder.File("cloud.db");
  std::string error;
  {
    // The block ends the store's life, and with it its connections, before the file is inspected
    // from outside.
    auto store = SqliteCloudStore::Open({path, 2, 1000}, error);
    ASSERT_TRUE(store) << error;
    store->Run(CloudStore::Access::Write, [](CloudStoreTransaction& tx) {
      tx.ReplaceTitleData({{"a", "1"}});
      return true;
    });
  }
  EXPECT_EQ(UserVersion(path), SqliteCloudStore::kSchemaVersion);
  {
    engine::LogCapture log;
    auto again = SqliteCloudStore::Open({path, 1, 1000}, error);
    ASSERT_TRUE(again);
    EXPECT_FALSE(log.Contains("schema moved")) << "an up-to-date file is not migrated again";
    bool kept = false;
    again->Run(CloudStore::Access::Read, [&](CloudStoreTransaction& tx) {
      // An empty key list asks for all title data, so this compares the complete contents.
      kept = tx.GetTitleData({}) == CloudStringMap{{"a", "1"}};
      return true;
    });
    EXPECT_TRUE(kept);
  }
  // Marks the file as written by a far later schema. Opening it must fail with an error that says
  // so, rather than work on tables this code does not know.
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_FALSE(SqliteCloudStore::Open({path, 1, 1000}, error));
  EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

TEST(SqliteCloudStoreTest, AFailedOrRefusedTransactionLeavesNothing) {
  TempFolder folder;
  std::string error;
  auto store = SqliteCloudStore::Open({folder.File("cloud.db"), 2, 1000}, error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->Run(CloudStore::Access::Write,
                       [](CloudStoreTransaction& tx) {
                         tx.ReplaceTitleData({{"a", "1"}});
                         return false;
                       }),
            StoreStatus::RolledBack);
  AccountRecord account;
  account.playerId = "P1";
  account.emailKey = "same@example.com";
  EXPECT_EQ(store->Run(CloudStore::Access::Write,
                       [&](CloudStoreTransaction& tx) {
                         // This write is valid by itself, as is the first account; both must
                         // disappear when the second account fails.
                         tx.ReplaceTitleData({{"b", "2"}});
                         tx.CreateAccount(account);
                         account.playerId = "P2";
                         tx.CreateAccount(account);  // the same e-mail breaks a unique key
                         return true;
                       }),
            StoreStatus::Failed);
  bool empty = false;
  store->Run(CloudStore::Access::Read, [&](CloudStoreTransaction& tx) {
    // One look covers both transactions: no title data means that neither "a" nor "b" survived,
    // and P1 is gone along with the P2 that clashed with it.
    empty = !tx.HasTitleData() && !tx.FindAccount("P1");
    return true;
  });
  EXPECT_TRUE(empty);
}

TEST(SqliteCloudStoreTest, OutsideTextIsBoundNeverRunAsSql) {
  TempFolder folder;
  std::string error;
  auto store = SqliteCloudStore::Open({folder.File("cloud.db"), 1, 1000}, error);
  ASSERT_TRUE(store);
  // Pasted into a statement, the quote would end the literal and the rest would drop the table. As
  // a bound value it is ordinary text that can be stored and found again.
  const std::string hostile = "x'); DROP TABLE title_data; --";
  store->Run(CloudStore::Access::Write, [&](CloudStoreTransaction& tx) {
    tx.ReplaceTitleData({{hostile, hostile}, {"plain", "1"}});
    return true;
  });
  CloudStringMap read;
  store->Run(CloudStore::Access::Read, [&](CloudStoreTransaction& tx) {
    // The second key would close a string and an array if the keys were joined into JSON by hand.
    // It matches nothing, and "plain" stays out because it was not asked for.
    read = tx.GetTitleData({hostile, "\"]"});
    return true;
  });
  EXPECT_EQ(read, (CloudStringMap{{hostile, hostile}}));
}

TEST(SqliteCloudStoreTest, RekeyingFollowsTheRuleInEveryNameColumn) {
  TempFolder folder;
  std::string error;
  auto store = SqliteCloudStore::Open({folder.File("cloud.db"), 1, 1000}, error);
  ASSERT_TRUE(store) << error;
  store->Run(CloudStore::Access::Write, [](CloudStoreTransaction& tx) {
    // Both keys of each account start with "old", so none follows the new rule yet.
    for (const char* id : {"P1", "P2"}) {
      AccountRecord a;
      a.playerId = id;
      a.displayName = std::string("Shown ") + id;
      a.displayNameKey = std::string("old shown ") + id;
      a.username = std::string("user ") + id;
      a.usernameKey = std::string("old user ") + id;
      tx.CreateAccount(a);
    }
    return true;
  });
  // Each column is read and written by a statement of its own, made at run time.
  const auto keyOf = [](std::string_view name) { return "key of " + std::string(name); };
  // The result counts changed keys: two accounts with two name columns each make 4. For P1 the
  // display key becomes "key of Shown P1".
  EXPECT_EQ(store->RekeyNames(keyOf), 4);
  store->Run(CloudStore::Access::Read, [&](CloudStoreTransaction& tx) {
    for (const char* id : {"P1", "P2"}) {
      const auto a = tx.FindAccount(id);
      EXPECT_EQ(a->displayNameKey, keyOf(a->displayName)) << id;
      EXPECT_EQ(a->usernameKey, keyOf(a->username)) << id;
    }
    return true;
  });
  EXPECT_EQ(store->RekeyNames(keyOf), 0) << "keys that follow the rule stay";
}

}  // namespace
}  // namespace services::test
