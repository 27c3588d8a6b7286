#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "services/cloud/CloudError.h"
#include "services/cloud/server/CloudServerSettings.h"
#include "services/cloud/server/CloudStore.h"
#include "services/cloud/server/LoginThrottle.h"
#include "services/cloud/server/PasswordHasher.h"
#include "services/cloud/server/RecoveryOutbox.h"
#include "services/cloud/server/RequestContext.h"

namespace services {

// The backend's operations behind any transport: a request is an operation name, a body
// text, a session ticket and the caller's address; the answer is an HTTP status and a body.
class CloudService {
 public:
  CloudService(CloudServerSettings settings, CloudStore& store);

  struct Answer {
    int status = 200;
    std::string body;
  };
  Answer Handle(std::string_view operation, const std::string& body, const std::string& sessionTicket,
                const std::string& remoteAddress, const std::string& titleId);
  static Answer ErrorAnswer(const CloudError& error);

  const CloudServerSettings& Settings() const { return settings_; }
  CloudStore& Store() { return store_; }
  PasswordHasher& Hasher() { return hasher_; }
  LoginThrottle& Throttle() { return throttle_; }
  const RecoveryOutbox& Outbox() const { return outbox_; }

  using Operation = OperationReply (*)(RequestContext&);

 private:
  CloudServerSettings settings_;
  CloudStore& store_;
  PasswordHasher hasher_;
  LoginThrottle throttle_;
  RecoveryOutbox outbox_;
  std::unordered_map<std::string, Operation> operations_;
};

}  // namespace services
