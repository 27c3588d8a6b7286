/*
 * Builds, loads and judges the settings the backend runs with. Defaults supplies the development
 * secrets, and Apply or ApplyFile then lays a JSON object over the current values, taking all of
 * it or nothing. Two kinds of check follow: TicketSecretProblem names a secret that stops the
 * settings from being used, while InsecureChoices and DevelopmentSecrets only report what is still
 * in force. Now is the time source, which a caller can replace through the clock member.
 */
#include "services/cloud/server/CloudServerSettings.h"

#include <chrono>
#include <fstream>
#include <limits>
#include <sstream>

#include "services/common/Crypto.h"
#include "services/common/ServiceSettings.h"
#include "services/common/SettingsReader.h"
#include "services/signin/GameCenterVerifier.h"
#include "services/signin/SignInDefaults.h"

namespace services {
namespace {

using Json = nlohmann::json;

// Derives the public half from the built-in seed, so that the two cannot drift apart. A seed that
// is not valid hex gives an empty string, which callers have to tell apart from a key.
std::string DefaultGameCenterPublicKeyHex() {
  const auto seed = Crypto::FromHex(SignInDefaults::kGameCenterSeedHex);
  return seed ? Crypto::ToHex(GameCenterVerifier::PublicKeyFromSeed(*seed)) : std::string();
}

}  // namespace

// A plainly constructed CloudServerSettings leaves these five fields empty; every other field
// keeps its member initialiser in both cases.
CloudServerSettings CloudServerSettings::Defaults() {
  CloudServerSettings s;
  s.ticketSecret = std::string(ServiceSettings::kDevTicketSecret);
  s.gameServicesSecret = std::string(SignInDefaults::kGameServicesSecret);
  s.gameCenterPublicKeyHex = DefaultGameCenterPublicKeyHex();
  s.gameCenterPublicKeyUrl = std::string(SignInDefaults::kGameCenterPublicKeyUrl);
  s.gameCenterBundleId = std::string(SignInDefaults::kGameCenterBundleId);
  return s;
}

bool CloudServerSettings::Apply(const Json& json, std::string& error) {
  // All reading and checking is done on a copy, which replaces the current settings only after the
  // last check has passed. An early return therefore leaves this object as it was, and files can
  // be applied one after another, each over the result of the one before.
  CloudServerSettings next = *this;
  SettingsReader top(json, "", error);
  if (!top.Check()) return false;
  // The chain stops at the first read that fails, so the error describes that field and is not
  // overwritten by later ones. A new setting needs a line here, or a file that names it is
  // rejected by the NoOthers check further down.
  bool ok = top.Read("listenAddress", next.listenAddress) && top.Read("port", next.port) &&
            top.Read("db", next.databasePath) && top.Read("titleData", next.titleDataPath) &&
            top.Read("outbox", next.outboxPath) && top.Read("titleId", next.titleId) &&
            top.Read("ticketSecret", next.ticketSecret) && top.Read("gameServicesSecret", next.gameServicesSecret) &&
            top.Read("operatorSecret", next.operatorSecret) &&
            top.Read("gameCenterPublicKeyHex", next.gameCenterPublicKeyHex) &&
            top.Read("gameCenterPublicKeyUrl", next.gameCenterPublicKeyUrl) &&
            top.Read("gameCenterBundleId", next.gameCenterBundleId) &&
            top.Read("gameCenterMaxAgeSeconds", next.gameCenterMaxAgeSeconds) &&
            top.Read("sessionLifetimeSeconds", next.sessionLifetimeSeconds) &&
            top.Read("serviceTicketLifetimeSeconds", next.serviceTicketLifetimeSeconds) &&
            top.Read("loginTokenLifetimeSeconds", next.loginTokenLifetimeSeconds) &&
            top.Read("maxLoginTokensPerAccount", next.maxLoginTokensPerAccount) &&
            top.Read("passwordOpsLimit", next.passwordOpsLimit) && top.Read("passwordMemLimit", next.passwordMemLimit) &&
            top.Read("maxConcurrentPasswordHashes", next.maxConcurrentPasswordHashes) &&
            top.Read("maxWaitingPasswordHashes", next.maxWaitingPasswordHashes) &&
            top.Read("httpThreads", next.httpThreads) && top.Read("requestTimeoutSeconds", next.requestTimeoutSeconds) &&
            top.Read("keepAliveSeconds", next.keepAliveSeconds) &&
            top.Read("writeTimeoutSeconds", next.writeTimeoutSeconds) &&
            top.Read("maxConnections", next.maxConnections) &&
            top.Read("maxConnectionsPerAddress", next.maxConnectionsPerAddress) && top.Read("storeConnections", next.storeConnections) &&
            top.Read("ioThreads", next.ioThreads) && top.Read("maxRequestsPerAccount", next.maxRequestsPerAccount) &&
            top.Read("maxRequestMemoryBytes", next.maxRequestMemoryBytes) &&
            top.Read("maxHeaderBytes", next.maxHeaderBytes) &&
            top.Read("busyTimeoutMs", next.busyTimeoutMs) &&
            top.Read("clientWritableReadOnlyKeys", next.clientWritableReadOnlyKeys);
  if (!ok) return false;
  // The block is optional: without it the limits keep their current values. Inside it the same
  // rules hold as at the top level, with "limits" handed to the reader as the name of the block.
  if (const Json* limits = top.Child("limits")) {
    SettingsReader r(*limits, "limits", error);
    CloudLimits& l = next.limits;
    if (!(r.Check() && r.Read("maxBodyBytes", l.maxBodyBytes) && r.Read("maxKeyBytes", l.maxKeyBytes) &&
          r.Read("maxValueBytes", l.maxValueBytes) && r.Read("maxUpdateKeys", l.maxUpdateKeys) &&
          r.Read("maxReadKeys", l.maxReadKeys) && r.Read("maxUserDataKeys", l.maxUserDataKeys) &&
          r.Read("maxStatistics", l.maxStatistics) &&
          r.Read("maxReadOnlyValueBytes", l.maxReadOnlyValueBytes) && r.Read("maxFriends", l.maxFriends) &&
          r.Read("maxPendingRequests", l.maxPendingRequests) &&
          r.Read("maxLeaderboardResults", l.maxLeaderboardResults) &&
          r.Read("maxScorePerHour", l.maxScorePerHour) && r.Read("maxCommentBytes", l.maxCommentBytes) &&
          r.Read("maxIdBytes", l.maxIdBytes) && r.NoOthers()))
      return false;
  }
  // Handled like the limits: an absent block changes nothing, and one bad field in it rejects the
  // whole object, including the top-level values already read into the copy.
  if (const Json* throttle = top.Child("throttle")) {
    SettingsReader r(*throttle, "throttle", error);
    CloudThrottleSettings& t = next.throttle;
    if (!(r.Check() && r.Read("attemptsPerAddress", t.attemptsPerAddress) &&
          r.Read("addressWindowSeconds", t.addressWindowSeconds) &&
          r.Read("failuresPerAccountAddress", t.failuresPerAccountAddress) &&
          r.Read("failuresPerAccount", t.failuresPerAccount) &&
          r.Read("accountWindowSeconds", t.accountWindowSeconds) &&
          r.Read("recoveryMailsPerAccount", t.recoveryMailsPerAccount) &&
          r.Read("reportsPerAccount", t.reportsPerAccount) && r.Read("reportsPerAddress", t.reportsPerAddress) && r.Read("reportWindowSeconds", t.reportWindowSeconds) &&
          r.Read("eventsPerAccount", t.eventsPerAccount) && r.Read("eventWindowSeconds", t.eventWindowSeconds) &&
          r.NoOthers()))
      return false;
  }
  // Has to come after every Read and Child call on this reader, since a field counts as unknown
  // when none of them asked for it.
  if (!top.NoOthers()) return false;
  // 65535 is the highest TCP port.
  if (next.port > 65535) {
    error = "settings: port must be below 65536";
    return false;
  }
  // Both ends are allowed, so 60 and 3600 pass while 59 and 3601 do not; the default of 300 lies
  // well inside.
  if (next.serviceTicketLifetimeSeconds < 60 || next.serviceTicketLifetimeSeconds > 3600) {
    error = "settings: serviceTicketLifetimeSeconds must be from 60 to 3600";
    return false;
  }
  // Asked of the copy, so it judges the merged result: a secret that was set before this call
  // counts as well as one from the JSON.
  if (const std::string problem = next.TicketSecretProblem(); !problem.empty()) {
    error = "settings: " + problem;
    return false;
  }
  // With a lifetime of 0 a remembered login would expire as it was issued, and with a count of 0
  // an account could keep none.
  if (next.loginTokenLifetimeSeconds < 1 || next.maxLoginTokensPerAccount < 1) {
    error = "settings: loginTokenLifetimeSeconds and maxLoginTokensPerAccount must be at least 1";
    return false;
  }
  *this = std::move(next);
  return true;
}

// Reading and applying share one error string. If the file cannot be read, Apply is not called and
// the settings stay unchanged.
bool CloudServerSettings::ApplyFile(const std::string& path, std::string& error) {
  const std::optional<Json> json = ServiceSettings::ReadFile(path, error);
  return json && Apply(*json, error);
}

// Nothing here refuses the settings: CloudServer::Start logs each text as a warning and carries
// on. The checks are independent, so one configuration can yield several warnings.
std::vector<std::string> CloudServerSettings::InsecureChoices() const {
  std::vector<std::string> warnings;
  if (ticketSecret == ServiceSettings::kDevTicketSecret)
    warnings.push_back("the service-ticket secret is the built-in development value; set ticketSecret");
  else if (!ticketSecret.empty() && ticketSecret.size() < 16)
    warnings.push_back("the service-ticket secret is shorter than 16 characters");
  if (gameServicesSecret == SignInDefaults::kGameServicesSecret)
    warnings.push_back("the game-services sign-in secret is the built-in development value; set gameServicesSecret");
  // The test for an empty key matters because the derived default can itself be empty; without it
  // two empty strings would compare equal and be reported as the development key.
  if (!gameCenterPublicKeyHex.empty() && gameCenterPublicKeyHex == DefaultGameCenterPublicKeyHex())
    warnings.push_back("the game-centre key is the built-in development key; set gameCenterPublicKeyHex");
  if (!ServiceSettings::IsLoopback(listenAddress))
    warnings.push_back("listening on " + listenAddress + ", which other machines can reach");
  return warnings;
}

// Lengths are counted in bytes: 15 are refused, 16 are accepted, and an empty secret passes
// because it turns its feature off. The ticket secret is looked at first, so when both are too
// short only that one is named until it is mended.
std::string CloudServerSettings::TicketSecretProblem() const {
  if (!ticketSecret.empty() && ticketSecret.size() < kMinTicketSecretLength)
    return "ticketSecret must be at least " + std::to_string(kMinTicketSecretLength) +
           " characters (or empty to issue no service tickets)";
  // The operator secret is held to the same minimum as the ticket secret, so changing that
  // constant moves both.
  if (!operatorSecret.empty() && operatorSecret.size() < kMinTicketSecretLength)
    return "operatorSecret must be at least " + std::to_string(kMinTicketSecretLength) +
           " characters (or empty to turn the operator commands off)";
  return {};
}

// Makes the same three comparisons as InsecureChoices but returns bare field names, spelled as in
// the settings file, for callers that act on them rather than print them. A built-in secret added
// to one list belongs in the other too.
std::vector<std::string> CloudServerSettings::DevelopmentSecrets() const {
  std::vector<std::string> names;
  if (ticketSecret == ServiceSettings::kDevTicketSecret) names.emplace_back("ticketSecret");
  if (gameServicesSecret == SignInDefaults::kGameServicesSecret) names.emplace_back("gameServicesSecret");
  if (!gameCenterPublicKeyHex.empty() && gameCenterPublicKeyHex == DefaultGameCenterPublicKeyHex())
    names.emplace_back("gameCenterPublicKeyHex");
  return names;
}

// A clock that is set wins over the system time. Otherwise the time since the Unix epoch is cut to
// whole seconds, so 1.9 seconds counts as 1.
std::int64_t CloudServerSettings::Now() const {
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace services
