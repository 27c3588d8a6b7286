#pragma once

#include "core/player/PlayerCharacter.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "multiplayer/flags/FlagType.h"
#include "player/manager/NetworkedAvatar.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace services::rooms {
class RoomClient;
}
class TeamFlag;

// The networked avatar on every player object: what the room sees of a player. For the local
// player it streams the body's state; for the others it is the copy the room drives.
class RemotePlayer : public NetworkedAvatar {
 public:
  std::optional<PlayerCharacter> CharacterObj;
  PlayerCharacter::CharacterType Character = PlayerCharacter::CharacterType::Soldier;
  engine::Ref<engine::GameObject> PlayerAvatar;  // the body model, hidden for the local player
  std::string ID;       // the room-service user id
  std::string CloudID;  // the backend player id
  // Whether this avatar's view belongs to this peer.
  bool IsMine = true;
  // The room-service view of this avatar; 0 while it has none.
  std::int32_t ViewID = 0;
  std::string NickName;

  // How a call reaches the room ("Die" to all through the server); the room-service layer sets
  // it when the avatar's view is created. Until then nothing is sent.
  std::function<void(const std::string& method)> sendToAll;

  // Receiver of "Die" and of the body's local broadcast; acts only in network games.
  void Die();
  void SendDie() override;
  // Sets or adds one of the local player's own properties and publishes its whole table.
  void SetPlayerProperty(const std::string& key, const std::string& value);

  // ---- Hits, deaths, kill scores and respawn ----

  // ---- Weapon and head-wear models ----

  // ---- Carried flags ----
  // Replica in the capture modes: the flag prop on the avatar.
  engine::Ref<TeamFlag> flagObject;
  // The master's word that this player took the flag of `team` (a dropped one is told to the
  // taker alone). Ignored while the player is not ready.
  void PickupFlag(std::uint8_t team);
  // The master's word on a capture or a return, or the dying carrier's own peer with DROPPED.
  void DropFlag(FlagEvent event);
  // The dying carrier's peer asks the master to lay the flag of `team` where he fell.
  void FindFlagAndSendShowRPC(std::uint8_t team);
  // The carrier's part of his own death in the capture modes: the feed's dropped line, the
  // flag given up here, and the master asked to lay it where he fell. Nothing without a flag.
  void DropFlagOnDeath();
  // The team of the flag the owner's "PHF" says he carries; 0 for none or a missing property.
  std::uint8_t GetPlayerHasFlagOfWhichTeam() const;
  bool HasFlag() const { return GetPlayerHasFlagOfWhichTeam() != 0; }
  // Replica set-up in the capture modes: the hidden prop under the avatar, shown when the
  // player already carries a flag.
  void CreateFlagProp();
  // The room actor who owns this player's view; 0 without one.
  std::int32_t OwnerActor() const;
  // "PickupFlag" and "DropFlag", accepted from the master alone.
  static void RegisterFlagCalls(services::rooms::RoomClient& client);
  // STAND-IN (drop at merge): fields of the player's set-up and stream that the spectator reads.
  std::string countryIcon;
  int LVL = 0;

  const engine::MessageTable* Messages() const override;
};
