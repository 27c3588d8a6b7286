#pragma once

#include <string>
#include <string_view>

class AIZombie;
class NetworkedAvatar;

// What a zombie of a match asks of the match's zombie spawner, which sits above this folder:
// the master's authority, the players it may chase, and the calls that reach every peer. The
// spawner registers itself for the running engine while it lives; without one a zombie acts
// as in a solo mission.
class ZombieNetwork {
 public:
  virtual ~ZombieNetwork() = default;

  virtual bool IsMasterClient() const = 0;
  // The networked player of that room-service user id, or nullptr.
  virtual NetworkedAvatar* FindPlayer(std::string_view playerId) const = 0;
  // Whether a hit under that user id is the local player's own: the id is this peer's and the
  // avatar of the local player is owned here. Only such hits earn scores on this peer.
  virtual bool IsLocalPlayersHit(std::string_view hitterId) const = 0;
  // "GotHitByAI" (zombie id, damage) through the target's view to every peer.
  virtual void SendAttack(NetworkedAvatar& target, std::string_view zombieId, float damage) = 0;
  // "DieAI" to every peer.
  virtual void SendDie(std::string_view zombieId) = 0;
  // "SetRemoteDespawn" to every peer.
  virtual void SetDespawnDelay(std::string_view zombieId, float seconds) = 0;
  // "SetTarget" to every peer.
  virtual void SendTargetUpdate(std::string_view zombieId, std::string_view playerId) = 0;
  // A player for the zombie to chase, chosen by the master; empty when none fits.
  virtual std::string GetRandomTarget(const AIZombie& zombie) = 0;
  virtual void RefreshAIList() = 0;

  static ZombieNetwork* Current();
  static void Register(ZombieNetwork& network);
  static void Unregister(const ZombieNetwork& network);
};
