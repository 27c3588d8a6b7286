#pragma once

#include <cstdint>
#include <string>

namespace services {

// Rows as the operations see them, whatever store keeps them. The *Key fields are the
// case-folded forms that uniqueness is judged on; an empty key means "not set".
struct AccountRecord {
  std::string playerId;
  std::string displayName;
  std::string displayNameKey;
  std::string username;
  std::string usernameKey;
  std::string email;
  std::string emailKey;
  std::string passwordHash;
  std::int64_t created = 0;
  bool banned = false;
};

struct SessionRecord {
  std::string playerId;
  std::string displayName;
  std::int64_t expiresAt = 0;
  bool banned = false;
  std::string passwordCheck;  // as the session was started
  std::string passwordHash;   // the account's now
};

// A remembered e-mail login, kept by the hash of its token. `passwordCheck` names the password
// it was issued under, so that a new password ends it wherever the password was changed.
struct LoginTokenRecord {
  std::string tokenHash;
  std::string playerId;
  std::string passwordCheck;
  std::int64_t created = 0;
  std::int64_t expiresAt = 0;
};

struct BanRecord {
  std::int64_t banId = 0;
  std::string playerId;
  std::string reason;
  std::int64_t created = 0;
  std::int64_t ended = 0;  // 0 while the ban holds
};

struct FriendRecord {
  std::string playerId;
  std::string displayName;
};

struct StatisticEntry {
  std::string playerId;
  std::string displayName;
  std::int64_t value = 0;
  std::int64_t position = 0;
};

// The two kinds of per-player key/value data: the player's own and what only server
// functions write.
enum class DataScope { User = 0, ReadOnly = 1 };

struct DataUsage {
  std::int64_t keys = 0;
  std::int64_t bytes = 0;
};

// Logins that name an account by an outside id rather than by e-mail and password.
enum class LoginKind { CustomId, GameServices, GameCenter };

}  // namespace services
