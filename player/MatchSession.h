#pragma once

#include "engine/Math.h"

#include <string>

// What the local player asks of the network manager, which sits above the player in the build.
// The manager registers itself for the running engine while it lives.
class MatchSession {
 public:
  virtual ~MatchSession() = default;

  // The match is paused (results or pause view shown).
  virtual bool IsPaused() const = 0;
  // The local player's network part is ready.
  virtual bool IsNetworkInitialized() const = 0;
  // Starts creating the local player (the bootstrap), as the mission controller does when it
  // starts.
  virtual void BeginPlayerBootstrap() = 0;
  // Creates the explosive of that template for every player at the position and sends it its
  // "Init" call.
  virtual void SpawnNetworkExplosive(const std::string& templateName, const engine::Vector3& position) = 0;

  static MatchSession* Current();
  static void Register(MatchSession& session);
  static void Unregister(const MatchSession& session);
};
