/*
 * Brings up the local player for a scene and keeps the room client running. InitializeComponents
 * picks a spawn point, creates the character, collects its components and hands them to FPSPlayer.
 * A solo game then goes straight on to InitializeAndEnableComponents, while a network game asks
 * the master to refresh the player list and returns. InitializeAndEnableComponents initializes the
 * parts, enables them, and starts the weapon routines and the mode's own work. The component
 * references filled by the first method are the state the second depends on, so that order must
 * hold.
 */
#include "multiplayer/NetworkManager.h"

#include "core/Helpers.h"
#include "core/player/PlayerCharacter.h"
#include "core/settings/PlatformManager.h"
#include "core/settings/SettingsManager.h"
#include "core/text/LocMan.h"
#include "engine/Camera.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/WorldRecenter.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "frontend/UILoadingPanel.h"
#include "missions/GameManager.h"
#include "missions/LevelManager.h"
#include "missions/objects/ExplodingObject.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/lobby/MatchmakingManager.h"
#include "multiplayer/player/RemotePlayer.h"
#include "multiplayer/player/RemotePlayerViews.h"
#include "multiplayer/RoomConnection.h"
#include "player/manager/MissionSession.h"
#include "social/CountryManager.h"
#include "player/aim/CameraKick.h"
#include "player/hud/CharacterManager.h"
#include "player/body/DragRigidbody.h"
#include "player/body/FPSPlayer.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/body/Footsteps.h"
#include "player/aim/GunSway.h"
#include "player/hud/HUDButton.h"
#include "player/body/HorizontalBob.h"
#include "player/input/InputControl.h"
#include "player/aim/Ironsights.h"
#include "player/input/LevelCameraSettings.h"
#include "player/manager/PlayerManager.h"
#include "player/manager/PlayerSpawnPoint.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/input/SmoothMouseLook.h"
#include "player/body/VerticalBob.h"
#include "player/weapons/WeaponBehavior.h"
#include "player/weapons/WeaponEffects.h"

// Maps message texts to methods. The table is built once and shared by all instances; a text here
// must match what senders use, such as the "RefreshPlayerList" sent to the master below.
const engine::MessageTable* NetworkManager::Messages() const {
  static const auto table = engine::MessageTable::Of<NetworkManager>({
      {"InitializeComponents", &NetworkManager::InitializeComponents},
      {"SelectWeapon", &NetworkManager::SelectWeapon},
      {"AddAmmo", &NetworkManager::AddAmmo},
      {"RefreshPlayerList", &NetworkManager::RefreshPlayerList},
  });
  return &table;
}

void NetworkManager::Awake() {
  MatchSession::Register(*this);
  InstallCallbacks();
}

void NetworkManager::Start() {
  // The queue a scene load paused runs again: the match controller has read the room by now,
  // and a scene that is no match never inherits the pause.
  if (RoomConnection::HasClient()) Client().SetDispatchPaused(false);
}

void NetworkManager::Update() {
  // The client is serviced once per frame from here, after the check that one exists.
  if (RoomConnection::HasClient()) Client().Service();
}

void NetworkManager::OnDestroy() {
  // The quitting mark is the application's quit only: this manager goes with every scene change.
  MatchSession::Unregister(*this);
}

void NetworkManager::Step(std::string_view what) { Helpers::DebugLog("Bootstrap: " + std::string(what)); }

NetworkManager::Placement NetworkManager::GetPlayerSpawnPoint() const {
  const std::vector<PlayerSpawnPoint*> points = engine::FindObjectsOfType<PlayerSpawnPoint>();
  if (points.empty()) {
    engine::Log::Error("GetPlayerSpawnPoint: the scene has no player spawn point; the player starts at the origin");
    return {};
  }
  const PlayerSpawnPoint& point = *points[static_cast<std::size_t>(Helpers::RandomRange(0, static_cast<int>(points.size()) - 1))];
  const engine::Vector3 at = point.transform().position();
  Placement placement;
  // The offset is added along the world axes and ignores the point's rotation. The point is a
  // corner of the area, not its centre: at x = 10 with a range of 4 the player lands between 10
  // and 14.
  placement.position = engine::Vector3(at.x + engine::Random::Range(0.0f, point.SpawnRangeX), at.y,
                                       at.z + engine::Random::Range(0.0f, point.SpawnRangeZ));
  placement.rotation = point.transform().rotation();
  return placement;
}

