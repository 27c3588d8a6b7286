/*
 * Keeps the accounts and everything tied to them in one SQLite database and lets callers work on
 * it in transactions. Open migrates the schema on a first connection, then fills a pool. Run takes
 * a connection from the pool, begins, hands the work a Transaction, and commits or rolls back by
 * its answer. Queries go through Statement, which borrows a prepared statement from its Connection
 * and resets it afterwards. SQLite errors travel as exceptions up to Run, which turns them into a
 * StoreStatus. Writers queue on one mutex before they take a connection, so waiting writers leave
 * the pool to readers.
 */
#include "services/cloud/server/SqliteCloudStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "services/common/Crypto.h"

namespace services {
namespace {

// Each entry moves the schema one version on; entry i makes version i + 1. Never edit a
// shipped entry: add another.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE accounts (
  player_id TEXT PRIMARY KEY,
  display_name TEXT NOT NULL DEFAULT '',
  display_name_key TEXT UNIQUE,
  username TEXT NOT NULL DEFAULT '',
  username_key TEXT UNIQUE,
  email TEXT NOT NULL DEFAULT '',
  email_key TEXT UNIQUE,
  password_hash TEXT NOT NULL DEFAULT '',
  created INTEGER NOT NULL,
  last_login INTEGER NOT NULL DEFAULT 0,
  banned INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE logins (
  kind INTEGER NOT NULL,
  external_id TEXT NOT NULL,
  player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
  PRIMARY KEY (kind, external_id)
) WITHOUT ROWID;
CREATE INDEX logins_player ON logins(player_id);
CREATE TABLE sessions (
  ticket_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
  expires INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX sessions_expires ON sessions(expires);
CREATE INDEX sessions_player ON sessions(player_id);
CREATE TABLE bans (
  ban_id INTEGER PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
  reason TEXT NOT NULL,
  created INTEGER NOT NULL,
  ended INTEGER NOT NULL DEFAULT 0,
  end_reason TEXT NOT NULL DEFAULT ''
);
CREATE INDEX bans_player ON bans(player_id);
CREATE TABLE title_data (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE player_data (
  player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
  scope INTEGER NOT NULL,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  updated INTEGER NOT NULL,
  PRIMARY KEY (player_id, scope, key)
) WITHOUT ROWID;
CREATE TABLE social_data (
  player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
  key TEXT NOT NULL,
  other_id TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (player_id, key)
) WITHOUT ROWID;
CREATE INDEX social_other ON social_data(other_id);
CREATE TABLE friends (
  player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
  friend_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
  created INTEGER NOT NULL,
  PRIMARY KEY (player_id, friend_id)
) WITHOUT ROWID;
CREATE INDEX friends_friend ON friends(friend_id);
CREATE TABLE statistics (
  player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  value INTEGER NOT NULL,
  updated INTEGER NOT NULL,
  PRIMARY KEY (player_id, name)
) WITHOUT ROWID;
CREATE INDEX statistics_board ON statistics(name, value DESC, updated, player_id);
CREATE TABLE reports (
  report_id INTEGER PRIMARY KEY,
  reporter_id TEXT NOT NULL,
  reportee_id TEXT NOT NULL,
  comment TEXT NOT NULL,
  created INTEGER NOT NULL
);
)sql",
    R"sql(
CREATE TABLE login_tokens (
  token_id INTEGER PRIMARY KEY,
  token_hash TEXT NOT NULL UNIQUE,
  player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
  password_check TEXT NOT NULL,
  created INTEGER NOT NULL,
  expires INTEGER NOT NULL
);
CREATE INDEX login_tokens_player ON login_tokens(player_id, token_id);
CREATE INDEX login_tokens_expires ON login_tokens(expires);
)sql",
    R"sql(
ALTER TABLE sessions ADD COLUMN password_check TEXT NOT NULL DEFAULT '';
CREATE TABLE used_codes (
  code_hash TEXT PRIMARY KEY,
  expires INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX used_codes_expires ON used_codes(expires);
CREATE TABLE data_usage (
  player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
  scope INTEGER NOT NULL,
  keys INTEGER NOT NULL,
  bytes INTEGER NOT NULL,
  PRIMARY KEY (player_id, scope)
) WITHOUT ROWID;
INSERT INTO data_usage (player_id, scope, keys, bytes)
  SELECT player_id, scope, COUNT(*), SUM(length(CAST(key AS BLOB)) + length(CAST(value AS BLOB)))
  FROM player_data GROUP BY player_id, scope;
)sql",
};
// A new migration does not compile until kSchemaVersion is raised with it, so the loop in Open can
// neither run past the array nor stop short of its end.
static_assert(std::size(kMigrations) == SqliteCloudStore::kSchemaVersion);

// Thrown when a lock could not be had. It is a type of its own so that Run can answer Busy instead
// of Failed.
struct StoreBusy : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Any other SQLite error; Run's handler for std::exception logs it and answers Failed.
struct StoreFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Always throws, so callers need no path for going on after it. With a connection the message is
// that of its latest call, which tells more than the code's general text.
[[noreturn]] void Fail(sqlite3* db, int rc, std::string_view what) {
  std::string message(what);
  message += ": ";
  message += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // Compares primary codes only. OpenConnection turns extended codes off, so a variant such as
  // SQLITE_BUSY_SNAPSHOT arrives here as plain SQLITE_BUSY.
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) throw StoreBusy(message);
  throw StoreFailure(message);
}

// Log size, in pages, past which the writer that just committed copies the log back into the
// file. With the store's write lock held no frame is added meanwhile, so the copy completes and
// the next writer starts the log over; a passive checkpoint beside a steady stream of writers
// never finishes, and the log then grows without end. Readers still holding old frames can stop
// the copy short: past the second bound the writer waits them out and empties the log.
constexpr int kCheckpointPages = 1000;
constexpr int kTruncatePages = 4000;

// Key lists up to this long are bound one parameter a key.
constexpr std::size_t kBoundKeys = 40;

