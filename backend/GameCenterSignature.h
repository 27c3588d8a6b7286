#pragma once

#include "services/signin/GameCenterIdentity.h"

#include <functional>
#include <string>

// Asks the iOS game centre for the local player's identity-verification signature.
class GameCenterSignature {
 public:
  using Succeeded = std::function<void(const services::GameCenterIdentity&)>;
  using Failed = std::function<void(const std::string& reason)>;

  GameCenterSignature() = delete;

  // Off iOS the failed handler runs at once.
  static void Generate(const Succeeded& onSucceeded, const Failed& onFailed);
};