engine::Routine NetworkManager::InitializeComponents() {
  // The manager outlives the scenes: a new match scene may be left again.
  leavingScene_ = false;
  co_await engine::WaitForSeconds(0.0f);
  GameManager* game = GameManager::Instance();
  // Without a GameManager the game counts as solo.
  const bool network = game && game->CurrentGameType() != GameType::LOCAL;
  if (network)
    if (UILoadingPanel* loading = UILoadingPanel::Instance()) loading->SetStatus(LocMan::Get("MSG_STATUS_INIT_COMPONENTS"));

  const Placement placement = GetPlayerSpawnPoint();
  if (engine::GameObject* audio = engine::GameObject::Find("AudioManager")) audio->transform().SetPosition(placement.position);

  const std::optional<PlayerCharacter> character = PlayerCharacter::GetActiveCharacterObject();
  if (!character) {
    engine::Log::Error("InitializeComponents: no active character");
    co_return;
  }
  // The player's height is fixed at 4, whatever the spawn point's own height; only x and z are
  // taken from the placement.
  const engine::Vector3 at(placement.position.x, 4.0f, placement.position.z);
  engine::GameObject* created = nullptr;
  if (network) {
    // When no instantiate callback is set, created stays null and the check below reports it
    // together with a failed creation.
    if (networkInstantiate) created = networkInstantiate(character->PrefabName, at, placement.rotation, 0);
  } else {
    created = engine::Instantiate(character->PrefabName, at, placement.rotation);
  }
  if (!created) {
    engine::Log::Error("InitializeComponents: the player template '" + character->PrefabName + "' could not be created");
    co_return;
  }
  player = created;
  if (ParentMainFPSPlayer) {
    // The parent moves before the player is attached; moved afterwards, it would carry the player
    // along with it.
    ParentMainFPSPlayer->transform().SetPosition(created->transform().position());
    created->transform().SetParent(&ParentMainFPSPlayer->transform());
  }
  remotePlayer = created->GetComponent<RemotePlayer>();
  // Stored now so that InitializeAndEnableComponents can read the kind, icon and name data without
  // looking the character up again.
  if (remotePlayer) remotePlayer->CharacterObj = character;
  playerMan = created->GetComponent<PlayerManager>();
  fpsPlayer = created->GetComponent<FPSPlayer>();
  ironSights = created->GetComponent<Ironsights>();
  hozBob = created->GetComponent<HorizontalBob>();
  vertBob = created->GetComponent<VerticalBob>();
  playerRigid = created->GetComponent<engine::Rigidbody>();
  playerCapsule = created->GetComponent<engine::CapsuleCollider>();
  fpsWalker = created->GetComponent<FPSRigidBodyWalker>();
  dragRigid = created->GetComponent<DragRigidbody>();
  footSteps = created->GetComponent<Footsteps>();
  worldRecenter = created->GetComponent<engine::WorldRecenter>();
  inputCtrl = created->GetComponent<InputControl>();

  // The wiring comes before InitializeAndEnableComponents, which calls Init on FPSPlayer and on
  // the parts handed over here. The camera, weapons and effects come from this manager's own
  // fields, the rest from the created player.
  if (FPSPlayer* body = fpsPlayer.Get()) {
    if (mainCamera) {
      body->MainCamTransform = &mainCamera->transform();
      body->MainCamera = mainCamera;
    }
    body->PlayerWeaponsComponent = playerWeapons;
    body->MouseLookComponent = mouseLook;
    body->FPSWalkerComponent = fpsWalker;
    body->IronsightsComponent = ironSights;
    body->HorizontalBobComponent = hozBob;
    body->VerticalBobComponent = vertBob;
    body->CameraKickComponent = camKick;
    body->WeaponEffectsComponent = weapEffects;
    body->WorldRecenterComponent = worldRecenter;
    body->FootStepsComponent = footSteps;
    body->InputComponent = inputCtrl;
    if (fpsWalker && leanColDmg) fpsWalker->leanObj = &leanColDmg->gameObject();
    body->CrosshairGuiObjInstance = crosshair;
    body->WeaponCamera = weaponCam ? &weaponCam->gameObject() : nullptr;
    body->CapsuleCollider = playerCapsule;
  }

  if (const LevelCameraSettings* level = engine::FindObjectOfType<LevelCameraSettings>(); level && mainCamera) {
    // A distance of 25 or less leaves the camera's far plane alone, while 300 replaces it. The
    // background colour is taken over in both cases.
    if (level->CameraCullDistance() > 25.0f) mainCamera->farClipPlane = level->CameraCullDistance();
    mainCamera->backgroundColor = level->CameraClearColor();
  }

  if (network) {
    // The room-service layer subscribes OnEvent once per view and sends "RefreshPlayerList" to
    // the master for the local player's own view; the avatar then finishes the bootstrap.
    if (remotePlayer && remotePlayer->IsMine && sendToMaster) sendToMaster("RefreshPlayerList");
    // Started whoever owns the player. This path ends without switching on gravity or the capsule;
    // InitializeAndEnableComponents does that later.
    StartCoroutine(SpawnEnemy());
    co_return;
  }
  if (playerRigid) playerRigid->SetUseGravity(true);
  if (playerCapsule) playerCapsule->SetEnabled(true);
  // The avatar is hidden on the solo path only, as the network path has returned by now.
  if (remotePlayer && remotePlayer->PlayerAvatar) remotePlayer->PlayerAvatar->SetActive(false);
  InitializeAndEnableComponents();
}

