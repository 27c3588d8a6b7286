#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/cloud/CloudTypes.h"
#include "services/cloud/server/CloudRecords.h"

namespace services {

// Everything the operations read and write, inside one transaction. A store implements it
// for its database; the operations never see SQL. Failures of the store itself are thrown
// by the implementation and caught by CloudStore::Run, which rolls the transaction back.
class CloudStoreTransaction {
 public:
  virtual ~CloudStoreTransaction() = default;

  virtual std::optional<AccountRecord> FindAccount(const std::string& playerId) = 0;
  virtual std::optional<AccountRecord> FindAccountByEmail(const std::string& emailKey) = 0;
  virtual std::optional<AccountRecord> FindAccountByDisplayName(const std::string& displayNameKey) = 0;
  virtual bool UsernameTaken(const std::string& usernameKey) = 0;
  virtual std::optional<std::string> FindLogin(LoginKind kind, const std::string& externalId) = 0;
  virtual void CreateAccount(const AccountRecord& account) = 0;
  virtual void AddLogin(LoginKind kind, const std::string& externalId, const std::string& playerId) = 0;
  virtual void SetDisplayName(const std::string& playerId, const std::string& name, const std::string& nameKey) = 0;
  virtual void SetLastLogin(const std::string& playerId, std::int64_t now) = 0;
  // The account and all it owns, and every other player's social entries and friend-list
  // rows about it.
  virtual void DeleteAccount(const std::string& playerId) = 0;

  // Sessions are kept by the hash of their ticket, with the check of the password they were
  // started under (empty for accounts without one).
  virtual void CreateSession(const std::string& ticketHash, const std::string& playerId, std::int64_t expiresAt,
                             const std::string& passwordCheck) = 0;
  virtual std::optional<SessionRecord> FindSession(const std::string& ticketHash) = 0;
  virtual void DeleteExpiredSessions(std::int64_t now) = 0;
  virtual void DeleteSession(const std::string& ticketHash) = 0;
  // Ends every session and remembered login of the player.
  virtual void DeleteSessionsAndTokens(const std::string& playerId) = 0;

  // Single-use sign-in codes, by hash, until they would have expired anyway. False when the
  // code was used before.
  virtual bool UseCode(const std::string& codeHash, std::int64_t expiresAt, std::int64_t now) = 0;

  // Remembered logins; they go with their account.
  virtual void CreateLoginToken(const LoginTokenRecord& token) = 0;
  virtual std::optional<LoginTokenRecord> FindLoginToken(const std::string& tokenHash) = 0;
  virtual void DeleteLoginToken(const std::string& tokenHash) = 0;
  // Drops every expired token, and the player's oldest ones past the `keep` newest.
  virtual void TrimLoginTokens(const std::string& playerId, int keep, std::int64_t now) = 0;

  virtual std::int64_t AddBan(const std::string& playerId, const std::string& reason, std::int64_t now) = 0;
  // Ends every ban of the player that holds; returns how many ended.
  virtual int EndBans(const std::string& playerId, const std::string& reason, std::int64_t now) = 0;
  virtual std::vector<BanRecord> ListBans(const std::string& playerId) = 0;

  // An empty key list means every key.
  virtual CloudStringMap GetTitleData(const std::vector<std::string>& keys) = 0;
  virtual void ReplaceTitleData(const CloudStringMap& data) = 0;
  virtual bool HasTitleData() = 0;

  virtual CloudStringMap GetPlayerData(const std::string& playerId, DataScope scope,
                                       const std::vector<std::string>& keys) = 0;
  // Each scope of a player keeps a bound that is never below its keys and their bytes (keys
  // and values together): setting adds to it as if new every key that is new or whose value
  // grows, removing leaves it. It costs nothing to keep; ExactPlayerDataUsage counts afresh
  // and makes the bound exact.
  virtual void SetPlayerData(const std::string& playerId, DataScope scope, const CloudStringMap& data,
                             std::int64_t now) = 0;
  virtual void RemovePlayerData(const std::string& playerId, DataScope scope, const std::vector<std::string>& keys) = 0;
  virtual DataUsage PlayerDataUsageBound(const std::string& playerId, DataScope scope) = 0;
  virtual DataUsage ExactPlayerDataUsage(const std::string& playerId, DataScope scope) = 0;
  // What the stored ones of `keys` count for.
  virtual DataUsage StoredUsage(const std::string& playerId, DataScope scope, const std::vector<std::string>& keys) = 0;

  // Social entries are keyed like "req_" + other id; `otherId` names the player an entry is about.
  virtual CloudStringMap GetSocialData(const std::string& playerId) = 0;
  virtual std::optional<std::string> GetSocialEntry(const std::string& playerId, const std::string& key) = 0;
  virtual void SetSocialEntry(const std::string& playerId, const std::string& key, const std::string& otherId,
                              const std::string& value) = 0;
  virtual void RemoveSocialEntry(const std::string& playerId, const std::string& key) = 0;
  virtual std::int64_t CountSocialEntries(const std::string& playerId, const std::string& keyPrefix) = 0;

  virtual std::vector<FriendRecord> ListFriends(const std::string& playerId) = 0;
  // False when the friend was already on the list (or not removed because absent).
  virtual bool AddFriend(const std::string& playerId, const std::string& friendId, std::int64_t now) = 0;
  virtual bool RemoveFriend(const std::string& playerId, const std::string& friendId) = 0;
  virtual std::int64_t CountFriends(const std::string& playerId) = 0;

  // An empty name list means every statistic of the player.
  virtual std::map<std::string, std::int64_t> GetStatistics(const std::string& playerId,
                                                            const std::vector<std::string>& names) = 0;
  virtual void SetStatistic(const std::string& playerId, const std::string& name, std::int64_t value,
                            std::int64_t now) = 0;
  virtual void RemoveStatistic(const std::string& playerId, const std::string& name) = 0;
  virtual std::int64_t CountStatistics(const std::string& playerId) = 0;
  // Boards rank by value, highest first; equal values by who reached them first.
  virtual std::vector<StatisticEntry> LeaderboardPage(const std::string& name, std::int64_t start, int count) = 0;
  virtual std::optional<std::int64_t> LeaderboardPosition(const std::string& name, const std::string& playerId) = 0;
  // The player and the players on the player's friend list, ranked among themselves.
  virtual std::vector<StatisticEntry> FriendLeaderboard(const std::string& name, const std::string& playerId) = 0;

  virtual void AddReport(const std::string& reporterId, const std::string& reporteeId, const std::string& comment,
                         std::int64_t now) = 0;
};

enum class StoreStatus { Committed, RolledBack, Busy, Failed };

class CloudStore {
 public:
  enum class Access { Read, Write };
  virtual ~CloudStore() = default;

  // Runs `work` in one transaction, committed when it returns true and rolled back when it
  // returns false or the store fails. Write transactions never interleave.
  virtual StoreStatus Run(Access access, const std::function<bool(CloudStoreTransaction&)>& work) = 0;
};

}  // namespace services
