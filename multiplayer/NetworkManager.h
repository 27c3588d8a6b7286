#pragma once

#include "core/GameVersion.h"
#include "core/Singleton.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "missions/GameManager.h"
#include "multiplayer/NetworkEvent.h"
#include "multiplayer/TimerType.h"
#include "player/manager/MatchSession.h"
#include "services/rooms/RoomClientTypes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class CapsuleCollider;
class Collider;
class Rigidbody;
class WorldRecenter;
}  // namespace engine
namespace ui {
class Crosshair;
}
namespace services::rooms {
class RoomClient;
}
class CameraKick;
class DragRigidbody;
class Footsteps;
class FPSPlayer;
class FPSRigidBodyWalker;
class GunSway;
class HorizontalBob;
class InputControl;
class NetworkTimer;
class Ironsights;
class PlayerManager;
class PlayerWeapons;
class RemotePlayer;
class SmoothMouseLook;
class VerticalBob;
class WeaponBehavior;
class WeaponEffects;

// The room-service connection and room manager, the match's services and timers, and the local
// player's bootstrap: it creates the player in the gameplay scene and brings its first-person
// components to life in one fixed order. The connection itself outlives the scenes
// (RoomConnection); each scene's manager services it and re-publishes its callbacks.
class NetworkManager : public Singleton<NetworkManager>, public MatchSession {
 public:
  static constexpr std::string_view NETWORK_VERSION = GameVersion::NETWORK;
  static constexpr std::string_view LOBBY_NAME = "Ashfang";
  // The scene view of the manager's own calls ("EndMatch", "CountScores", "RefreshPlayerList").
  static constexpr std::int32_t MANAGER_VIEW_ID = 1;
  // The error marker: the last match was lost by a disconnect ("D") or its master left ("M").
  static constexpr std::string_view NETWORK_LAST_ERR = "network_last_err";
  enum class NetworkEvents { REFRESH_SCORE = 11, REFRESH_HUDS = 12 };

  // ---- Process-wide state ----
  static inline std::string LastRoomID;
  static inline bool IsNextGameCustom = false;
  static inline int NextGameMode = 0;
  // The custom match's map carried from the match scene to the next one.
  static inline std::string CustomGameMap;
  // This client was the master when it left its last match (in the next scene it is in no room).
  static inline bool WasMasterOfLastMatch = false;

  // ---- Connection (instance) ----
  std::string CurrentRegion;
  bool IsReconnectRegion = false;
  int ReconnectRegion = 0;
  bool IsExiting = false;
  bool AppPaused = false;
  std::vector<services::rooms::RoomInfo> RoomsList;
  int RoomPS = 0;

  NetworkEvent<const std::vector<services::rooms::RoomInfo>&> OnQuellisReceivedRoomListUpdateHandler;
  NetworkEvent<> OnQuellisCreatedRoomHandler;
  NetworkEvent<const std::string&> OnQuellisJoinRoomFailedHandler;
  NetworkEvent<> OnQuellisJoinedRoomHandler;
  NetworkEvent<> OnQuellisRandomJoinRoomFailedHandler;
  NetworkEvent<> OnQuellisCreateRoomFailedHandler;
  NetworkEvent<services::rooms::DisconnectCause> OnQuellisFailedToConnectHandler;
  NetworkEvent<> OnQuellisDisconnectedHandler;

  // The room service's client of the process.
  static services::rooms::RoomClient& Client();
  // The shared clock as published in "STIM" and "RWRT": never 0, which means "not started".
  static float PublishedNow();

  // The one lobby every join, search and creation goes through.
  static std::string_view GetLobby() { return LOBBY_NAME; }
  void Connect();
  void ConnectToRegion(int region);
  void ConnectToBestRegion();
  void SetSettings();
  bool IsConnected() const;
  bool IsConnectedAndInRoom() const;
  bool IsMasterClient() const;
  int GetCurrentRegionEnum() const;
  std::string GetCurrentRegion() const;
  std::string GetCurrentRegionLocale() const;
  // A region tab: remember it and reconnect there.
  void ChangeRegion(int region);
  void LeaveGame();
  void JoinNextGame();
  void OnLeftRoom();
  void Disconnected();
  void FailedToConnect(const std::string& cause);
  void FailedToCreateRoom();
  void FailedJoinRoom(const std::string& roomName);
  void FailedJoinRandom();
  void MaxCcu();
  static bool WasDisconnected();
  void AttemptReconnect();
  // Whether a connection attempt is under way (a ticket asked for, or the transport connecting).
  bool IsConnecting() const;

  // What the match's later parts (the controller, the zombie spawner, the flags) do when the
  // manager asks; each left empty is skipped.
  struct MatchHooks {
    std::function<void()> startNetworkGame;  // a new master finds the round not running
    std::function<void()> startMasterSpawn;
    std::function<void()> setReadyToSpawn;
    std::function<void()> spawnCTFFlags;
    std::function<void()> endNetworkGame;
    std::function<void()> refreshTeamScore;
    std::function<void(const std::string& nickName, bool joined)> addJoinedLeft;  // the feed line
  };
  static MatchHooks& Hooks();
  static bool IsCaptureGame(MultiplayerGameMode mode);