void NetworkManager::InitializeAndEnableComponents() {
  // Checked before anything is changed, so a call that comes too early leaves the player inactive
  // or active as it was and does not set IsNetworkInitializedFlag.
  if (!player || !playerMan || !fpsPlayer) {
    engine::Log::Error("InitializeAndEnableComponents: the player is not wired");
    return;
  }
  GameManager* game = GameManager::Instance();
  const bool network = game && game->CurrentGameType() != GameType::LOCAL;

  player->SetActive(true);
  if (mainCamera) mainCamera->SetEnabled(true);
  if (weaponCam) weaponCam->SetEnabled(true);
  playerMan->SetEnabled(true);
  // The player object and the unarmed weapon are set before Init, so that Init can already rely on
  // them.
  playerMan->SetFPSPlayerObj(fpsPlayer.Get());
  playerMan->Unarmed = unarmedWeaponBeh ? &unarmedWeaponBeh->gameObject() : nullptr;
  Step("Init PlayerManager");
  playerMan->Init();
  // The flag keeps scores from being replaced by the default table when this method runs again.
  if (!playerMan->HasPlayerScores) {
    // Without a GameManager the zombie table is used.
    const bool zombies = !game || game->IsZombieGame();
    playerMan->PlayerScores = zombies ? PlayerScoreItem::GetDefaultZombieGameTable()
                                      : PlayerScoreItem::GetDefaultNonZombieGameTable();
    playerMan->HasPlayerScores = true;
  }

  // A generic lambda, since each reference has a different type. A part that is not there is
  // skipped without a log line, and the step is logged before the call, so the last line in the
  // log names the part that was being initialized.
  const auto init = [](auto& ref, std::string_view name) {
    if (!ref) return;
    Step("Init " + std::string(name));
    ref->Init();
  };
  init(mouseLook, "SmoothMouseLook");
  init(fpsPlayer, "FPSPlayer");
  init(gunSway, "GunSway");
  init(weapEffects, "WeaponEffects");
  init(ironSights, "Ironsights");
  init(hozBob, "HorizontalBob");
  init(vertBob, "VerticalBob");
  init(fpsWalker, "FPSRigidBodyWalker");
  init(dragRigid, "DragRigidbody");
  init(footSteps, "Footsteps");
  if (inputCtrl) {
    // The button must be assigned before InputControl's Init below.
    if (SettingsManager* settings = SettingsManager::Instance(); settings && settings->ShootButton())
      inputCtrl->BtnShoot = settings->ShootButton()->GetComponent<HUDButton>();
  }
  init(inputCtrl, "InputControl");
  init(camKick, "CameraKick");

  // Physics starts only after the parts above have had their Init, so the walker is set up before
  // the body begins to fall.
  if (playerRigid) playerRigid->SetUseGravity(true);
  if (playerCapsule) playerCapsule->SetEnabled(true);

  // A second pass, so that each part in this list is enabled after all the Init calls above are
  // done. Enabling inside the first pass would let an early part run while a later one is still
  // not set up.
  const auto enable = [](auto& ref, std::string_view name) {
    if (!ref) return;
    Step("Enable " + std::string(name));
    ref->SetEnabled(true);
  };
  enable(fpsPlayer, "FPSPlayer");
  enable(mouseLook, "SmoothMouseLook");
  enable(camKick, "CameraKick");
  enable(gunSway, "GunSway");
  enable(weapEffects, "WeaponEffects");
  enable(vertBob, "VerticalBob");
  enable(hozBob, "HorizontalBob");
  enable(ironSights, "Ironsights");
  enable(fpsWalker, "FPSRigidBodyWalker");
  enable(dragRigid, "DragRigidbody");
  enable(footSteps, "Footsteps");
  // WorldRecenter takes part in this pass only; it has no step in the Init pass.
  enable(worldRecenter, "WorldRecenter");
  enable(inputCtrl, "InputControl");

  // Set once the parts are initialized and enabled, and before the routines below start.
  IsNetworkInitializedFlag = true;
  if (PlatformManager* platform = PlatformManager::Instance()) platform->FPSPlayerObj = &fpsPlayer->gameObject();
  StartCoroutine(SelectWeapon());

  if (remotePlayer) {
    // InitializeComponents normally stored the character already; this covers a RemotePlayer that
    // has none yet.
    if (!remotePlayer->CharacterObj) remotePlayer->CharacterObj = PlayerCharacter::GetActiveCharacterObject();
    if (remotePlayer->CharacterObj) remotePlayer->Character = remotePlayer->CharacterObj->Type;
  }
  CharacterManager* hud = CharacterManager::Instance();
  if (hud && remotePlayer && remotePlayer->CharacterObj) {
    const PlayerCharacter& character = *remotePlayer->CharacterObj;
    hud->SetIconLocal(character.IconName, character.IconSizeX, character.IconSizeY);
    // The name comes from a callback that may be unset; the icon is set either way.
    if (localPlayerName) hud->SetNameLocal(localPlayerName());
  }
  if (hud) hud->DeactivateAll();
  if (network) {
    // The networked player has published its first table; the level follows as text.
    if (remotePlayer && remotePlayer->IsMine) {
      // Text is readable by MatchOptions::AsInt too, so a level of 12 stored as "12" still reads
      // as 12. This and the two routines run for the owned player only, since each player writes
      // only its own table.
      remotePlayer->SetPlayerProperty(std::string(CustomProperties::PLAYER_LVL),
                                      std::to_string(MatchmakingManager::CurrentLevel()));
      StartCoroutine(UpdateScoresOnMaster());
      StartCoroutine(SendWeaponUpdate());
    }
    return;
  }
  // Solo only, as the network path has returned above. GameManager is initialized before it places
  // the player and sets up spawn points, and the start date is taken last, so this setup does not
  // count as playing time.
  if (game) {
    Step("Init GameManager");
    game->Init();
    game->SetPlayerPosition();
    game->InitSpawnPoints();
    game->StartDate = engine::DateTime::Now();
  }
}

