#pragma once

#include <string>

namespace services {

// The game's "is there a network" check: one POST of "chk_conn=y" to an address from the
// settings, answered by any server that returns a 2xx status. Blocking (at most a few seconds
// per step), so it is called off the main thread.
class ConnectivityCheck {
 public:
  struct Result {
    bool ok = false;
    std::string body;   // the answer's body when ok
    std::string error;  // why not, otherwise
  };

  ConnectivityCheck() = delete;

  // address: "http://host[:port][/path]"; an empty one fails without a request.
  static Result Post(const std::string& address);
};

}  // namespace services