  // ---- Timers ----
  NetworkTimer* GetRoundTimer();
  NetworkTimer* GetRespawnTimer();
  NetworkTimer* GetReadyTimer();
  void StartTimer(TimerType type);
  int GetRemainingRoundTime();

  // ---- Match services ----
  int GetRoomPS() const;
  void SetRoomPS(int level);
  void IncrementRoomIntProperty(std::string_view key);
  void CloseRoom();
  void SendEndMatchRPC();
  void CalcScoresOnMaster();
  void CountScores();
  void EndMatch();
  engine::Routine UpdateScoresOnMaster();
  engine::Routine SendWeaponUpdate();
  engine::Routine SpawnEnemy();
  std::vector<engine::Ref<RemotePlayer>> GetTeamPlayersQueue();
  void SetPlayerIcons();
  void CleanUpOnLeave();
  void RequestCurrentSpawn() {}
  // Leaves the match scene for the menu, or the matchmaking scene for the next game, through
  // the mission controller's way out.
  void ExitMatchScene();
  // The match layer's part of that way out: the local player's objects go and the next scene
  // loads.
  void LeaveMatchScene();

  struct Placement {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{1, 0, 0, 0};
  };

  // The camera rig of the gameplay scene.
  engine::Ref<engine::GameObject> ParentMainFPSPlayer;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Camera> weaponCam;
  engine::Ref<ui::Crosshair> crosshair;
  engine::Ref<SmoothMouseLook> mouseLook;
  engine::Ref<CameraKick> camKick;
  engine::Ref<GunSway> gunSway;
  engine::Ref<WeaponEffects> weapEffects;
  engine::Ref<PlayerWeapons> playerWeapons;
  engine::Ref<WeaponBehavior> unarmedWeaponBeh;
  engine::Ref<engine::Collider> leanColDmg;

  // Taken from the created player object.
  engine::Ref<engine::GameObject> player;
  engine::Ref<RemotePlayer> remotePlayer;
  engine::Ref<PlayerManager> playerMan;
  engine::Ref<FPSPlayer> fpsPlayer;
  engine::Ref<Ironsights> ironSights;
  engine::Ref<HorizontalBob> hozBob;
  engine::Ref<VerticalBob> vertBob;
  engine::Ref<engine::Rigidbody> playerRigid;
  engine::Ref<engine::CapsuleCollider> playerCapsule;
  engine::Ref<FPSRigidBodyWalker> fpsWalker;
  engine::Ref<DragRigidbody> dragRigid;
  engine::Ref<Footsteps> footSteps;
  engine::Ref<engine::WorldRecenter> worldRecenter;
  engine::Ref<InputControl> inputCtrl;

  bool IsPausedFlag = false;
  bool IsNetworkInitializedFlag = false;
  static inline bool IsNextGame = false;
  std::vector<engine::Ref<RemotePlayer>> PlayersList;

  // The room service's side of a match, set by the room-service layer once it is connected:
  // network instantiation (template, position, rotation, group) and the view's calls.
  std::function<engine::GameObject*(const std::string&, const engine::Vector3&, const engine::Quaternion&, int)>
      networkInstantiate;
  std::function<void(const std::string& method)> sendToMaster;
  // The room-service client's name of the local player, shown on the local HUD entry; empty
  // outside a room.
  std::function<std::string()> localPlayerName;

  Placement GetPlayerSpawnPoint() const;
  engine::Routine InitializeComponents();
  void InitializeAndEnableComponents();
  engine::Routine SelectWeapon();
  engine::Routine AddAmmo();
  void RefreshPlayerList();
  void OnEvent(int code);

  // MatchSession
  bool IsPaused() const override { return IsPausedFlag; }
  bool IsNetworkInitialized() const override { return IsNetworkInitializedFlag; }
  void SpawnNetworkExplosive(const std::string& templateName, const engine::Vector3& position) override;
  void SendZombieHit(const ZombieHit& hit) override;
  void RefreshTeamScore() override;
  void BeginPlayerBootstrap() override { StartCoroutine(InitializeComponents()); }
  std::string LocalUserId() const override;
  void SendReload() override;
  std::string LocalName() const override;
  bool IsDeathmatch() const override;
  void RefreshPlayersIcons() override;
  // The local player's calls on the player views ("GotHitByPlayer" on the hit player's, the
  // others on its own).
  void SendPlayerHit(const PlayerHit& hit) override;
  void SendSwitchWeapon(const std::string& weaponId, float fireRate) override;
  void SendSpawnCustomization(const std::string& itemId) override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  const engine::MessageTable* Messages() const override;

 private:
  // Debug builds log each bootstrap step, in order.
  static void Step(std::string_view what);
  void InstallCallbacks();
  void InstallRoomHooks();
  void StartConnecting(std::function<bool(services::rooms::RoomClient&, const std::string&)> connect);
  NetworkTimer* TimerOf(TimerType type, engine::Ref<NetworkTimer>& slot);
  void OnConnectedToMaster();
  void OnMasterClientSwitched();
  void PushRoom(const services::rooms::PropertyTable& table);

  engine::Ref<NetworkTimer> roundTimer_, respawnTimer_, readyTimer_;
  bool ticketPending_ = false;
  bool leavingScene_ = false;
};
