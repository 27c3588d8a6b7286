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
  std::size_t maxPlayerDataBytes = 2 * 1024 * 1024;  // keys and values one player keeps
  // Keys and values of one answer; above what a player may keep, so a player's whole data
  // always comes back in one read.
  std::size_t maxAnswerBytes = 4 * 1024 * 1024;
  int maxStatistics = 100;  // statistics one player keeps, each of them a leaderboard entry
  std::size_t maxReadOnlyValueBytes = 8 * 1024;
  int maxFriends = 50;
  int maxPendingRequests = 20;
  int maxLeaderboardResults = 100;
  // How fast the score statistic may grow, per hour of time since its last refresh (or since
  // the account was made): experience that a client reports past what play can earn waits
  // for time to pass. 0 takes the experience as reported.
  std::int64_t maxScorePerHour = 30000;
  std::size_t maxCommentBytes = 1000;
  std::size_t maxIdBytes = 128;
};

// A limit of 0 turns that throttle off.
struct CloudThrottleSettings {
  int attemptsPerAddress = 30;  // login-like requests from one address per window
  int addressWindowSeconds = 60;
  // Failed passwords of one account from one address, and from all addresses but those the
  // account logged in from lately, per window; recovery mails per account per window.
  int failuresPerAccountAddress = 5;
  int failuresPerAccount = 50;
  int accountWindowSeconds = 300;
  int recoveryMailsPerAccount = 5;
  int reportsPerAccount = 10;  // player reports one account files per window
  int reportsPerAddress = 30;  // and all accounts of one address together
  int reportWindowSeconds = 3600;
  int eventsPerAccount = 120;  // logged events of one account per window
  int eventWindowSeconds = 60;
};

struct CloudServerSettings {
  std::string listenAddress = "127.0.0.1";
  int port = 0;  // 0 picks a free port
  std::string databasePath;
  // JSON object of key -> text, loaded into an empty store at start.
  std::string titleDataPath;
  // Folder the account-recovery mails are written to; empty turns the mails off.
  std::string outboxPath;
  // Requests must name this title (the game's own by default); empty accepts any.
  std::string titleId = "ashfang";

  // Signs the tickets the room and chat services accept; at least kMinTicketSecretLength
  // characters, or empty to issue none.
  std::string ticketSecret;
  static constexpr std::size_t kMinTicketSecretLength = 16;
  // Checks the server authorisation codes of the Android game-services sign-in.
  std::string gameServicesSecret;
  // Opens the operator commands over HTTP to whoever holds it (at least 16 characters); empty,
  // the default, leaves them off.
  std::string operatorSecret;
  // Checks the game-centre identity signatures: hex public key, the one key address and
  // bundle accepted, and how old a signature may be.
  std::string gameCenterPublicKeyHex;
  std::string gameCenterPublicKeyUrl;
  std::string gameCenterBundleId;
  std::int64_t gameCenterMaxAgeSeconds = 600;

  std::int64_t sessionLifetimeSeconds = 24 * 60 * 60;
  // Room and chat tickets are short and renewed on their connections, so that a logout or an
  // account deletion ends them soon after.
  std::int64_t serviceTicketLifetimeSeconds = 5 * 60;
  // A remembered e-mail login lasts this long; each account keeps at most this many, the
  // oldest giving way to a new one.
  std::int64_t loginTokenLifetimeSeconds = 90LL * 24 * 60 * 60;
  int maxLoginTokensPerAccount = 10;

  // Argon2id cost of a stored password.
  unsigned long long passwordOpsLimit = 2;
  std::size_t passwordMemLimit = 64 * 1024 * 1024;
  int maxConcurrentPasswordHashes = 4;
  // Logins that may wait for a free hash; past them a login is answered "busy" at once.
  int maxWaitingPasswordHashes = 8;

  // Threads that run requests; a connection holds one only while its request runs, never
  // while it is idle or still arriving. At least the password hashes and their waiters plus
  // four more run.
  int httpThreads = 16;
  // A request (headers and body) must arrive whole within this time from its first byte; an
  // idle kept-alive connection is closed after keepAliveSeconds; an answer must be taken
  // within writeTimeoutSeconds.
  int requestTimeoutSeconds = 10;
  int keepAliveSeconds = 5;
  int writeTimeoutSeconds = 5;
  // Connections in all, and from one address; at the total cap a newcomer gets in by closing
  // an idle connection of the address holding the most. The total stays below the process's
  // descriptor limit, which the server raises as far as it may at start.
  int maxConnections = 4096;
  int maxConnectionsPerAddress = 64;
  // Threads that read and write the sockets; requests never run on them.
  int ioThreads = 2;
  // Requests of one session (or, before login, of one address) that run at once; the rest
  // wait their turn behind other players' requests.
  int maxRequestsPerAccount = 2;
  // One bound for the whole process on what requests still arriving or running hold (their
  // heads and bodies, before anyone is logged in); past it requests are refused with 503.
  std::size_t maxRequestMemoryBytes = 256 * 1024 * 1024;
  std::size_t maxHeaderBytes = 16 * 1024;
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
  // The settings whose secret is still the built-in development value: with it anyone can
  // sign a platform sign-in or forge a service ticket.
  std::vector<std::string> DevelopmentSecrets() const;
  // Why the service-ticket secret cannot be used; empty when it can. A short secret can be
  // guessed, and a guessed one forges tickets for anyone.
  std::string TicketSecretProblem() const;

  std::int64_t Now() const;
};

}  // namespace services