// Packs a key list into one bound parameter, which json_each in the query turns back into rows.
// The statement text is then the same for every list length and can be cached.
std::string KeysJson(const std::vector<std::string>& keys) {
  // With the replace handler, invalid UTF-8 in a key becomes a replacement character; the default
  // handler would throw and end the transaction.
  return nlohmann::json(keys).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Owns one SQLite handle and the statements prepared on it. The handle is opened without SQLite's
// own mutex, so one thread at a time may use it; the pool sees to that by moving the connection
// out to its user.
class SqliteCloudStore::Connection {
 public:
  // Takes over even a handle whose opening failed, since SQLite usually still returns one that has
  // to be closed.
  explicit Connection(sqlite3* db) : db_(db) {}
  ~Connection() {
    // Statements are finalized before the close, as they belong to the handle. A null handle makes
    // the close do nothing.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* Db() const { return db_; }

  // Statements are prepared once per connection and reused, known by the address of their
  // text: `sql` must be a text that outlives the connection, such as a literal.
  sqlite3_stmt* Prepare(const char* sql) {
    // Compares addresses, not characters: the same text at two addresses is prepared twice, which
    // costs memory but gives the same results.
    const auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) Fail(db_, rc, "prepare");
    // Stored only after success, so a failed prepare leaves no null statement in the cache and the
    // next call tries again.
    statements_.emplace(sql, statement);
    return statement;
  }

  // Runs one cached statement that returns no rows (BEGIN, COMMIT, ROLLBACK).
  void Step(const char* sql) {
    sqlite3_stmt* statement = Prepare(sql);
    const int rc = sqlite3_step(statement);
    // Reset before the result is judged, so that the statement is ready for its next use even when
    // Fail throws.
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) Fail(db_, rc, sql);
  }

  // Runs a text that may hold several statements, as the migrations do, and caches nothing. An
  // error halfway leaves the earlier statements done, so the caller needs a transaction around it
  // to undo them.
  void Exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
      // Copied first, because the buffer is SQLite's and has to be freed before the throw.
      const std::string text = message ? message : sqlite3_errstr(rc);
      sqlite3_free(message);
      if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) throw StoreBusy(text);
      throw StoreFailure(text);
    }
  }

 private:
  sqlite3* db_;
  std::map<const char*, sqlite3_stmt*> statements_;
};

