#pragma once

#include "core/GameVersion.h"
#include "core/Singleton.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "player/manager/MatchSession.h"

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
class CameraKick;
class DragRigidbody;
class Footsteps;
class FPSPlayer;
class FPSRigidBodyWalker;
class GunSway;
class HorizontalBob;
class InputControl;
class Ironsights;
class PlayerManager;
class PlayerWeapons;
class RemotePlayer;
class SmoothMouseLook;
class VerticalBob;
class WeaponBehavior;
class WeaponEffects;

// The room-service connection and room manager, and the local player's bootstrap: it creates the
// player in the gameplay scene and brings its first-person components to life in one fixed
// order.
class NetworkManager : public Singleton<NetworkManager>, public MatchSession {
 public:
  static constexpr std::string_view NETWORK_VERSION = GameVersion::NETWORK;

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
  // Room events; the room-service layer subscribes it.
  void OnEvent(int code);

  // MatchSession
  bool IsPaused() const override { return IsPausedFlag; }
  bool IsNetworkInitialized() const override { return IsNetworkInitializedFlag; }
  void SpawnNetworkExplosive(const std::string& templateName, const engine::Vector3& position) override;
  void BeginPlayerBootstrap() override { StartCoroutine(InitializeComponents()); }

  void Awake() override;
  void OnDestroy() override;
  const engine::MessageTable* Messages() const override;

 private:
  // Debug builds log each bootstrap step, in order.
  static void Step(std::string_view what);
};
