#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/cloud/CloudError.h"
#include "services/cloud/server/CloudStore.h"
#include "services/cloud/server/RequestReader.h"

namespace services {

class CloudService;
struct CloudServerSettings;

// What an operation answers: data on success, or an error (which rolls its transaction back).
struct OperationReply {
  nlohmann::json data = nlohmann::json::object();
  std::optional<CloudError> error;

  static OperationReply Ok(nlohmann::json data = nlohmann::json::object()) { return {std::move(data), std::nullopt}; }
  static OperationReply Fail(CloudError error) { return {nlohmann::json::object(), std::move(error)}; }
  static OperationReply Fail(CloudErrorCode code, std::string message) {
    return Fail(CloudError::Make(code, std::move(message)));
  }
};

// The logged-in player a request acts for, as its session names it.
struct Caller {
  std::string playerId;
  std::string displayName;
};

// One request as an operation sees it: its body, where it came from, and the one
// transaction it runs in.
class RequestContext {
 public:
  RequestContext(CloudService& service, const nlohmann::json& body, std::string sessionTicket,
                 std::string remoteAddress);

  CloudService& Service() { return service_; }
  const CloudServerSettings& Settings() const;
  std::int64_t Now() const { return now_; }
  RequestReader& Reader() { return reader_; }
  const std::string& RemoteAddress() const { return remoteAddress_; }
  // How the store knows the request's session.
  std::string SessionHash() const;

  using Work = std::function<OperationReply(CloudStoreTransaction&)>;
  OperationReply InTransaction(CloudStore::Access access, const Work& work);

  // Checks the session inside the transaction, so that an expired, unknown or banned
  // session never reaches `work`.
  using PlayerWork = std::function<OperationReply(CloudStoreTransaction&, const Caller&)>;
  OperationReply AsPlayer(CloudStore::Access access, const PlayerWork& work);

 private:
  CloudService& service_;
  RequestReader reader_;
  std::string sessionTicket_;
  std::string remoteAddress_;
  std::int64_t now_;
};

}  // namespace services
