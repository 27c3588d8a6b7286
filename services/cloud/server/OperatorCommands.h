#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

  // An account named by its player id or by a custom-id login (a guest's device id).
  struct Player {
    std::string playerId;
    std::string customId;
  };
  static constexpr int kMaxLevel = 100;
  // Gives the account the player level `level` (1 to kMaxLevel): the user-data key the game
  // loads its level from. The game reads it at its next login.
  static Outcome SetLevel(CloudStore& store, const Player& player, int level, std::int64_t now,
                          std::string* playerId = nullptr);
  // The account's user data for `keys` (all of it when empty).
  static Outcome ReadUserData(CloudStore& store, const Player& player, const std::vector<std::string>& keys,
                              CloudStringMap& data, std::string* playerId = nullptr);
  static constexpr const char* LEVEL_KEY = "lvl";
};

}  // namespace services
