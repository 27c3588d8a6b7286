#pragma once

#include "core/player/PlayerCharacter.h"
#include "core/player/PlayerScoreItem.h"
#include "engine/GameObject.h"
#include "engine/Obscured.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "player/manager/NetworkedAvatar.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Collider;
}
namespace services::rooms {
class RoomClient;
struct RpcInfo;
}  // namespace services::rooms
namespace ui {
class HUDText;
}
class BodyParts;
class RemoteWeaponInfo;
class WeaponBehavior;
namespace Achievements {
enum class AchievementRequiredProperty;
}
enum class TimerType;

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
  // The victim's own peer decides its damage, death and kill credit; every other peer only
  // presents. Calls are believed only from the peer that may make them: "Die" and "Respawn" from
  // the player's owner, "GotHitByAI" from the master, a hit's shooter is the server's stamp.
  std::string lastHitAIID;
  std::int32_t lastHitPlayer = 0;  // actor of the room player who hit the local player last; 0: none
  std::string lastHitPlayerId;     // that player's user id
  engine::ObscuredBool isLastBarell;
  std::vector<std::string> hits;
  engine::Ref<ui::HUDText> enemyHudText;
  engine::Ref<engine::Collider> bodyCollider, fleshCollider;
  engine::Ref<BodyParts> bodyParts;

  // The biggest hit a barrel or explosive can carry to a player.
  static constexpr int MAX_EXPLOSION_HIT = 300;
  static constexpr float RESPAWN_REPOSITION_DELAY = 3.5f;

  // What this part asks of the match's other pieces (feed, spectator, flags, results, match
  // controller); each left empty is skipped.
  struct CombatHooks {
    std::function<void(const std::string& victim, const std::string& killer, bool zombie)> addKilledBy;
    std::function<void(std::uint8_t victimTeam, const std::string& victim, std::uint8_t killerTeam,
                       const std::string& killer)>
        addKilledByTeam;
    std::function<void(RemotePlayer* killer)> spectatePlayer;  // nullptr: overhead
    std::function<void()> stopSpectating;
    std::function<void()> hidePopupLabel;
    std::function<void()> showAdGame;
    // Drops a carried flag where the player died (feed line, local drop, the master shows it).
    std::function<void(RemotePlayer& player)> dropCarriedFlag;
    std::function<void(RemotePlayer& player)> hideCarriedFlag;
    // Where the master's zombie of that id stands, for the damage indicator.
    std::function<std::optional<engine::Vector3>(const std::string& zombieId)> zombiePosition;
  };
  static CombatHooks& Hooks();

  // Registers this part's calls with the room client, once per scene's manager.
  static void RegisterCombatRpcs(services::rooms::RoomClient& client);
  // The live player object of a view, or nullptr.
  static RemotePlayer* FindByView(std::int32_t viewId);

  // Receivers, after the sender was checked.
  void GotHitByPlayer(const std::string& colliderName, int damage, const std::string& attacker);
  void GotHitByAI(const std::string& zombieId, float damage);
  void IncrementScore(int scoreType);
  void Respawn();
  // Die (above): a direct call on the local player, as the results screen's free team switch
  // makes, runs the owner's death steps but credits no one, since no life ran out.
  bool IsHeadshot(std::string_view colliderName) const;
  void CoroutinePlayerScores(PlayerScoreItem::ScoreItem type);
  void RespawnEvent(TimerType type);
  void CalculateAchievements(Achievements::AchievementRequiredProperty property);
  void CalculateTotals(const std::string& statistic);
  // Sends "GotHitByPlayer" on this player's view.
  void SendGotHitByPlayer(const std::string& colliderName, int damage, const std::string& attacker) const;

  // ---- Weapon and head-wear models ----
  std::string currentWeapon;
  const RemoteWeaponInfo* rwi = nullptr;
  engine::Ref<engine::GameObject> currentWeaponObj, customObj1, particleMuzzleObj;
  engine::Ref<WeaponBehavior> currentBehavior;
  std::string fireSnd, reloadSnd, switchSnd;
  float fireRate = 0.0f;
  float reloadTime = 0.0f;
  bool HasPistol = false;
  bool Has2HandedMelee = false;
  bool IsCurrentWeaponMelee = false;

  static void RegisterWeaponRpcs(services::rooms::RoomClient& client);
  // Stand-in until the replica set-up lands: while the room client has no view callbacks, makes
  // another peer's player object from its own template and takes it away with its view.
  static void InstallReplicaStandIn(services::rooms::RoomClient& client);
  // Receivers; ids other than catalogue weapons and items are refused and logged.
  void SwitchWeapon(const std::string& weaponId, float rate);
  void SpawnCustomization(const std::string& itemId);
  void RequestCurrentWeapon();
  // Asks this replica's owner for its weapon and head-wear.
  void SendRequestCurrentWeapon() const;
  const std::string& GetCurrentRemoteWeapon() const { return currentWeapon; }
  void LoadWeaponModel();

 private:
  // Kill credits this player's death has given (bits by score type); cleared at respawn.
  unsigned creditsGiven_ = 0;
  void OwnerDeath();
  void ReplicaDeath();
  void SetAvatarAlive(bool alive);
  engine::Routine HideAvatarLater();
  engine::Routine MoveToSpawnPoint();
  engine::Routine EndOfDeathAd();
  engine::Routine PlayerScores(PlayerScoreItem::ScoreItem type);
  engine::Routine SettleReplica();
  ui::HUDText* ScoreText();

 public:
  // ---- Carried flags ----

  const engine::MessageTable* Messages() const override;
};