// The weapon is selected about one second after the start and ammunition follows about a second
// after that, because AddAmmo starts here and waits again. The manager is looked up after each
// wait, as it may have gone in the meantime.
engine::Routine NetworkManager::SelectWeapon() {
  co_await engine::WaitForSeconds(1.0f);
  if (PlayerManager* manager = PlayerManager::Instance()) manager->SelectLastWeapon();
  StartCoroutine(AddAmmo());
}

engine::Routine NetworkManager::AddAmmo() {
  co_await engine::WaitForSeconds(1.0f);
  if (PlayerManager* manager = PlayerManager::Instance()) manager->AddAmmoToAllWeapons();
}


void NetworkManager::SpawnNetworkExplosive(const std::string& templateName, const engine::Vector3& position) {
  // The callback stands for the room connection: without it nothing is created and the call ends
  // with a warning.
  if (!networkInstantiate) {
    engine::Log::Warning("SpawnNetworkExplosive: no room connection for '" + templateName + "'");
    return;
  }
  engine::GameObject* created = networkInstantiate(templateName, position, engine::Identity(), 0);
  // A failed creation and an object without an ExplodingObject both give null, so one check covers
  // them. The view name is needed as well, because the call below is addressed by it.
  const ExplodingObject* explosive = created ? created->GetComponent<ExplodingObject>() : nullptr;
  if (!explosive || explosive->viewName.empty()) {
    engine::Log::Warning("SpawnNetworkExplosive: '" + templateName + "' made no explosive of the room");
    return;
  }
  // Every peer throws it when the call comes back through the server, the thrower's own included.
  RemotePlayerViews::SendExplosiveCall(explosive->viewName, "Init", {engine::Vector3(0.0f)}, false);
}
