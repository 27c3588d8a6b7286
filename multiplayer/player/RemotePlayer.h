#pragma once

#include "core/player/PlayerCharacter.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "player/manager/NetworkedAvatar.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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

  const engine::MessageTable* Messages() const override;
};
