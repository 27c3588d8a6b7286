#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

// Bounds on what one request may carry and what one player may keep.
struct CloudLimits {
  std::size_t maxBodyBytes = 1024 * 1024;
  std::size_t maxKeyBytes = 128;
  std::size_t maxValueBytes = 256 * 1024;
  int maxUpdateKeys = 18;
  int maxReadKeys = 1000;
  int maxUserDataKeys = 1000;
  int maxStatistics = 100;  // statistics one player keeps, each of them a leaderboard entry
  std::size_t maxReadOnlyValueBytes = 8 * 1024;
  int maxFriends = 50;
  int maxPendingRequests = 20;
  int maxLeaderboardResults = 100;
  std::size_t maxCommentBytes = 1000;
  std::size_t maxIdBytes = 128;
};

// A limit of 0 turns that throttle off.
struct CloudThrottleSettings {
  int attemptsPerAddress = 30;  // login-like requests from one address per window
  int addressWindowSeconds = 60;
  int failuresPerAccount = 5;  // failed passwords (or recovery mails) per account per window
  int accountWindowSeconds = 300;
};

struct CloudServerSettings {
  std::string listenAddress = "127.0.0.1";
  int port = 0;  // 0 picks a free port
  std::string databasePath;
  // JSON object of key -> text, loaded into an empty store at start.
  std::string titleDataPath;
  // Folder the account-recovery mails are written to; empty turns the mails off.
  std::string outboxPath;
  // When set, requests must name this title.
  std::string titleId;

  // Signs the tickets the room and chat services accept.
  std::string ticketSecret;
  // Checks the server authorisation codes of the Android game-services sign-in.
  std::string gameServicesSecret;
  // Checks the game-centre identity signatures: hex public key, the one key address and
  // bundle accepted, and how old a signature may be.
  std::string gameCenterPublicKeyHex;
  std::string gameCenterPublicKeyUrl;
  std::string gameCenterBundleId;
  std::int64_t gameCenterMaxAgeSeconds = 600;

  std::int64_t sessionLifetimeSeconds = 24 * 60 * 60;
  std::int64_t serviceTicketLifetimeSeconds = 6 * 60 * 60;
  // A remembered e-mail login lasts this long; each account keeps at most this many, the
  // oldest giving way to a new one.
  std::int64_t loginTokenLifetimeSeconds = 90LL * 24 * 60 * 60;
  int maxLoginTokensPerAccount = 10;

  // Argon2id cost of a stored password.
  unsigned long long passwordOpsLimit = 2;
  std::size_t passwordMemLimit = 64 * 1024 * 1024;
  int maxConcurrentPasswordHashes = 4;

  // Each open client connection holds one thread while it is kept alive.
  int httpThreads = 32;
  int storeConnections = 8;
  int busyTimeoutMs = 5000;

  CloudLimits limits;
  CloudThrottleSettings throttle;
  // Read-only keys the client may have written through the "setReadOnlyData" function.
  std::vector<std::string> clientWritableReadOnlyKeys = {"version", "last_region", "hw_analytics"};

  // Unix seconds; tests move time with it. Empty means the system clock.
  std::function<std::int64_t()> clock;

  // The development defaults of the secrets, shared with the local sign-in stand-ins.
  static CloudServerSettings Defaults();

  // Applies a settings file's JSON object over these settings. False with `error` naming
  // the first unknown or mistyped field; nothing is changed then.
  bool Apply(const nlohmann::json& json, std::string& error);
  bool ApplyFile(const std::string& path, std::string& error);

  // One warning for every insecure choice still in force: a built-in secret, a listen
  // address other than loopback.
  std::vector<std::string> InsecureChoices() const;

  std::int64_t Now() const;
};

}  // namespace services
