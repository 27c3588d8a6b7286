#pragma once

#include "core/GameVersion.h"
#include "core/Singleton.h"

#include <string_view>

// The room-service connection and room manager.
class NetworkManager : public Singleton<NetworkManager> {
 public:
  static constexpr std::string_view NETWORK_VERSION = GameVersion::NETWORK;
};
