#pragma once

#include "core/Singleton.h"

#include <string_view>

// The room-service connection and room manager. This build carries the client's network
// version, which is also the save store's data version and the version gate's own version.
class NetworkManager : public Singleton<NetworkManager> {
 public:
  static constexpr std::string_view NETWORK_VERSION = "1.32";
};
