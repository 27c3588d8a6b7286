#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/physics/PhysicsTypes.h"
#include "player/weapons/WeaponRules.h"
#include "player/weapons/WeaponShot.h"

#include <string>

namespace engine {
class Animation;
class Light;
class ParticleSystem;
class Transform;
}
class FPSPlayer;
class WeaponInfo;

// One weapon of the local player (a gun, a melee weapon or the empty hand): its combat values,
// set from the inventory record when the loadout is loaded, and its ammunition. It decides each
// frame whether it may fire, fires shots as rays (or a short sphere sweep for melee), turns hits
// into damage by layer, reloads by clip or bullet by bullet, throws spent shells and drives the
// crosshair and the optional auto-fire.
class WeaponBehavior : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> muzzleSmokeParticles;
  engine::Ref<engine::ParticleSystem> barrelSmokeParticles;
  engine::Ref<engine::GameObject> playerObj;
  engine::Ref<engine::GameObject> weaponObj;
  engine::Ref<engine::GameObject> muzzleFlash;
  engine::Ref<engine::Transform> shellEjectPosition;
  // The object whose clips ("Fire", "Reload", "Ready", "Neutral", the melee swings) play.
  engine::Ref<engine::GameObject> weaponMesh;
  // The light a shot flashes; taken from the main camera when content leaves it unset.
  engine::Ref<engine::Light> muzzleLightObj;
  float muzzleLightDelay = 0.1f;
  float muzzleLightReduction = 100.0f;
  engine::Ref<engine::Transform> barrelSmokePos;
  engine::Ref<FPSPlayer> FPSPlayerComponent;
  std::string weaponDropObj;  // template of the dropped pickup; empty for none
  float force = 200.0f;

  // Identity and kind.
  bool IsShotgun = false;
  bool IsPistol = false;
  bool IsOneHandedSMG = false;
  bool Is2HandedMelee = false;
  bool unarmed = false;
  bool swingSide = false;
  int weaponNumber = 0;
  bool haveWeapon = true;
  bool droppable = true;
  bool addsToTotalWeaps = true;
  bool dropWillDupe = false;
  bool showAimingCrosshair = true;

  // Damage and reach.
  int Damage = 10;
  float range = 100.0f;
  float pickupRange = 500.0f;
  int projectileCount = 1;
  int hitCount = 0;
  int bulletMask = ~0;
  int liquidMask = ~0;
  float meleeSwingDelay = 0.0f;  // above 0 for melee weapons

  // Ammunition.
  int maxAmmo = 999;
  int ammo = 150;            // spare rounds
  int bulletsPerClip = 30;
  int bulletsLeft = 0;       // rounds in the clip
  int bulletsToReload = 50;  // different from bulletsPerClip: bullet-by-bullet reloading
  int bulletsNeeded = 0;
  int bulletsReloaded = 0;
  int AmmoBuyAmount = 0;
  int AmmoBuyPrice = 0;

  // Timing and fire modes.
  float fireRate = 0.097f;  // seconds between shots
  bool fireModeSelectable = false;
  bool fireModeState = false;
  bool semiAuto = false;
  bool semiState = false;
  bool burstFire = false;
  bool burstAndAuto = false;
  int burstShots = 3;
  bool burstState = false;
  int burstShotsFired = 0;
  bool burstHold = false;
  bool fireableUnderwater = true;
  bool waterFireState = false;
  bool cantFireState = false;
  float shootStartTime = -1.0f;
  float startTime = 0.0f;
  float readyTime = 0.6f;
  float recoveryTime = 0.0f;
  float recoveryTimeAmt = 0.4f;
  bool canShoot = true;
  bool shooting = false;
  bool sprintState = false;
  bool sprintReloadState = false;
  bool reloadState = false;
  bool lastReload = false;
  float reloadTime = 1.75f;
  float reloadLastTime = 1.2f;
  float reloadStartTime = 0.0f;
  float reloadEndTime = 0.0f;
  float reloadLastStartTime = -10.0f;
  float reloadAnimSpeed = 1.15f;
  float shellRldAnimSpeed = 0.7f;
  float readyAnimSpeed = 1.0f;
  float fireAnimSpeed = 1.0f;
  float horizontal = 0.0f;
  float vertical = 0.0f;

  // Spread and recoil.
  float shotSpread = 0.0f;
  float shotSpreadAmt = 0.0f;
  float kickUp = 7.0f;
  float kickSide = 2.0f;
  float kickUpAmt = 0.0f;
  float kickSideAmt = 0.0f;
  float kickBackAmtUnzoom = -0.025f;
  float kickBackAmtZoom = -0.0175f;
  bool useViewClimb = false;
  float viewClimbUp = 1.0f;
  float viewClimbSide = 1.0f;
  float viewClimbRight = 0.75f;
  bool useRecoilIncrease = false;
  int shotsBeforeRecoil = 4;
  float viewKickIncrease = 1.75f;
  float aimDirRecoilIncrease = 2.0f;
  int bulletsJustFired = 0;
  float shotRecoilFactor = 1.0f;  // the spread's recoil factor of the last shot

  // View-model numbers read by the aim and sway.
  float weaponUnzoomXPosition = -0.02f, weaponUnzoomYPosition = 0.0127f, weaponUnzoomZPosition = 0.0f;
  float weaponZoomXPosition = -0.07f, weaponZoomYPosition = 0.032f, weaponZoomZPosition = 0.0f;
  float weaponSprintXPosition = 0.075f, weaponSprintYPosition = 0.0075f, weaponSprintZPosition = 0.0f;
  bool canZoom = true;
  float zoomFOV = 55.0f;
  float swayAmountUnzoomed = 1.0f;
  float swayAmountZoomed = 1.0f;
  bool PistolSprintAnim = false;
  float sprintBobAmountX = 1.0f, sprintBobAmountY = 1.0f, walkBobAmountX = 1.0f, walkBobAmountY = 1.0f;
  engine::Vector3 gunAnglesTarget{0.0f}, gunAngles{0.0f}, gunAngleVel{0.0f};

  // Effects.
  float muzzleFlashReduction = 6.5f;
  engine::Color muzzleFlashColor{1, 1, 1, 0};
  bool useBarrelSmoke = true;
  int barrelSmokeShots = 0;
  bool emitBarrelSmoke = false;
  float barrelSmokeTime = 0.0f;

  // Shells.
  std::string shellPrefabRB;
  std::string shellPrefabMesh;
  engine::Vector3 shellEjectDirection{0.0f};
  engine::Vector3 shellScale{1.0f};
  float shellEjectDelay = 0.0f;
  float shellForce = 0.2f;
  float shellUp = 0.75f;
  float shellSide = 1.0f;
  float shellForward = 0.1f;
  float shellRotateUp = 0.25f;
  float shellRotateSide = 0.25f;
  int shellDuration = 5;

  // Sounds (named groups).
  std::string fireSnd, reloadSnd, reloadLastSnd, noammoSnd, readySnd;

  // The catalogue record of this weapon: bounds what a hit on another player may carry.
  std::shared_ptr<const WeaponInfo> record;
  engine::Vector3 ThrowDirection{0.0f, 0.0f, 1.0f};

  bool wasInit = false;

  void Init();
  // Spare ammunition += amount, with no ceiling.
  void AddAmmo(int amount);
  // The aim direction with this weapon's spread.
  engine::Vector3 SprayDirection();
  void Fire();
  engine::Routine FireOneShot();
  engine::Routine Reload();
  engine::Routine SpawnShell();
  void HitObject(const engine::RaycastHit& hit, const engine::Vector3& direction);
  void WeaponKick();
  void MuzzFlash();
  void Autofire();
  void UpdateReticle();
  bool IsMelee() const { return meleeSwingDelay > 0.0f; }
  bool Unlimited() const;
  bool Reloading() const;

  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
  const engine::MessageTable* Messages() const override;

  // What a shot knows of the player and the match; also used by the tests.
  WeaponShot::Context ShotContext();

 private:
  engine::Animation* MeshClips() const;
  engine::Animation* CameraClips() const;
  // Rewinds the clip, gives it the speed and fades it in; nothing when the clip is missing.
  static void FadeIn(engine::Animation* clips, const char* name, float speed, float fade);
  void MuzzleLight();
  void BarrelSmoke();
  void Recover();
  bool Aiming() const;
  bool FireHeld() const;
  void ReloadInterruption();
  float now() const;
  engine::RoutineHandle reload_;
};
