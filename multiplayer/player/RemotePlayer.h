#pragma once

#include "core/player/PlayerCharacter.h"
#include "core/player/PlayerScoreItem.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Obscured.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "multiplayer/TimerType.h"
#include "multiplayer/flags/FlagType.h"
#include "player/manager/NetworkedAvatar.h"
#include "services/rooms/RoomClientTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
class CapsuleCollider;
class ParticleSystem;
struct PhysicMaterial;
class Renderer;
class Rigidbody;
class SphereCollider;
class Transform;
}  // namespace engine
namespace ui {
class HUDText;
class UILabel;
class UISprite;
}  // namespace ui
namespace services::rooms {
class RoomClient;
struct RpcInfo;
}  // namespace services::rooms
namespace Achievements {
enum class AchievementRequiredProperty;
}
class AvatarAim;
class AvatarRecoil;
class BodyParts;
class FPSPlayer;
class RemoteCharacterController;
class RemoteWeaponInfo;
class TeamFlag;
class WeaponBehavior;

enum class RemotePlayerState { LOCOMOTION = 0, FIRING = 1, RELOADING = 2, GRENADE = 3, MELEE_ATTACK = 4, SWITCHING_WEAPON = 5 };

// The networked player on every player object of a match. On the peer that owns the object's view
// it sets the local player up for the match and publishes its state; on every other peer it is a
// replica that drives a third-person avatar from the owner's state stream and calls.
//
// Health, MaxHealth, ScoreXP, Cash, Kills, Deaths, IsDead, IsReady, curTeam and
// PlayerPhysicMaterial live in NetworkedAvatar, the part the local player's own components write.
class RemotePlayer : public NetworkedAvatar {
 public:
  // Every record of the state stream starts with these values, in this order.
  static constexpr std::size_t STREAM_VALUES = 14;
  static constexpr float LABEL_CHECK_INTERVAL = 0.8f;
  static constexpr float LABEL_RANGE_SQR = 1600.0f;
  static constexpr float AIM_DISTANCE = 40.0f;

  // What the match's other pieces do for the networked player; each left empty is skipped.
  struct PlayerHooks {
    std::function<void(const std::string& text, float seconds)> setPopupLabel;
    std::function<void(const std::string& nickName, std::uint8_t team, std::uint8_t oldTeam)> addJoinedTeam;
    std::function<void()> startNetworkGame;
    // Asks the owner of a replica for its weapon.
    std::function<void(RemotePlayer& replica)> requestWeapon;
    std::function<void(RemotePlayer& owner)> respawnEvent;
  };
  static PlayerHooks& MatchHooks();

  // ---- Fields, in the order the match's pieces rely on ----
  std::string ID;  // the owner's room-service user id
  bool IsReloading = false;
  bool HasPistol = false;
  bool Has2HandedMelee = false;
  bool IsCurrentWeaponMelee = false;
  std::string CloudID;  // the owner's backend id: shown, never trusted for an action
  int LVL = 0;
  int Ping = 0;
  bool fireHold = false;
  engine::Ref<engine::GameObject> PlayerAvatar;  // the body model, hidden for the local player
  std::optional<PlayerCharacter> CharacterObj;
  PlayerCharacter::CharacterType Character = PlayerCharacter::CharacterType::Soldier;
  RemotePlayerState CurrentState = RemotePlayerState::LOCOMOTION;
  float fireRate = 0.1f;
  float reloadTime = 2.0f;
  engine::Ref<engine::Renderer> muzzleFlashRenderer;
  std::string fireSnd, reloadSnd, switchSnd;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::AudioSource> reloadSource;
  engine::Ref<RemoteCharacterController> remoteCharCtrl;
  // The room-service view of this object: its id (0 while it has none) and whether this peer owns it.
  std::int32_t ViewID = 0;
  bool IsMine = true;
  engine::Ref<FPSPlayer> fpsPlayer;
  engine::Ref<BodyParts> bodyParts;
  engine::Ref<AvatarRecoil> recoil;
  engine::Ref<AvatarAim> aim;
  engine::Ref<engine::Component> ik;
  engine::Ref<WeaponBehavior> currentBehavior;
  std::string currentWeapon;
  const RemoteWeaponInfo* rwi = nullptr;  // the placement row of the loaded weapon
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::GameObject> currentWeaponObj, customObj1, particleMuzzleObj;
  engine::Ref<engine::ParticleSystem> particleMuzzle;
  bool fireWeapon = false;
  bool coroutineRuning = false;
  engine::Vector3 targetPos{0.0f};
  engine::Ref<engine::Transform> uiHUD;
  engine::Ref<ui::UISprite> sprVip;
  engine::Ref<engine::Rigidbody> remoteRigidBody;
  engine::Ref<engine::CapsuleCollider> remoteCollider;
  engine::Ref<engine::SphereCollider> bodyCollider;
  engine::Ref<engine::CapsuleCollider> fleshCollider;
  engine::Ref<engine::Transform> labelPivot;
  engine::Ref<engine::GameObject> playerLabelParent;
  engine::Ref<ui::UILabel> playerLabel;
  engine::Ref<ui::UISprite> playerHealthBar, playerHealthBarBg, playerCountry;
  engine::Ref<TeamFlag> flagObject;
  bool wasPropsInitLocal = false;
  bool wasInit = false;
  std::shared_ptr<engine::PhysicMaterial> highFriction, zeroFriction;
  engine::Ref<ui::HUDText> enemyHudText;
  std::string countryIcon;
  std::string lastHitAIID;
  std::int32_t lastHitPlayer = 0;  // actor of the room player who hit the local player last; 0: none
  engine::ObscuredBool isLastBarell{false};
  std::vector<std::string> hits;
  bool checkLabelDist = false;

