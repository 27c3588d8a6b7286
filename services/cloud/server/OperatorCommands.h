#pragma once

#include <cstdint>
#include <string>

#include "services/cloud/server/CloudStore.h"

namespace services {

// What an operator does to a backend's store, from ashfang-server or from a test. They work
// on the store a running server uses too: each is one transaction, and the server reads
// title data and bans from the store on every request.
class OperatorCommands {
 public:
  struct Outcome {
    bool ok = false;
    std::string message;
  };

  static Outcome ReloadTitleData(CloudStore& store, const std::string& titleDataPath);
  static Outcome Ban(CloudStore& store, const std::string& playerId, const std::string& reason, std::int64_t now);
  static Outcome Unban(CloudStore& store, const std::string& playerId, const std::string& reason, std::int64_t now);
};

}  // namespace services
