#pragma once

#include <string>
#include <string_view>

#include "services/cloud/server/CloudStore.h"

namespace services {

// The backend's operator commands over HTTP, for tools beside a running server:
// POST kPrefix + operation with a JSON body and the operator secret in kSecretHeader. They are
// reachable only with that secret (the setting operatorSecret; empty turns them off, so they
// answer as unknown paths), never with a player's session ticket.
class OperatorApi {
 public:
  static constexpr std::string_view kPrefix = "/operator/";
  static constexpr std::string_view kSecretHeader = "X-Ashfang-Operator";
  static constexpr std::size_t kMinSecretLength = 16;

  OperatorApi(std::string secret, CloudStore& store);

  struct Answer {
    int status = 200;
    std::string body;
  };
  Answer Handle(std::string_view operation, const std::string& body, const std::string& secret) const;
  bool Enabled() const { return !secret_.empty(); }

 private:
  std::string secret_;
  CloudStore& store_;
};

}  // namespace services