  // The owner's room-service nick name (display only).
  std::string NickName;
  // How a call reaches the room ("Die" to all through the server); set with the view.
  std::function<void(const std::string& method)> sendToAll;

  const std::string& PlayerCountryIcon() const { return countryIcon; }
  // The owner's backend id as the room service vouches for it (its ticket's player id). Reports,
  // friend requests and player cards use this; CloudID is what the owner's stream claims.
  const std::string& BackendId() const { return ID; }
  std::uint8_t GetTeam() const { return curTeam; }

  // ---- Set-up, teams, readiness, properties, ping ----
  void Initialize();
  void PickTeam();
  void SetTeam(std::uint8_t team);
  void SetTeam();
  void SwitchToOppositeTeam();
  static int GetTeamNumbers(std::uint8_t team);
  void SendReady(TimerType type);
  static void SetPlayerProperty(const services::rooms::RoomMember& player, std::string_view key,
                                services::rooms::Value value);
  // The local player's own table.
  void SetPlayerProperty(const std::string& key, const std::string& value);
  void IncrementPlayerProperty(const std::string& key);
  static RemotePlayer* GetRemoteObjectByQuellisPlayer(const services::rooms::RoomMember* player);
  void SetPing();
  void SetReady();
  void SetRemoteSettings(const std::string& cloudId, const std::string& countryCode);
  void SetCountryIcon();

  // ---- Name labels over other players ----
  void InitPlayerLabel();
  void SetPlayerLabelActive(bool active);
  void SetHPBar();
  void SetBuddyLabel();
  engine::Routine CheckLabelDistance();
  void StartLabelCheck();

  // ---- State stream and avatar ----
  void OnQuellisSerializeView(bool writing, std::vector<services::rooms::Value>& stream);
  void Reload();
  void ThrowGrenade();
  void PlayReloadSound();
  void PlayMeleeSound();
  void StopReloading();
  void StopMelee();
  engine::Routine FireLoop();

  // Receiver of "Die" and of the body's local broadcast; acts only in network games.
  void Die();
  void SendDie() override;

  // ---- Hits, deaths, kill scores and respawn ----
  // The victim's own peer decides its damage, death and kill credit; every other peer only
  // presents. Calls are believed only from the peer that may make them: "Die" and "Respawn" from
  // the player's owner, "GotHitByAI" from the master, a hit's shooter is the server's stamp.
  std::string lastHitPlayerId;  // the user id of lastHitPlayer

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
  static void RegisterWeaponRpcs(services::rooms::RoomClient& client);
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
  engine::Routine SettleRespawnedReplica();
  ui::HUDText* ScoreText();

 public:
  // ---- Carried flags ----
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

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  const engine::MessageTable* Messages() const override;

 private:
  void ResolveComponents();
  void InitializeOwner();
  void InitializeReplica();
  void SetInitialProperties();
  void IgnorePlayerCollisions();
  engine::Routine SetTeamDelayed();
  engine::Routine SettleReplica();
  engine::Routine AskForWeapon();
  engine::Routine EndReload(float seconds);
  engine::Routine EndMelee(float seconds);

  bool wasNetworkPlayer_ = false;
};
