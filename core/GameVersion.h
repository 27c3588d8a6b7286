#pragma once

#include <string_view>

// The client's version as the backend and the room service see it: the network version, which
// is also the save store's data version and the version gate's own version. Kept here because
// the backend client and matchmaking both need it and matchmaking sits above the backend.
struct GameVersion {
  static constexpr std::string_view NETWORK = "1.32";
};