namespace {

// One use of a cached statement: parameters bound in order, reset when it goes.
class Statement {
 public:
  // Borrows the cached statement. Two Statements made from the same literal on one connection must
  // not be alive together, since they would share bindings and position.
  Statement(SqliteCloudStore::Connection& connection, const char* sql)
      : db_(connection.Db()), statement_(connection.Prepare(sql)) {}
  // A text made at run time is prepared for this use alone: its address could be another
  // text's later.
  Statement(SqliteCloudStore::Connection& connection, const std::string& sql) : db_(connection.Db()), owned_(true) {
    // On an error SQLite sets the statement to null, so nothing leaks although no destructor runs
    // after a constructor throws.
    const int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement_, nullptr);
    if (rc != SQLITE_OK) Fail(db_, rc, "prepare");
  }
  ~Statement() {
    if (owned_) {
      sqlite3_finalize(statement_);
      return;
    }
    // Callers that stop after the first row leave the statement running and its read open; the
    // reset ends that before the connection goes back to the pool.
    sqlite3_reset(statement_);
    // Frees the copied texts and, after BindKept, drops pointers to strings that may soon be gone.
    sqlite3_clear_bindings(statement_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(std::string_view text) {
    // Parameters count from 1, hence the increment before use. SQLITE_TRANSIENT makes SQLite copy
    // the text at once, so a temporary such as the result of KeysJson may be passed.
    Check(sqlite3_bind_text(statement_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // Binds without a copy: `text` must stay as it is until the statement is used again or
  // goes, which its reset and cleared bindings then end.
  Statement& BindKept(const std::string& text) {
    Check(sqlite3_bind_text(statement_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_STATIC));
    return *this;
  }
  // Deleted so that passing a temporary does not compile: SQLite would be left holding a pointer
  // to freed text.
  Statement& BindKept(std::string&&) = delete;
  Statement& Bind(std::int64_t value) {
    Check(sqlite3_bind_int64(statement_, ++index_, value));
    return *this;
  }
  Statement& Bind(int value) { return Bind(static_cast<std::int64_t>(value)); }
  // For the next use in a loop, which binds every parameter again.
  void Restart() {
    // SQLite refuses new bindings on a statement that has run and was not reset. The old bindings
    // stay, so a parameter the loop left out would keep its value from the round before.
    sqlite3_reset(statement_);
    index_ = 0;
  }

  // True while a row is ready.
  bool Step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, rc, "step");
  }
  // Steps until SQLite reports the end, passing over rows, so that a write is complete before
  // Changes is read.
  void Run() {
    while (Step()) {
    }
  }
  // A NULL column reads as an empty string. The text is asked for before its byte count, because
  // fetching it may convert the value, and it is copied since SQLite's buffer ends with the next
  // step or reset.
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
  // Rows touched by the connection's latest finished insert, update or delete. Read it right after
  // Run, before another write replaces it; rows removed by a cascade are not counted.
  int Changes() const { return sqlite3_changes(db_); }

 private:
  void Check(int rc) const {
    if (rc != SQLITE_OK) Fail(db_, rc, "bind");
  }

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  // True for a text made at run time, which the destructor finalizes; a cached statement belongs
  // to its Connection and is only reset.
  bool owned_ = false;
  // Number of the parameter bound last; 0 before the first bind and after Restart.
  int index_ = 0;
};

// Reads columns by position, so the SELECT lists of the three account lookups and the field order
// of AccountRecord have to change together with it.
AccountRecord ReadAccount(const Statement& s) {
  return AccountRecord{s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4),
                       s.Text(5), s.Text(6), s.Text(7), s.Int(8), s.Int(9) != 0};
}

// Numbers the rows onward from firstPosition: a page starting at 20 gives 20, 21, 22. Equal values
// do not share a position, so the query must put them in a full order.
std::vector<StatisticEntry> ReadEntries(Statement& s, std::int64_t firstPosition) {
  std::vector<StatisticEntry> entries;
  while (s.Step())
    entries.push_back({s.Text(0), s.Text(1), s.Int(2), firstPosition + static_cast<std::int64_t>(entries.size())});
  return entries;
}

// The queries a piece of work may run. It neither begins nor commits; Run does both around it. An
// error thrown here leads to a rollback in Run, so the methods undo nothing themselves.
class Transaction final : public CloudStoreTransaction {
 public:
  explicit Transaction(SqliteCloudStore::Connection& c) : c_(c) {}

  // Sets every name key that `keyOf` now gives otherwise; a key another account already
  // holds stays as it was, so nobody's name is taken from him.
  int Rekey(const char* nameColumn, const char* keyColumn, const std::function<std::string(std::string_view)>& keyOf) {
    struct Change {
      std::string playerId, key;
    };
    // Changes are gathered first and written once the reading statement is gone, so the scan does
    // not walk rows that are being changed under it.
    std::vector<Change> changes;
    {
      // SQL cannot bind column names, so they are pasted into the text and must be fixed names
      // from the code, as RekeyNames passes them.
      const std::string sql = std::string("SELECT player_id, ") + nameColumn + ", COALESCE(" + keyColumn +
                              ", '') FROM accounts WHERE " + keyColumn + " IS NOT NULL";
      Statement s(c_, sql);
      while (s.Step()) {
        std::string key = keyOf(s.Text(1));
        // An empty new key is passed over: the account keeps its old key rather than losing it.
        if (!key.empty() && key != s.Text(2)) changes.push_back({s.Text(0), std::move(key)});
      }
    }
    int changed = 0;
    // OR IGNORE skips a row whose new key would break the UNIQUE rule, and such a row adds 0 to
    // the count instead of throwing.
    Statement s(c_, std::string("UPDATE OR IGNORE accounts SET ") + keyColumn + " = ? WHERE player_id = ?");
    for (const auto& change : changes) {
      s.Restart();
      s.Bind(change.key).Bind(change.playerId);
      s.Run();
      changed += s.Changes();
    }
    return changed;
  }

  std::optional<AccountRecord> FindAccount(const std::string& playerId) override {
    return FindOne("SELECT player_id, display_name, COALESCE(display_name_key, ''), username, "
                   "COALESCE(username_key, ''), email, COALESCE(email_key, ''), password_hash, created, banned "
                   "FROM accounts WHERE player_id = ?",
                   playerId);
  }
  // An account without an email holds a NULL key, and NULL equals nothing, so an empty argument
  // finds no account rather than the first one without an email.
  std::optional<AccountRecord> FindAccountByEmail(const std::string& emailKey) override {
    return FindOne("SELECT player_id, display_name, COALESCE(display_name_key, ''), username, "
                   "COALESCE(username_key, ''), email, COALESCE(email_key, ''), password_hash, created, banned "
                   "FROM accounts WHERE email_key = ?",
                   emailKey);
  }
  std::optional<AccountRecord> FindAccountByDisplayName(const std::string& displayNameKey) override {
    return FindOne("SELECT player_id, display_name, COALESCE(display_name_key, ''), username, "
                   "COALESCE(username_key, ''), email, COALESCE(email_key, ''), password_hash, created, banned "
                   "FROM accounts WHERE display_name_key = ?",
                   displayNameKey);
  }
  // Inside a write transaction the answer holds until the commit, since no other writer can come
  // between this check and the insert that follows it.
  bool UsernameTaken(const std::string& usernameKey) override {
    Statement s(c_, "SELECT 1 FROM accounts WHERE username_key = ?");
    s.Bind(usernameKey);
    return s.Step();
  }
  // The kind is part of the key, so the same external id under two kinds may lead to two different
  // accounts.
  std::optional<std::string> FindLogin(LoginKind kind, const std::string& externalId) override {
    Statement s(c_, "SELECT player_id FROM logins WHERE kind = ? AND external_id = ?");
    s.Bind(static_cast<int>(kind)).Bind(externalId);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
  }
  void CreateAccount(const AccountRecord& a) override {
    // NULLIF stores an empty key as NULL. UNIQUE allows many NULLs but only one empty string, so
    // without it the second account that has no email would be refused. An id or key already in
    // use throws StoreFailure.
    Statement s(c_,
                "INSERT INTO accounts (player_id, display_name, display_name_key, username, username_key, email, "
                "email_key, password_hash, created, banned) "
                "VALUES (?, ?, NULLIF(?, ''), ?, NULLIF(?, ''), ?, NULLIF(?, ''), ?, ?, ?)");
    s.Bind(a.playerId).Bind(a.displayName).Bind(a.displayNameKey).Bind(a.username).Bind(a.usernameKey);
    s.Bind(a.email).Bind(a.emailKey).Bind(a.passwordHash).Bind(a.created).Bind(a.banned ? 1 : 0);
    s.Run();
  }
  void AddLogin(LoginKind kind, const std::string& externalId, const std::string& playerId) override {
    // The account must exist first, as the foreign key is checked. A login already tied to an
    // account throws StoreFailure instead of moving to the new one.
    Statement s(c_, "INSERT INTO logins (kind, external_id, player_id) VALUES (?, ?, ?)");
    s.Bind(static_cast<int>(kind)).Bind(externalId).Bind(playerId);
    s.Run();
  }
  // An empty nameKey becomes NULL, which frees the old name for others. A key another account
  // holds throws, and an unknown player changes no row.
  void SetDisplayName(const std::string& playerId, const std::string& name, const std::string& nameKey) override {
    Statement s(c_, "UPDATE accounts SET display_name = ?, display_name_key = NULLIF(?, '') WHERE player_id = ?");
    s.Bind(name).Bind(nameKey).Bind(playerId);
    s.Run();
  }
  void SetLastLogin(const std::string& playerId, std::int64_t now) override {
    Statement s(c_, "UPDATE accounts SET last_login = ? WHERE player_id = ?");
    s.Bind(now).Bind(playerId);
    s.Run();
  }
  void DeleteAccount(const std::string& playerId) override {
    {
      // The other_id column has no foreign key, so the entries other players keep about this one
      // must be removed here; no cascade reaches them.
      Statement s(c_, "DELETE FROM social_data WHERE other_id = ?");
      s.Bind(playerId);
      s.Run();
    }
    // Everything else the account owns goes with it through the foreign keys.
    Statement s(c_, "DELETE FROM accounts WHERE player_id = ?");
    // Reports naming the player stay, because the reports table does not refer to accounts.
    s.Bind(playerId);
    s.Run();
  }

  void CreateSession(const std::string& ticketHash, const std::string& playerId, std::int64_t expiresAt,
                     const std::string& passwordCheck) override {
    Statement s(c_, "INSERT INTO sessions (ticket_hash, player_id, expires, password_check) VALUES (?, ?, ?, ?)");
    s.Bind(ticketHash).Bind(playerId).Bind(expiresAt).Bind(passwordCheck);
    s.Run();
  }
  std::optional<SessionRecord> FindSession(const std::string& ticketHash) override {
    // An expired session is still returned until it is deleted, so the caller has to compare the
    // expiry. The ban flag and the current password hash come from the account in the same read,
    // so they are as fresh as the session row.
    Statement s(c_,
                "SELECT s.player_id, a.display_name, s.expires, a.banned, s.password_check, a.password_hash "
                "FROM sessions s JOIN accounts a ON a.player_id = s.player_id WHERE s.ticket_hash = ?");
    s.Bind(ticketHash);
    if (!s.Step()) return std::nullopt;
    return SessionRecord{s.Text(0), s.Text(1), s.Int(2), s.Int(3) != 0, s.Text(4), s.Text(5)};
  }
  void DeleteExpiredSessions(std::int64_t now) override {
    // A session that expires exactly now counts as expired.
    Statement s(c_, "DELETE FROM sessions WHERE expires <= ?");
    s.Bind(now);
    s.Run();
  }
  void DeleteSession(const std::string& ticketHash) override {
    Statement s(c_, "DELETE FROM sessions WHERE ticket_hash = ?");
    s.Bind(ticketHash);
    s.Run();
  }
  // Clears both tables in the caller's one transaction, so a rollback brings back both and a
  // commit leaves neither a session nor a login token of the player.
  void DeleteSessionsAndTokens(const std::string& playerId) override {
    {
      Statement s(c_, "DELETE FROM sessions WHERE player_id = ?");
      s.Bind(playerId);
      s.Run();
    }
    Statement s(c_, "DELETE FROM login_tokens WHERE player_id = ?");
    s.Bind(playerId);
    s.Run();
  }

  // True the first time a code is offered, false after that. The insert itself is the test: on a
  // conflict it changes 0 rows, so two requests with the same code cannot both get true.
  bool UseCode(const std::string& codeHash, std::int64_t expiresAt, std::int64_t now) override {
    {
      // Old codes are forgotten first, but one expiring exactly now is kept: with now at 100,
      // expiry 99 goes and 100 stays. Callers must refuse expired codes themselves, because a
      // forgotten code would count as unused again.
      Statement s(c_, "DELETE FROM used_codes WHERE expires < ?");
      s.Bind(now);
      s.Run();
    }
    Statement s(c_, "INSERT INTO used_codes (code_hash, expires) VALUES (?, ?) ON CONFLICT DO NOTHING");
    s.Bind(codeHash).Bind(expiresAt);
    s.Run();
    return s.Changes() > 0;
  }

  void CreateLoginToken(const LoginTokenRecord& t) override {
    Statement s(c_,
                "INSERT INTO login_tokens (token_hash, player_id, password_check, created, expires) "
                "VALUES (?, ?, ?, ?, ?)");
    s.Bind(t.tokenHash).Bind(t.playerId).Bind(t.passwordCheck).Bind(t.created).Bind(t.expiresAt);
    s.Run();
  }
  // Does not look at the expiry; the caller has to compare it, since an expired token stays until
  // TrimLoginTokens next runs or it is deleted.
  std::optional<LoginTokenRecord> FindLoginToken(const std::string& tokenHash) override {
    Statement s(c_,
                "SELECT token_hash, player_id, password_check, created, expires FROM login_tokens "
                "WHERE token_hash = ?");
    s.Bind(tokenHash);
    if (!s.Step()) return std::nullopt;
    return LoginTokenRecord{s.Text(0), s.Text(1), s.Text(2), s.Int(3), s.Int(4)};
  }
  void DeleteLoginToken(const std::string& tokenHash) override {
    Statement s(c_, "DELETE FROM login_tokens WHERE token_hash = ?");
    s.Bind(tokenHash);
    s.Run();
  }
  void TrimLoginTokens(const std::string& playerId, int keep, std::int64_t now) override {
    {
      // Clears expired tokens of every player, not only of this one, so those of players who never
      // return go too.
      Statement s(c_, "DELETE FROM login_tokens WHERE expires <= ?");
      s.Bind(now);
      s.Run();
    }
    // Keeps the newest tokens by token_id, as a new row gets an id above the highest in use. With
    // ids 3, 5 and 8 and keep at 2, the subquery gives 8 and 5, and 3 is deleted.
    Statement s(c_,
                "DELETE FROM login_tokens WHERE player_id = ?1 AND token_id NOT IN "
                "(SELECT token_id FROM login_tokens WHERE player_id = ?1 ORDER BY token_id DESC LIMIT ?2)");
    // The numbered ?1 serves both places with one bind. A negative keep becomes 0, which deletes
    // them all; passed on as it is, a negative LIMIT means no limit in SQLite and would keep them
    // all.
    s.Bind(playerId).Bind(std::max(0, keep));
    s.Run();
  }

  std::int64_t AddBan(const std::string& playerId, const std::string& reason, std::int64_t now) override {
    {
      Statement s(c_, "INSERT INTO bans (player_id, reason, created) VALUES (?, ?, ?)");
      s.Bind(playerId).Bind(reason).Bind(now);
      s.Run();
    }
    // Read right after the insert, since the next insert on this connection would replace it.
    const std::int64_t id = sqlite3_last_insert_rowid(c_.Db());
    // The flag repeats what the bans table says, so that FindSession learns of a ban without
    // reading that table. AddBan and EndBans have to keep the two in step.
    Statement s(c_, "UPDATE accounts SET banned = 1 WHERE player_id = ?");
    s.Bind(playerId);
    s.Run();
    return id;
  }
  int EndBans(const std::string& playerId, const std::string& reason, std::int64_t now) override {
    int ended = 0;
    {
      // An ended value of 0 marks an open ban, so bans closed earlier keep their own time and
      // reason. For the same reason now must not be 0.
      Statement s(c_, "UPDATE bans SET ended = ?, end_reason = ? WHERE player_id = ? AND ended = 0");
      s.Bind(now).Bind(reason).Bind(playerId);
      s.Run();
      // Taken before the next UPDATE, whose own count would replace it.
      ended = s.Changes();
    }
    // Cleared even when no ban was open, so an account created with the flag already set can be
    // freed this way too.
    Statement s(c_, "UPDATE accounts SET banned = 0 WHERE player_id = ?");
    s.Bind(playerId);
    s.Run();
    return ended;
  }
  std::vector<BanRecord> ListBans(const std::string& playerId) override {
    Statement s(c_, "SELECT ban_id, player_id, reason, created, ended FROM bans WHERE player_id = ? ORDER BY ban_id");
    s.Bind(playerId);
    std::vector<BanRecord> bans;
    while (s.Step()) bans.push_back({s.Int(0), s.Text(1), s.Text(2), s.Int(3), s.Int(4)});
    return bans;
  }

  CloudStringMap GetTitleData(const std::vector<std::string>& keys) override {
    CloudStringMap out;
    // An empty list asks for every key here, as it does in GetPlayerData and GetStatistics.
    // RemovePlayerData and StoredUsage take it to mean no key at all.
    if (keys.empty()) {
      Statement s(c_, "SELECT key, value FROM title_data");
      while (s.Step()) out.emplace(s.Text(0), s.Text(1));
    } else {
      // A key the table lacks is absent from the map, and one listed twice still gives a single
      // row.
      Statement s(c_, "SELECT key, value FROM title_data WHERE key IN (SELECT value FROM json_each(?))");
      s.Bind(KeysJson(keys));
      while (s.Step()) out.emplace(s.Text(0), s.Text(1));
    }
    return out;
  }
  void ReplaceTitleData(const CloudStringMap& data) override {
    {
      // Old rows go first, so the table ends up with exactly the given set and an empty map clears
      // it. Other connections go on reading the old set until the commit.
      Statement s(c_, "DELETE FROM title_data");
      s.Run();
    }
    for (const auto& [key, value] : data) {
      Statement s(c_, "INSERT INTO title_data (key, value) VALUES (?, ?)");
      s.Bind(key).Bind(value);
      s.Run();
    }
  }
  bool HasTitleData() override {
    Statement s(c_, "SELECT 1 FROM title_data LIMIT 1");
    return s.Step();
  }

  CloudStringMap GetPlayerData(const std::string& playerId, DataScope scope,
                               const std::vector<std::string>& keys) override {
    // Rows come in key order, so each one goes at the end of the map.
    CloudStringMap out;
    if (keys.empty()) {
      // This is the order of the primary key within one player and scope, so SQLite needs no sort
      // for it.
      Statement s(c_, "SELECT key, value FROM player_data WHERE player_id = ? AND scope = ? ORDER BY key");
      s.Bind(playerId).Bind(static_cast<int>(scope));
      while (s.Step()) out.emplace_hint(out.end(), s.Text(0), s.Text(1));
    } else {
      Statement s(c_,
                  "SELECT key, value FROM player_data WHERE player_id = ? AND scope = ? "
                  "AND key IN (SELECT value FROM json_each(?)) ORDER BY key");
      s.Bind(playerId).Bind(static_cast<int>(scope)).Bind(KeysJson(keys));
      while (s.Step()) out.emplace_hint(out.end(), s.Text(0), s.Text(1));
    }
    return out;
  }
  void SetPlayerData(const std::string& playerId, DataScope scope, const CloudStringMap& data,
                     std::int64_t now) override {
    if (data.empty()) return;
    // A kept key whose value does not grow is rewritten in place and leaves the bound as it
    // is; the others are set by the upsert and add to it. A save that rewrites its keys
    // then writes no usage row, which is a page of the log less for each commit.
    std::int64_t addedKeys = 0;
    std::int64_t addedBytes = 0;
    // The last parameter is the new size in bytes; the cast to BLOB makes length count bytes
    // instead of characters. A stored value of 10 bytes accepts a new one of 8 here, while one of
    // 12 matches no row and goes on to the upsert.
    Statement rewrite(c_,
                      "UPDATE player_data SET value = ?, updated = ? WHERE player_id = ? AND scope = ? AND key = ? "
                      "AND length(CAST(value AS BLOB)) >= ?");
    // Made when first needed, so a save that only rewrites never prepares it. It lives outside the
    // loop so that later keys can reuse it.
    std::optional<Statement> upsert;
    for (const auto& [key, value] : data) {
      rewrite.Restart();
      // Key and value are references into data, which outlives both statements, so large values
      // are bound without a copy.
      rewrite.BindKept(value).Bind(now).BindKept(playerId).Bind(static_cast<int>(scope)).BindKept(key);
      rewrite.Bind(static_cast<std::int64_t>(value.size()));
      rewrite.Run();
      // No changed row means that the key is new or its value grew, and only those cases go on to
      // the upsert.
      if (rewrite.Changes() > 0) continue;
      if (upsert) {
        upsert->Restart();
      } else {
        upsert.emplace(c_,
                       "INSERT INTO player_data (player_id, scope, key, value, updated) VALUES (?, ?, ?, ?, ?) "
                       "ON CONFLICT (player_id, scope, key) DO UPDATE SET value = excluded.value, "
                       "updated = excluded.updated");
      }
      upsert->BindKept(playerId).Bind(static_cast<int>(scope)).BindKept(key).BindKept(value).Bind(now);
      upsert->Run();
      ++addedKeys;
      // Counts the whole entry even when the key was there already. A 3 byte key whose value grows
      // from 10 to 12 bytes adds 1 key and 15 bytes, though the table grew by 2 bytes: the totals
      // may stand too high, but not too low.
      addedBytes += static_cast<std::int64_t>(key.size() + value.size());
    }
    if (addedKeys == 0) return;
    // Adds to the stored totals, where ExactPlayerDataUsage replaces them.
    Statement s(c_,
                "INSERT INTO data_usage (player_id, scope, keys, bytes) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (player_id, scope) DO UPDATE SET keys = keys + excluded.keys, "
                "bytes = bytes + excluded.bytes");
    s.Bind(playerId).Bind(static_cast<int>(scope)).Bind(addedKeys).Bind(addedBytes);
    s.Run();
  }

  void RemovePlayerData(const std::string& playerId, DataScope scope, const std::vector<std::string>& keys) override {
    if (keys.empty()) return;
    // The usage row is left as it is. Its totals then stand too high, which a bound may do, until
    // ExactPlayerDataUsage counts again.
    Statement s(c_,
                "DELETE FROM player_data WHERE player_id = ? AND scope = ? AND key IN (SELECT value FROM json_each(?))");
    s.Bind(playerId).Bind(static_cast<int>(scope)).Bind(KeysJson(keys));
    s.Run();
  }
  // Reads the running totals instead of summing the rows. The true usage is at most this, so a
  // limit that holds for the bound holds for the data, and only a bound past the limit calls for
  // ExactPlayerDataUsage.
  DataUsage PlayerDataUsageBound(const std::string& playerId, DataScope scope) override {
    Statement s(c_, "SELECT keys, bytes FROM data_usage WHERE player_id = ? AND scope = ?");
    s.Bind(playerId).Bind(static_cast<int>(scope));
    // No usage row means that nothing was stored yet in this scope.
    if (!s.Step()) return {};
    return {s.Int(0), s.Int(1)};
  }
  // Sums the player's rows and writes the result back as the new bound. It therefore needs a write
  // transaction although it looks like a plain query, and its cost grows with the data.
  DataUsage ExactPlayerDataUsage(const std::string& playerId, DataScope scope) override {
    DataUsage usage;
    {
      // SUM over no rows is NULL, which COALESCE turns into 0, so a player without data gets
      // totals of 0 and 0.
      Statement s(c_,
                  "SELECT COUNT(*), COALESCE(SUM(length(CAST(key AS BLOB)) + length(CAST(value AS BLOB))), 0) "
                  "FROM player_data WHERE player_id = ? AND scope = ?");
      s.Bind(playerId).Bind(static_cast<int>(scope));
      if (s.Step()) usage = {s.Int(0), s.Int(1)};
    }
    Statement s(c_,
                "INSERT INTO data_usage (player_id, scope, keys, bytes) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (player_id, scope) DO UPDATE SET keys = excluded.keys, bytes = excluded.bytes");
    s.Bind(playerId).Bind(static_cast<int>(scope)).Bind(usage.keys).Bind(usage.bytes);
    s.Run();
    return usage;
  }
  // A short list is bound key by key, which costs SQLite less than reading a JSON text.
  DataUsage StoredUsage(const std::string& playerId, DataScope scope, const std::vector<std::string>& keys) override {
    // One text for each list length, built once and kept for the life of the process, because the
    // connections know their statements by the address of the text. Entry 3 ends in "IN (?, ?,
    // ?)"; entry 0 stays empty and is not reached, as an empty list returns first.
    static const std::vector<std::string> kByCount = [] {
      std::vector<std::string> sql(kBoundKeys + 1);
      for (std::size_t n = 1; n <= kBoundKeys; ++n) {
        std::string marks;
        for (std::size_t i = 0; i < n; ++i) marks += i == 0 ? "?" : ", ?";
        sql[n] = "SELECT COUNT(*), COALESCE(SUM(length(CAST(key AS BLOB)) + length(CAST(value AS BLOB))), 0) "
                 "FROM player_data WHERE player_id = ? AND scope = ? AND key IN (" + marks + ")";
      }
      return sql;
    }();
    if (keys.empty()) return {};
    // A list of 40 keys still gets a parameter for each; with 41 the JSON form takes over. A key
    // given twice is counted once in either form, since IN tests each row once.
    const bool bound = keys.size() <= kBoundKeys;
    Statement s(c_, bound ? kByCount[keys.size()].c_str()
                          : "SELECT COUNT(*), COALESCE(SUM(length(CAST(key AS BLOB)) + length(CAST(value AS BLOB))), 0) "
                            "FROM player_data WHERE player_id = ? AND scope = ? AND key IN (SELECT value FROM json_each(?))");
    s.Bind(playerId).Bind(static_cast<int>(scope));
    if (bound) {
      // Player and scope hold parameters 1 and 2, so the keys fill those from 3 on.
      for (const auto& key : keys) s.Bind(key);
    } else {
      s.Bind(KeysJson(keys));
    }
    if (!s.Step()) return {};
    return {s.Int(0), s.Int(1)};
  }

  CloudStringMap GetSocialData(const std::string& playerId) override {
    Statement s(c_, "SELECT key, value FROM social_data WHERE player_id = ?");
    s.Bind(playerId);
    CloudStringMap out;
    while (s.Step()) out.emplace(s.Text(0), s.Text(1));
    return out;
  }
  // An entry whose value is empty comes back as an empty string and so differs from a missing one,
  // which gives nullopt.
  std::optional<std::string> GetSocialEntry(const std::string& playerId, const std::string& key) override {
    Statement s(c_, "SELECT value FROM social_data WHERE player_id = ? AND key = ?");
    s.Bind(playerId).Bind(key);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
  }
  void SetSocialEntry(const std::string& playerId, const std::string& key, const std::string& otherId,
                      const std::string& value) override {
    // A second write to the same key replaces the value and other_id together, so the search by
    // other_id in DeleteAccount still finds the entry.
    Statement s(c_,
                "INSERT INTO social_data (player_id, key, other_id, value) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, other_id = excluded.other_id");
    s.Bind(playerId).Bind(key).Bind(otherId).Bind(value);
    s.Run();
  }
  void RemoveSocialEntry(const std::string& playerId, const std::string& key) override {
    Statement s(c_, "DELETE FROM social_data WHERE player_id = ? AND key = ?");
    s.Bind(playerId).Bind(key);
    s.Run();
  }
  std::int64_t CountSocialEntries(const std::string& playerId, const std::string& keyPrefix) override {
    // Compares the prefix literally: for "req_" the first 4 characters of each key. LIKE would
    // take the underscore for any character and ignore case.
    Statement s(c_, "SELECT COUNT(*) FROM social_data WHERE player_id = ? AND substr(key, 1, length(?)) = ?");
    s.Bind(playerId).Bind(keyPrefix).Bind(keyPrefix);
    return s.Step() ? s.Int(0) : 0;
  }

  std::vector<FriendRecord> ListFriends(const std::string& playerId) override {
    // Lists the player's own direction only, oldest friendship first, with the id deciding between
    // equal times so that the order is stable.
    Statement s(c_,
                "SELECT f.friend_id, a.display_name FROM friends f JOIN accounts a ON a.player_id = f.friend_id "
                "WHERE f.player_id = ? ORDER BY f.created, f.friend_id");
    s.Bind(playerId);
    std::vector<FriendRecord> out;
    while (s.Step()) out.push_back({s.Text(0), s.Text(1)});
    return out;
  }
  // Writes one direction; a mutual friendship takes a second call with the ids swapped. False
  // means the row was there already, and it keeps its first time. An id without an account throws,
  // as the conflict clause does not cover foreign keys.
  bool AddFriend(const std::string& playerId, const std::string& friendId, std::int64_t now) override {
    Statement s(c_, "INSERT INTO friends (player_id, friend_id, created) VALUES (?, ?, ?) ON CONFLICT DO NOTHING");
    s.Bind(playerId).Bind(friendId).Bind(now);
    s.Run();
    return s.Changes() > 0;
  }
  // Removes this direction only and answers whether there was a row to remove.
  bool RemoveFriend(const std::string& playerId, const std::string& friendId) override {
    Statement s(c_, "DELETE FROM friends WHERE player_id = ? AND friend_id = ?");
    s.Bind(playerId).Bind(friendId);
    s.Run();
    return s.Changes() > 0;
  }
  std::int64_t CountFriends(const std::string& playerId) override {
    Statement s(c_, "SELECT COUNT(*) FROM friends WHERE player_id = ?");
    s.Bind(playerId);
    return s.Step() ? s.Int(0) : 0;
  }

  std::map<std::string, std::int64_t> GetStatistics(const std::string& playerId,
                                                    const std::vector<std::string>& names) override {
    std::map<std::string, std::int64_t> out;
    if (names.empty()) {
      Statement s(c_, "SELECT name, value FROM statistics WHERE player_id = ?");
      s.Bind(playerId);
      while (s.Step()) out.emplace(s.Text(0), s.Int(1));
    } else {
      Statement s(c_,
                  "SELECT name, value FROM statistics WHERE player_id = ? AND name IN (SELECT value FROM json_each(?))");
      s.Bind(playerId).Bind(KeysJson(names));
      while (s.Step()) out.emplace(s.Text(0), s.Int(1));
    }
    return out;
  }
  void SetStatistic(const std::string& playerId, const std::string& name, std::int64_t value,
                    std::int64_t now) override {
    // A value that does not change keeps its time, so that ties stay with who got there first.
    Statement s(c_,
                "INSERT INTO statistics (player_id, name, value, updated) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value, updated = excluded.updated "
                "WHERE statistics.value <> excluded.value");
    s.Bind(playerId).Bind(name).Bind(value).Bind(now);
    s.Run();
  }
  void RemoveStatistic(const std::string& playerId, const std::string& name) override {
    Statement s(c_, "DELETE FROM statistics WHERE player_id = ? AND name = ?");
    s.Bind(playerId).Bind(name);
    s.Run();
  }
  std::int64_t CountStatistics(const std::string& playerId) override {
    Statement s(c_, "SELECT COUNT(*) FROM statistics WHERE player_id = ?");
    s.Bind(playerId);
    return s.Step() ? s.Int(0) : 0;
  }
  std::vector<StatisticEntry> LeaderboardPage(const std::string& name, std::int64_t start, int count) override {
    // Follows the statistics_board index, so SQLite can read a page without sorting. The player id
    // at the end leaves no ties, so a row has one place and neighbouring pages do not overlap.
    // LeaderboardPosition repeats this order in its conditions; change both together.
    Statement s(c_,
                "SELECT s.player_id, a.display_name, s.value FROM statistics s "
                "JOIN accounts a ON a.player_id = s.player_id WHERE s.name = ? "
                "ORDER BY s.value DESC, s.updated, s.player_id LIMIT ? OFFSET ?");
    // The count is bound before the start, because LIMIT stands before OFFSET in the text.
    s.Bind(name).Bind(count).Bind(start);
    return ReadEntries(s, start);
  }
  std::optional<std::int64_t> LeaderboardPosition(const std::string& name, const std::string& playerId) override {
    // Counts who stands ahead: a higher value, the same value reached earlier, or both equal and a
    // lower id. With A at 50, B at 50 but later, and C at 40, only A is ahead of B, whose position
    // is 1, counted from 0.
    Statement s(c_,
                "SELECT COUNT(*) FROM statistics s, "
                "(SELECT value AS v, updated AS u FROM statistics WHERE name = ?1 AND player_id = ?2) me "
                "WHERE s.name = ?1 AND (s.value > me.v OR (s.value = me.v AND (s.updated < me.u OR "
                "(s.updated = me.u AND s.player_id < ?2))))");
    s.Bind(name).Bind(playerId);
    const std::int64_t ahead = s.Step() ? s.Int(0) : 0;
    // Without an entry for the player the subquery is empty and the count is 0, just as for first
    // place. This second query tells the two apart.
    Statement has(c_, "SELECT 1 FROM statistics WHERE name = ? AND player_id = ?");
    has.Bind(name).Bind(playerId);
    if (!has.Step()) return std::nullopt;
    return ahead;
  }
  std::vector<StatisticEntry> FriendLeaderboard(const std::string& name, const std::string& playerId) override {
    // Takes the player and those in his own friends rows, all at once without pages. Positions
    // count within this group from 0, so they may differ from those on the full board.
    Statement s(c_,
                "SELECT s.player_id, a.display_name, s.value FROM statistics s "
                "JOIN accounts a ON a.player_id = s.player_id WHERE s.name = ?1 AND (s.player_id = ?2 OR "
                "s.player_id IN (SELECT friend_id FROM friends WHERE player_id = ?2)) "
                "ORDER BY s.value DESC, s.updated, s.player_id");
    s.Bind(name).Bind(playerId);
    return ReadEntries(s, 0);
  }

  void AddReport(const std::string& reporterId, const std::string& reporteeId, const std::string& comment,
                 std::int64_t now) override {
    Statement s(c_, "INSERT INTO reports (reporter_id, reportee_id, comment, created) VALUES (?, ?, ?, ?)");
    s.Bind(reporterId).Bind(reporteeId).Bind(comment).Bind(now);
    s.Run();
  }

 private:
  // The account lookups filter on the primary key or a UNIQUE column, so at most one row matches
  // and a single step is enough.
  std::optional<AccountRecord> FindOne(const char* sql, const std::string& value) {
    Statement s(c_, sql);
    s.Bind(value);
    if (!s.Step()) return std::nullopt;
    return ReadAccount(s);
  }

  SqliteCloudStore::Connection& c_;
};

// Runs in the writer that just committed, while the store's write lock still keeps the
// others out; readers are short, and the busy time-out waits them out.
int OnWalCommit(void*, sqlite3* db, const char* name, int pages) {
  if (pages < kCheckpointPages) return SQLITE_OK;
  // From 1000 to 3999 pages the passive mode copies what it can without waiting; from 4000 on the
  // truncate mode waits for readers and cuts the log file to nothing.
  const int mode = pages < kTruncatePages ? SQLITE_CHECKPOINT_PASSIVE : SQLITE_CHECKPOINT_TRUNCATE;
  const int rc = sqlite3_wal_checkpoint_v2(db, name, mode, nullptr, nullptr);
  // Busy only means that a reader was in the way; a later commit tries again, so it is not worth a
  // warning.
  if (rc != SQLITE_OK && rc != SQLITE_BUSY)
    engine::Log::Warning(std::string("Cloud store checkpoint failed: ") + sqlite3_errstr(rc));
  // The commit is already done by now. An error returned here would come out of the COMMIT step
  // and make Run report a failure for data that was saved.
  return SQLITE_OK;
}

bool InMemory(const std::string& path) { return path == SqliteCloudStore::kInMemory; }

// The file holds password hashes and every player's data: only its owner reads it. SQLite
// gives the log and the shared-memory file the permissions of the database file.
void RestrictToOwner(const std::string& path) {
  // Creates a new file with owner rights from the start, while fchmod narrows one that was there
  // before. This has to run before the process opens the database through SQLite, since closing a
  // descriptor on POSIX drops the locks the process holds on that file.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  // Files left from an earlier run may have wider rights. If they do not exist chmod fails, which
  // is ignored.
  for (const char* suffix : {"-wal", "-shm"}) ::chmod((path + suffix).c_str(), 0600);
}

std::unique_ptr<SqliteCloudStore::Connection> OpenConnection(const SqliteCloudStore::Options& options,
                                                             const std::string& memoryName, std::string& error) {
  sqlite3* db = nullptr;
  const bool memory = InMemory(options.path);
  // The shared in-memory database is found by its name, so the random name that Open makes keeps
  // two stores in one process apart.
  const std::string path = memory ? "file:" + memoryName + "?mode=memory&cache=shared" : options.path;
  const int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX |
                                     (memory ? SQLITE_OPEN_URI : 0),
                                 nullptr);
  // Wrapped before the result is checked, so the handle that comes back with an error is closed on
  // the early return.
  auto connection = std::make_unique<SqliteCloudStore::Connection>(db);
  if (rc != SQLITE_OK) {
    error = "cannot open the database: " + std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return nullptr;
  }
  // Set before the first statement, so that the set-up itself waits for another process's lock
  // instead of failing at once.
  sqlite3_busy_timeout(db, options.busyTimeoutMs);
  sqlite3_extended_result_codes(db, 0);
  try {
    if (!memory) {
      Statement wal(*connection, "PRAGMA journal_mode = WAL");
      if (!wal.Step() || wal.Text(0) != "wal") {
        error = "the database cannot use a write-ahead log";
        return nullptr;
      }
    }
    // In WAL mode a commit is durable against a killed process at this level; only a
    // power cut can lose the last commits, never corrupt the file.
    connection->Exec("PRAGMA synchronous = NORMAL");
    // SQLite keeps this setting per connection and usually starts with it off. Without it the
    // cascades that DeleteAccount counts on would do nothing.
    connection->Exec("PRAGMA foreign_keys = ON");
    // Replaces SQLite's own passive checkpoint-on-commit.
    sqlite3_wal_hook(db, &OnWalCommit, nullptr);
  } catch (const std::exception& e) {
    error = std::string("cannot set up the database: ") + e.what();
    return nullptr;
  }
  return connection;
}

// A new database answers 0, so Open runs every migration on it.
int UserVersion(SqliteCloudStore::Connection& connection) {
  Statement s(connection, "PRAGMA user_version");
  return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

}  // namespace

// Answers the finished store, or null with the reason in error; connections opened up to that
// point close themselves.
std::unique_ptr<SqliteCloudStore> SqliteCloudStore::Open(const Options& options, std::string& error) {
  if (options.path.empty()) {
    error = "no database file is set";
    return nullptr;
  }
  auto store = std::make_unique<SqliteCloudStore>(OpenKey{});
  const bool memory = InMemory(options.path);
  const std::string memoryName = memory ? "ashfang-" + Crypto::ToHex(Crypto::RandomBytes(8)) : std::string();
  if (!memory) RestrictToOwner(options.path);
  auto first = OpenConnection(options, memoryName, error);
  if (!first) return nullptr;
  try {
    // The exclusive write lock keeps two processes from migrating the same file at once.
    first->Exec("BEGIN IMMEDIATE");
    // Read only once the lock is held, since another process may have migrated the file while this
    // one waited for it.
    const int version = UserVersion(*first);
    if (version > kSchemaVersion) {
      first->Exec("ROLLBACK");
      error = "the database was written by a newer server (schema " + std::to_string(version) + ")";
      return nullptr;
    }
    // Entry v leads from version v to v + 1: a file at version 1 runs entries 1 and 2 and ends at
    // 3, and one already at 3 runs none.
    for (int v = version; v < kSchemaVersion; ++v) {
      first->Exec(kMigrations[v]);
      first->Exec(("PRAGMA user_version = " + std::to_string(v + 1)).c_str());
    }
    first->Exec("COMMIT");
    if (version < kSchemaVersion)
      engine::Log::Info("Cloud store: schema moved from version " + std::to_string(version) + " to " +
                        std::to_string(kSchemaVersion));
  } catch (const std::exception& e) {
    try {
      // Fails in turn when BEGIN never succeeded. That error is dropped, because the first one
      // tells the cause.
      first->Exec("ROLLBACK");
    } catch (const std::exception&) {
    }
    error = std::string("cannot migrate the database: ") + e.what();
    return nullptr;
  }
  // The first connection has to stay open: an in-memory database lives only as long as some
  // connection to it does.
  store->pool_.push_back(std::move(first));
  // A shared in-memory database locks whole tables: one connection serves every request.
  const int connections = memory ? 1 : std::max(1, options.connections);
  // Counts from 1 because the first connection is already in the pool; with 4 asked for, 3 more
  // are opened. They come after the commit, so they meet the finished schema.
  for (int i = 1; i < connections; ++i) {
    auto connection = OpenConnection(options, memoryName, error);
    if (!connection) return nullptr;
    store->pool_.push_back(std::move(connection));
  }
  return store;
}

SqliteCloudStore::SqliteCloudStore(OpenKey) {}
// Defined here because destroying the pool needs the complete Connection type. No Run may still be
// going, as it would return its connection to a pool that is gone.
SqliteCloudStore::~SqliteCloudStore() = default;

// The size of the log beside the database file, in bytes. A log that does not exist gives 0, as
// does any other error in reading its size.
std::int64_t SqliteCloudStore::LogBytes(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path + "-wal", ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

std::unique_ptr<SqliteCloudStore::Connection> SqliteCloudStore::Acquire() {
  std::unique_lock lock(poolMutex_);
  // Waits without a time limit. Work that calls Run again holds one connection while it waits for
  // another, so with a pool of one it would wait for ever.
  poolCv_.wait(lock, [this] { return !pool_.empty(); });
  // Taken from the back, where Release puts them, so the connection used last, whose page cache is
  // still warm, goes out first.
  auto connection = std::move(pool_.back());
  pool_.pop_back();
  return connection;
}

void SqliteCloudStore::Release(std::unique_ptr<Connection> connection) {
  {
    std::lock_guard lock(poolMutex_);
    pool_.push_back(std::move(connection));
  }
  // Wakes one waiter, as one connection serves one, and does so after the lock is gone so that the
  // waiter need not wait for it again.
  poolCv_.notify_one();
}

// Runs the work in one transaction and commits if it answers true. A std::exception from the work
// or from SQLite does not leave this method: it is logged and becomes a status, and the connection
// goes back to the pool.
StoreStatus SqliteCloudStore::Run(Access access, const std::function<bool(CloudStoreTransaction&)>& work) {
  std::unique_lock<FifoMutex> writeLock;
  // Taken before the connection, so that writers in line do not use up the pool. Within the
  // process they take turns here instead of competing through SQLite's busy time-out, and the lock
  // is still held while OnWalCommit runs inside the COMMIT.
  if (access == Access::Write) writeLock = std::unique_lock(writeMutex_);
  auto connection = Acquire();
  StoreStatus status = StoreStatus::Failed;
  bool open = false;
  try {
    // IMMEDIATE takes SQLite's write lock at the start. A plain BEGIN would ask for it at the
    // first write and fail as busy if another connection had committed since this one's first
    // read.
    connection->Step(access == Access::Write ? "BEGIN IMMEDIATE" : "BEGIN");
    open = true;
    Transaction transaction(*connection);
    if (work(transaction)) {
      connection->Step("COMMIT");
      open = false;
      status = StoreStatus::Committed;
    } else {
      connection->Step("ROLLBACK");
      open = false;
      status = StoreStatus::RolledBack;
    }
  } catch (const StoreBusy& e) {
    engine::Log::Warning(std::string("Cloud store busy: ") + e.what());
    // Kept apart from Failed, since the same work may succeed when tried again.
    status = StoreStatus::Busy;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Cloud store failure: ") + e.what());
    status = StoreStatus::Failed;
  }
  // A connection must not return to the pool inside a transaction: its next BEGIN would fail and
  // its lock or old snapshot would stay. This covers work that threw and a COMMIT that failed; the
  // autocommit flag is SQLite's own word on whether a transaction is still open.
  if (open || sqlite3_get_autocommit(connection->Db()) == 0) {
    try {
      connection->Step("ROLLBACK");
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Cloud store cannot roll back: ") + e.what());
    }
  }
  Release(std::move(connection));
  return status;
}

// Gives display names and then usernames the keys that keyOf now makes, in one write transaction,
// so that both change or neither does. keyOf runs with the write lock held, so it should be quick
// and must not call back into the store.
int SqliteCloudStore::RekeyNames(const std::function<std::string(std::string_view)>& keyOf) {
  int changed = 0;
  Run(Access::Write, [&](CloudStoreTransaction& tx) {
    // The downcast holds because Run makes the object it passes, and makes it as a Transaction.
    auto& transaction = static_cast<Transaction&>(tx);
    changed = transaction.Rekey("display_name", "display_name_key", keyOf) +
              transaction.Rekey("username", "username_key", keyOf);
    return true;
  });
  return changed;
}

}  // namespace services
