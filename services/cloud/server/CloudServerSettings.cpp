#include "services/cloud/server/CloudServerSettings.h"

#include <chrono>
#include <fstream>
#include <limits>
#include <sstream>

#include "services/common/Crypto.h"
#include "services/signin/GameCenterVerifier.h"
#include "services/signin/SignInDefaults.h"

namespace services {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kDevTicketSecret = "ashfang-dev-service-ticket-secret";

std::string DefaultGameCenterPublicKeyHex() {
  const auto seed = Crypto::FromHex(SignInDefaults::kGameCenterSeedHex);
  return seed ? Crypto::ToHex(GameCenterVerifier::PublicKeyFromSeed(*seed)) : std::string();
}

bool IsLoopback(const std::string& address) {
  return address == "localhost" || address == "::1" || address.starts_with("127.");
}

// Reads the fields of one JSON object into settings, refusing what it does not know.
class FieldReader {
 public:
  FieldReader(const Json& object, std::string prefix, std::string& error)
      : object_(object), prefix_(std::move(prefix)), error_(error) {}

  bool Check() {
    if (!object_.is_object()) return Bad(prefix_.empty() ? "settings" : prefix_, "must be an object");
    return true;
  }
  template <class T>
  bool Read(const char* name, T& target) {
    const auto it = object_.find(name);
    seen_.push_back(name);
    if (it == object_.end()) return true;
    if constexpr (std::is_same_v<T, std::string>) {
      if (!it->is_string()) return Bad(name, "must be a text");
      target = it->get<std::string>();
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
      if (!it->is_array()) return Bad(name, "must be a list of texts");
      std::vector<std::string> list;
      for (const auto& item : *it) {
        if (!item.is_string()) return Bad(name, "must be a list of texts");
        list.push_back(item.get<std::string>());
      }
      target = std::move(list);
    } else {
      if (!it->is_number_integer() || it->get<std::int64_t>() < 0) return Bad(name, "must be a whole number, 0 or more");
      // A number past the field's type would wrap into another value, even into a valid one.
      if (it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
        return Bad(name, "must be at most " + std::to_string(std::numeric_limits<T>::max()));
      target = static_cast<T>(it->get<std::uint64_t>());
    }
    return true;
  }
  const Json* Child(const char* name) {
    seen_.push_back(name);
    const auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
  }
  bool NoOthers() {
    for (const auto& [key, value] : object_.items()) {
      bool known = false;
      for (const auto* name : seen_) known = known || key == name;
      if (!known) return Bad(key, "is not a setting");
    }
    return true;
  }

 private:
  bool Bad(const std::string& name, const std::string& what) {
    error_ = "settings: " + (prefix_.empty() || name == prefix_ ? name : prefix_ + "." + name) + " " + what;
    return false;
  }

  const Json& object_;
  std::string prefix_;
  std::string& error_;
  std::vector<const char*> seen_;
};

}  // namespace

CloudServerSettings CloudServerSettings::Defaults() {
  CloudServerSettings s;
  s.ticketSecret = std::string(kDevTicketSecret);
  s.gameServicesSecret = std::string(SignInDefaults::kGameServicesSecret);
  s.gameCenterPublicKeyHex = DefaultGameCenterPublicKeyHex();
  s.gameCenterPublicKeyUrl = std::string(SignInDefaults::kGameCenterPublicKeyUrl);
  s.gameCenterBundleId = std::string(SignInDefaults::kGameCenterBundleId);
  return s;
}

bool CloudServerSettings::Apply(const Json& json, std::string& error) {
  CloudServerSettings next = *this;
  FieldReader top(json, "", error);
  if (!top.Check()) return false;
  bool ok = top.Read("listenAddress", next.listenAddress) && top.Read("port", next.port) &&
            top.Read("db", next.databasePath) && top.Read("titleData", next.titleDataPath) &&
            top.Read("outbox", next.outboxPath) && top.Read("titleId", next.titleId) &&
            top.Read("ticketSecret", next.ticketSecret) && top.Read("gameServicesSecret", next.gameServicesSecret) &&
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
            top.Read("busyTimeoutMs", next.busyTimeoutMs) &&
            top.Read("clientWritableReadOnlyKeys", next.clientWritableReadOnlyKeys);
  if (!ok) return false;
  if (const Json* limits = top.Child("limits")) {
    FieldReader r(*limits, "limits", error);
    CloudLimits& l = next.limits;
    if (!(r.Check() && r.Read("maxBodyBytes", l.maxBodyBytes) && r.Read("maxKeyBytes", l.maxKeyBytes) &&
          r.Read("maxValueBytes", l.maxValueBytes) && r.Read("maxUpdateKeys", l.maxUpdateKeys) &&
          r.Read("maxReadKeys", l.maxReadKeys) && r.Read("maxUserDataKeys", l.maxUserDataKeys) &&
          r.Read("maxStatistics", l.maxStatistics) &&
          r.Read("maxReadOnlyValueBytes", l.maxReadOnlyValueBytes) && r.Read("maxFriends", l.maxFriends) &&
          r.Read("maxPendingRequests", l.maxPendingRequests) &&
          r.Read("maxLeaderboardResults", l.maxLeaderboardResults) && r.Read("maxCommentBytes", l.maxCommentBytes) &&
          r.Read("maxIdBytes", l.maxIdBytes) && r.NoOthers()))
      return false;
  }
  if (const Json* throttle = top.Child("throttle")) {
    FieldReader r(*throttle, "throttle", error);
    CloudThrottleSettings& t = next.throttle;
    if (!(r.Check() && r.Read("attemptsPerAddress", t.attemptsPerAddress) &&
          r.Read("addressWindowSeconds", t.addressWindowSeconds) &&
          r.Read("failuresPerAccountAddress", t.failuresPerAccountAddress) &&
          r.Read("failuresPerAccount", t.failuresPerAccount) &&
          r.Read("accountWindowSeconds", t.accountWindowSeconds) &&
          r.Read("recoveryMailsPerAccount", t.recoveryMailsPerAccount) &&
          r.Read("reportsPerAccount", t.reportsPerAccount) && r.Read("reportWindowSeconds", t.reportWindowSeconds) &&
          r.Read("eventsPerAccount", t.eventsPerAccount) && r.Read("eventWindowSeconds", t.eventWindowSeconds) &&
          r.NoOthers()))
      return false;
  }
  if (!top.NoOthers()) return false;
  if (next.port > 65535) {
    error = "settings: port must be below 65536";
    return false;
  }
  if (next.loginTokenLifetimeSeconds < 1 || next.maxLoginTokensPerAccount < 1) {
    error = "settings: loginTokenLifetimeSeconds and maxLoginTokensPerAccount must be at least 1";
    return false;
  }
  *this = std::move(next);
  return true;
}

bool CloudServerSettings::ApplyFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the settings file " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  const Json json = Json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) {
    error = "the settings file " + path + " is not JSON";
    return false;
  }
  return Apply(json, error);
}

