#pragma once

#include <string>
#include <vector>

#include "services/cloud/server/RequestContext.h"

namespace services {

// The server-side functions the game runs by name. Each runs in the caller's session and
// transaction and answers what the function returned ({"result": ...}) and its log lines.
// They are the only writers of read-only data and of social data, and they take every
// name and friendship state from the store, never from their parameters.
class ServerFunctions {
 public:
  static OperationReply Execute(RequestContext& context);
  static std::vector<std::string> Names();
};

}  // namespace services
