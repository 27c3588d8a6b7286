#pragma once

#include "engine/Math.h"

namespace engine {
class Component;
}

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

  // What the local player's weapons tell the room. A manager that does not carry them yet sends
  // nothing. The room service stamps each call with its true sender.
  struct PlayerHit {
    const engine::Component* target = nullptr;  // a component of the hit player's object
    std::string colliderName;
    int damage = 0;
    std::string attackerId;
  };
  struct ZombieHit {
    std::string zombieId;
    int damage = 0;
    engine::Vector3 direction{0.0f};
    engine::Vector3 attackerPos{0.0f};
    std::string colliderName;
    std::string attackerId;
    // A blast's hit: the zombie takes it as an explosion and no collider is named.
    bool explosion = false;
  };
  // "GotHitByPlayer" through the hit player's view.
  virtual void SendPlayerHit(const PlayerHit& /*hit*/) {}
  // "ReceiveAIDamage" to every peer.
  virtual void SendZombieHit(const ZombieHit& /*hit*/) {}
  // "Reload", "SwitchWeapon" and "SpawnCustomization" on the local player's own view, to the others.
  virtual void SendReload() {}
  virtual void SendSwitchWeapon(const std::string& /*weaponId*/, float /*fireRate*/) {}
  virtual void SendSpawnCustomization(const std::string& /*itemId*/) {}
  // The room-service user id of the local player.
  virtual std::string LocalUserId() const { return {}; }
  virtual std::string LocalName() const { return {}; }
  // The team-mate HUD's periodic refresh: the other players' entries and the team score.
  virtual void RefreshPlayersIcons() {}
  virtual void RefreshTeamScore() {}
  // Deathmatch lets every ready player hit every other.
  virtual bool IsDeathmatch() const { return false; }

  static MatchSession* Current();
  static void Register(MatchSession& session);
  static void Unregister(const MatchSession& session);
};