std::vector<std::string> CloudServerSettings::InsecureChoices() const {
  std::vector<std::string> warnings;
  if (ticketSecret == kDevTicketSecret)
    warnings.push_back("the service-ticket secret is the built-in development value; set ticketSecret");
  else if (!ticketSecret.empty() && ticketSecret.size() < 16)
    warnings.push_back("the service-ticket secret is shorter than 16 characters");
  if (gameServicesSecret == SignInDefaults::kGameServicesSecret)
    warnings.push_back("the game-services sign-in secret is the built-in development value; set gameServicesSecret");
  if (!gameCenterPublicKeyHex.empty() && gameCenterPublicKeyHex == DefaultGameCenterPublicKeyHex())
    warnings.push_back("the game-centre key is the built-in development key; set gameCenterPublicKeyHex");
  if (!IsLoopback(listenAddress))
    warnings.push_back("listening on " + listenAddress + ", which other machines can reach");
  return warnings;
}

std::vector<std::string> CloudServerSettings::DevelopmentSecrets() const {
  std::vector<std::string> names;
  if (ticketSecret == kDevTicketSecret) names.emplace_back("ticketSecret");
  if (gameServicesSecret == SignInDefaults::kGameServicesSecret) names.emplace_back("gameServicesSecret");
  if (!gameCenterPublicKeyHex.empty() && gameCenterPublicKeyHex == DefaultGameCenterPublicKeyHex())
    names.emplace_back("gameCenterPublicKeyHex");
  return names;
}

std::int64_t CloudServerSettings::Now() const {
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace services
