/*
 * Runs a single weapon from key press to hit. Update reads the keys every frame and calls Fire,
 * which checks the gates and starts FireOneShot; that routine spends the round, kicks the view and
 * passes a fresh ShotContext to WeaponShot. FixedUpdate decides whether the weapon may shoot at
 * all, through canShoot, and also starts, breaks off and reports reloads. The ammunition
 * arithmetic is done by WeaponRules on a copy of the counters, which the caller writes back. Init
 * must finish before either update does anything, and the shared time stamps (startTime,
 * recoveryTime, shootStartTime, reloadStartTime) are what keep these parts in step.
 */
#include "player/weapons/WeaponBehavior.h"

#include "core/Helpers.h"
#include "core/items/PickupType.h"
#include "core/settings/SettingsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioManager.h"
#include "engine/Light.h"
#include "engine/anim/Animation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "player/body/FPSPlayer.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/input/InputControl.h"
#include "player/aim/Ironsights.h"
#include "player/manager/MatchSession.h"
#include "player/manager/NetworkedAvatar.h"
#include "player/weapons/WeaponHitReceiver.h"
#include "player/manager/MissionSession.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/ShellEjection.h"
#include "player/input/SmoothMouseLook.h"
#include "player/weapons/WeaponEffects.h"

#include <algorithm>

namespace {

// Depth-first search below root, not counting root itself. With duplicate names the first one met
// wins, and a child's whole subtree is searched before its next sibling.
engine::Transform* FindDeep(engine::Transform& root, std::string_view name) {
  for (engine::Transform* child : root.children()) {
    if (child->gameObject().name() == name) return child;
    if (engine::Transform* found = FindDeep(*child, name)) return found;
  }
  return nullptr;
}

// An empty group means the weapon has no such sound. The pitch follows the time scale, so slow
// motion also lowers the sound.
void PlayOnce(std::string_view group, float volume = 1.0f) {
  if (!group.empty()) engine::AudioManager::PlaySound(group, volume, engine::Time::timeScale());
}

}  // namespace

const engine::MessageTable* WeaponBehavior::Messages() const {
  static const auto table = engine::MessageTable::Of<WeaponBehavior>({
      {"Reload", &WeaponBehavior::Reload},
      {"FireOneShot", &WeaponBehavior::FireOneShot},
      {"SpawnShell", &WeaponBehavior::SpawnShell},
  });
  return &table;
}

float WeaponBehavior::now() const { return engine::Time::time(); }

engine::Animation* WeaponBehavior::MeshClips() const {
  return weaponMesh ? weaponMesh->GetComponent<engine::Animation>() : nullptr;
}

engine::Animation* WeaponBehavior::CameraClips() const {
  const FPSPlayer* body = FPSPlayerComponent.Get();
  return body && body->MainCamTransform ? body->MainCamTransform->gameObject().GetComponent<engine::Animation>()
                                        : nullptr;
}

void WeaponBehavior::FadeIn(engine::Animation* clips, const char* name, float speed, float fade) {
  if (!clips) return;
  engine::AnimationState* state = clips->State(name);
  if (!state) return;
  // The clip may still be running from the last shot, so it is rewound to make quick repeats start
  // from the beginning.
  clips->Rewind(name);
  state->SetSpeed(speed);
  clips->CrossFade(name, fade);
}

// Finds the weapon's parts by child name, fills the clip and derives the working values from the
// settings. Every part is optional: a missing child leaves its reference empty and the code that
// uses it tests for that. wasInit is set last, since it opens Update and FixedUpdate.
void WeaponBehavior::Init() {
  if (engine::Transform* parent = transform().parent()) weaponObj = &parent->gameObject();
  bulletsLeft = bulletsPerClip;
  if (!FPSPlayerComponent)
    // Weapons are enabled while the gameplay scene builds, before its player manager exists.
    if (PlayerManager* manager = engine::FindObjectOfType<PlayerManager>()) FPSPlayerComponent = manager->fpsPlayer;
  if (!unarmed) {
    if (engine::Transform* flash = FindDeep(transform(), "muzzle_flash")) muzzleFlash = &flash->gameObject();
    if (engine::Transform* eject = FindDeep(transform(), "ShellEjectPos")) shellEjectPosition = eject;
    if (!IsMelee()) {
      if (muzzleFlash) muzzleFlash->SetActive(false);
      muzzleFlashColor = engine::Color::White();
      bulletsLeft = std::clamp(bulletsLeft, 0, bulletsPerClip);
    }
  }
  if (!unarmed && !weaponMesh)
    if (engine::Transform* mesh = FindDeep(transform(), "weaponMesh")) weaponMesh = &mesh->gameObject();
  if (!barrelSmokePos)
    if (engine::Transform* smoke = FindDeep(transform(), "barrelSmokePos")) barrelSmokePos = smoke;
  if (!muzzleLightObj && !unarmed && !IsMelee() && FPSPlayerComponent && FPSPlayerComponent->MainCamTransform)
    muzzleLightObj = FPSPlayerComponent->MainCamTransform->gameObject().GetComponent<engine::Light>();
  if (engine::Animation* own = GetComponent<engine::Animation>()) {
    // A negative speed plays these clips backwards.
    for (const char* sprint : {"RifleSprinting", "PistolSprinting"})
      if (engine::AnimationState* state = own->State(sprint)) state->SetSpeed(-1.5f);
  }
  if (engine::Animation* clips = MeshClips()) {
    if (engine::AnimationState* fire = clips->State("Fire")) fire->SetSpeed(fireAnimSpeed);
    if (engine::AnimationState* reload = clips->State("Reload")) reload->SetSpeed(reloadAnimSpeed);
    if (engine::AnimationState* ready = clips->State("Ready")) ready->SetSpeed(readyAnimSpeed);
    // Unequal numbers mark a weapon loaded in steps rather than by whole clip; the same comparison
    // chooses the path in Reload and ReloadInterruption.
    if (bulletsToReload != bulletsPerClip)
      if (engine::AnimationState* neutral = clips->State("Neutral")) neutral->SetSpeed(1.5f);
  }
  muzzleFlashReduction = WeaponRules::MuzzleFlashReduction(projectileCount, semiAuto);
  if (FPSPlayerComponent)
    if (PlayerWeapons* list = FPSPlayerComponent->PlayerWeaponsComponent.Get(); list && list->OverrideLayerMask)
      bulletMask = list->BulletLayerMask;
  // Has to follow the override above, so that the mask without the water layer comes from the mask
  // really in use.
  liquidMask = bulletMask & ~(1 << WeaponRules::WaterLayer);
  // A negative time means no shot yet; BarrelSmoke tests for it.
  shootStartTime = -1.0f;
  shotSpreadAmt = shotSpread;
  gunAngles = gunAnglesTarget;
  transform().SetLocalEulerAngles(gunAngles);
  ammo = std::clamp(ammo, 0, maxAmmo);
  bulletsToReload = std::clamp(bulletsToReload, 0, bulletsPerClip);
  if (unarmed || IsMelee()) canZoom = false;
  wasInit = true;
}

void WeaponBehavior::AddAmmo(int amount) { ammo += amount; }

// A pistol never runs out of reserve; other weapons do not while the boost is active. Without a
// player manager only the pistol rule is left.
bool WeaponBehavior::Unlimited() const {
  if (IsPistol) return true;
  PlayerManager* manager = PlayerManager::Instance();
  return manager && manager->BoostActive(static_cast<int>(PickupType::INFINITE_AMMO));
}

// True only for a routine whose handle was kept in reload_, so each start of Reload must assign
// it.
bool WeaponBehavior::Reloading() const { return reload_.IsRunning(); }

bool WeaponBehavior::Aiming() const { return FPSPlayerComponent && FPSPlayerComponent->zoomed; }

bool WeaponBehavior::FireHeld() const {
  return FPSPlayerComponent && FPSPlayerComponent->InputComponent && FPSPlayerComponent->InputComponent->fireHold;
}

void WeaponBehavior::OnEnable() {
  if (!FPSPlayerComponent)
    // Weapons are enabled while the gameplay scene builds, before its player manager exists.
    if (PlayerManager* manager = engine::FindObjectOfType<PlayerManager>()) FPSPlayerComponent = manager->fpsPlayer;
  PlayerWeapons* list = FPSPlayerComponent ? FPSPlayerComponent->PlayerWeaponsComponent.Get() : nullptr;
  // The draw is played only during a real switch, and not in the first two seconds of a level,
  // when weapons are enabled as part of the scene being built.
  if (!unarmed && engine::Time::timeSinceLevelLoad() > 2.0f && list && list->switching) {
    StopCoroutine("Reload");
    if (Ironsights* sights = FPSPlayerComponent->IronsightsComponent.Get()) sights->reloading = false;
    PlayOnce(readySnd);
    // Starts the draw period: Fire refuses until readyTime has passed from here.
    startTime = now() - engine::Time::deltaTime();
    // Snaps to the target angles, so the smoothing in Update does not swing the weapon in from its
    // old pose.
    gunAngles = gunAnglesTarget;
    if (engine::Animation* clips = MeshClips())
      if (engine::AnimationState* ready = clips->State("Ready")) {
        ready->SetSpeed(readyAnimSpeed);
        clips->CrossFade("Ready", 0.35f);
      }
  }
}

// Gathers everything a shot or a target test needs into one value, read at the moment of the call.
// The callbacks hold plain pointers to the match and the effects object, so use the context at
// once and build a new one after any wait. Outside a network game the match fields and senders
// keep their defaults, and without a camera the weapon's own position and rotation are used.
WeaponShot::Context WeaponBehavior::ShotContext() {
  WeaponShot::Context ctx;
  FPSPlayer* body = FPSPlayerComponent.Get();
  engine::Transform* camera = body ? body->MainCamTransform.Get() : nullptr;
  ctx.origin = camera ? camera->position() : transform().position();
  ctx.frame = camera ? camera->rotation() : transform().rotation();
  ctx.aim.shotSpread = shotSpread;
  ctx.aim.aiming = Aiming();
  ctx.aim.gun = !IsMelee();
  ctx.aim.fireModeSelectable = fireModeSelectable;
  ctx.aim.semiAuto = semiAuto;
  ctx.aim.useRecoilIncrease = useRecoilIncrease;
  ctx.aim.bulletsJustFired = bulletsJustFired;
  ctx.aim.shotsBeforeRecoil = shotsBeforeRecoil;
  ctx.aim.aimDirRecoilIncrease = aimDirRecoilIncrease;
  ctx.range = range;
  ctx.bulletMask = bulletMask;
  ctx.liquidMask = liquidMask;
  ctx.projectileCount = projectileCount;
  ctx.damage = Damage;
  ctx.melee = IsMelee();
  // A melee hit is tested with a third of the body's width: a capsule radius of 0.45 gives 0.15.
  if (body && body->CapsuleCollider) ctx.meleeRadius = body->CapsuleCollider->radius() / 3.0f;
  if (body && body->FPSWalkerComponent) ctx.playerHeightMod = body->FPSWalkerComponent->playerHeightMod;
  ctx.weaponRecord = record.get();
  ctx.networkGame = MissionSession::IsNetworkGame();
  if (MissionSession* mission = MissionSession::Current()) ctx.teamGame = ctx.networkGame && mission->IsTeamGame();
  MatchSession* match = ctx.networkGame ? MatchSession::Current() : nullptr;
  if (match) {
    ctx.deathmatch = match->IsDeathmatch();
    ctx.localUserId = match->LocalUserId();
    ctx.localName = match->LocalName();
    ctx.sendPlayerHit = [match](const WeaponShot::PlayerHitMessage& m) {
      match->SendPlayerHit({dynamic_cast<const engine::Component*>(m.target), m.colliderName, m.damage, m.attackerId});
    };
    ctx.sendZombieHit = [match](const WeaponShot::ZombieHitMessage& m) { match->SendZombieHit(m); };
  }
  if (PlayerManager* manager = PlayerManager::Instance())
    if (NetworkedAvatar* avatar = manager->LocalAvatar()) ctx.localTeam = avatar->curTeam;
  if (body)
    if (WeaponEffects* effects = body->WeaponEffectsComponent.Get()) {
      ctx.impactEffects = [effects](const engine::RaycastHit& hit) { effects->ImpactEffects(hit); };
      ctx.bulletMarks = [effects](const engine::RaycastHit& hit) { effects->BulletMarks(hit); };
    }
  return ctx;
}

engine::Vector3 WeaponBehavior::SprayDirection() {
  WeaponShot::Context ctx = ShotContext();
  shotSpreadAmt = WeaponRules::SpreadAmount(ctx.aim);
  return WeaponShot::SprayDirection(ctx);
}

void WeaponBehavior::Update() {
  if (!wasInit || engine::Time::timeScale() == 0.0f) return;
  FPSPlayer* body = FPSPlayerComponent.Get();
  if (!body) return;
  if (!unarmed && body->hitPoints > 0.0f) {
    // Must come before the fire key is read below, because with the autofire setting on it
    // overwrites fireHold for this frame.
    Autofire();
    // Hides the flash of the previous frame. A shot fired further down turns it on again, so each
    // flash lasts about one frame.
    if (muzzleFlash) muzzleFlash->SetActive(false);
    MuzzleLight();
    InputControl* input = body->InputComponent.Get();
    PlayerWeapons* list = body->PlayerWeaponsComponent.Get();
    const bool switching = list && list->switching;
    // Reload key.
    if (input && input->reloadPress && !Reloading() && ammo > 0 && bulletsLeft < bulletsPerClip &&
        now() - shootStartTime > fireRate && !input->fireHold) {
      sprintReloadState = true;
      reload_ = StartCoroutine("Reload");
    }
    // Fire key.
    if (!input || !input->fireHold || waterFireState) {
      // Letting go of the key re-arms the single shot and the burst. A refused shot under water
      // counts as letting go until FixedUpdate sees the real release.
      semiState = false;
      burstHold = false;
    } else if (!semiAuto && !burstFire) {
      Fire();
    } else if (burstFire && !burstState && !burstHold) {
      burstState = true;
      // Keeps a held key from starting a second burst.
      burstHold = burstShotsFired < burstShots;
    } else if (semiAuto && !burstFire && !semiState) {
      Fire();
      // Set after the call, since Fire refuses a semi-automatic shot while semiState is true. The
      // press is spent even if another gate turned the shot down.
      semiState = true;
    }
    if (PlayerManager* manager = PlayerManager::Instance()) manager->AutoSelectNoAmmo();
    // Burst.
    if (burstState) {
      // A burst goes on after the key is released, so it needs its own reasons to stop. Fire is
      // called every frame and its fireRate gate spaces the shots; burstShotsFired grows only when
      // a round really leaves. With burstShots at 3, the fourth pass and later ones do nothing
      // until the key is up, and then the counter is cleared.
      if (!canShoot || Reloading() || switching || now() - startTime < readyTime) {
        burstState = false;
        burstShotsFired = 0;
      } else if (burstShotsFired < burstShots) {
        Fire();
      } else if (!FireHeld()) {
        burstState = false;
        burstShotsFired = 0;
      }
    }
    if (shooting && now() - shootStartTime > 0.4f) shooting = false;
  }
  // Lies outside the health check, so the weapon keeps settling to its target angles after the
  // player dies.
  const float dt = engine::Time::smoothDeltaTime();
  if (dt > 0.0f && !unarmed) {
    for (int i = 0; i < 3; ++i)
      gunAngles[i] = engine::Mathf::SmoothDampAngle(gunAngles[i], gunAnglesTarget[i], gunAngleVel[i], 0.14f, dt);
    transform().SetLocalEulerAngles(gunAngles);
  }
}

void WeaponBehavior::Recover() {
  // FixedUpdate calls this every step, so the time is stamped only on the change from lowered to
  // raised. Stamping it each step would keep restarting the delay Fire waits for, and the weapon
  // would never shoot.
  if (!sprintState) {
    recoveryTime = now();
    sprintState = true;
  }
  canShoot = true;
}

// Either breaks off a running reload or, when nothing interrupts, starts the automatic one.
// Sprinting on the move, a hidden weapon, and holding fire in a step-by-step reload all interrupt.
// A late enough clip reload is still credited; an earlier one is played backwards and gives
// nothing.
void WeaponBehavior::ReloadInterruption() {
  FPSPlayer* body = FPSPlayerComponent.Get();
  FPSRigidBodyWalker* walker = body ? body->FPSWalkerComponent.Get() : nullptr;
  if (!walker) return;
  const bool sprinting = walker->sprintActive && !FireHeld() && !lastReload && !walker->cancelSprint && walker->moving;
  // Fire can cut a step-by-step reload short only after two steps' worth is in: with
  // bulletsToReload at 1, from the second round on.
  const bool firingThroughShells = FireHeld() && !WeaponRules::ReloadsByClip({ammo, bulletsLeft, bulletsPerClip,
                                                                               bulletsToReload, bulletsReloaded}) &&
                                   bulletsReloaded >= 2 * bulletsToReload;
  const bool interrupt = sprinting || firingThroughShells || walker->hideWeapon;
  if (!interrupt) {
    // Automatic reload of an empty clip.
    PlayerWeapons* list = body->PlayerWeaponsComponent.Get();
    if (bulletsLeft < 1 && now() - shootStartTime > fireRate && canShoot && ammo > 0 && !Reloading() &&
        !(list && list->switching) && now() - startTime > readyTime)
      reload_ = StartCoroutine("Reload");
    return;
  }
  if (!Reloading()) return;
  if (Ironsights* sights = body->IronsightsComponent.Get()) sights->reloading = false;
  StopCoroutine("Reload");
  const bool byClip = bulletsToReload == bulletsPerClip;
  // Ends the series, so the next reload begins with a first step that does not wait.
  if (!byClip) bulletsReloaded = 0;
  if (!byClip)
    if (engine::Animation* clips = MeshClips(); clips && clips->State("Neutral")) clips->CrossFade("Neutral", 0.35f);
  if (engine::Animation* camera = CameraClips())
    for (const char* clip :
         {"CameraReloadMP5", "CameraReloadAK47", "CameraReloadPistol", "CameraReloadSingle", "CameraSwitch"})
      if (engine::AnimationState* state = camera->State(clip)) state->SetNormalizedTime(1.0f);
  if (byClip && WeaponRules::InterruptedReloadCompletes(now(), reloadStartTime, reloadTime, sprintReloadState)) {
    WeaponRules::Ammo a{ammo, bulletsLeft, bulletsPerClip, bulletsToReload, bulletsReloaded};
    // Works on the copy; ammo and bulletsLeft change only through the two assignments that follow.
    WeaponRules::ClipReload(a, false);
    ammo = a.ammo;
    bulletsLeft = a.bulletsLeft;
    sprintReloadState = true;
  } else {
    if (!reloadSnd.empty()) engine::AudioManager::StopSound(reloadSnd);
    if (engine::Animation* clips = MeshClips(); byClip && clips)
      if (engine::AnimationState* reload = clips->State("Reload")) {
        // The negative speed runs the reload motion back to its start. The next Reload sets the
        // normal speed again through FadeIn.
        reload->SetSpeed(-1.5f * reloadAnimSpeed);
        clips->CrossFade("Reload", 0.35f);
      }
  }
}

// Holds the light at full strength for muzzleLightDelay, then dims it by muzzleLightReduction per
// second: from 8, a reduction of 40 takes 0.2 s. At zero the light is switched off, and later
// calls return early.
void WeaponBehavior::MuzzleLight() {
  engine::Light* light = muzzleLightObj.Get();
  if (!light || !light->enabled()) return;
  if (light->intensity > 0.0f && now() - shootStartTime > muzzleLightDelay)
    light->intensity = std::max(0.0f, light->intensity - muzzleLightReduction * engine::Time::deltaTime());
  if (light->intensity <= 0.0f) light->SetEnabled(false);
}

// Smoke follows a string of at least barrelSmokeShots rounds, after a pause of 0.25 s, and lasts
// 0.5 s. That window closes just as the pause passes 0.75 s, when FixedUpdate clears the string's
// count, so the same string does not start it again.
void WeaponBehavior::BarrelSmoke() {
  engine::ParticleSystem* smoke = barrelSmokeParticles.Get();
  if (!useBarrelSmoke || !barrelSmokePos || !smoke) return;
  const FPSPlayer* body = FPSPlayerComponent.Get();
  const FPSRigidBodyWalker* walker = body ? body->FPSWalkerComponent.Get() : nullptr;
  if (walker && walker->holdingBreath) return;
  if (emitBarrelSmoke) {
    if (now() - barrelSmokeTime > 0.5f) {
      emitBarrelSmoke = false;
      return;
    }
    if (!FireHeld() || Reloading() || now() - shootStartTime > fireRate) {
      smoke->transform().SetPosition(barrelSmokePos->position());
      smoke->Play();
    }
  } else if (shootStartTime >= 0.0f && now() - shootStartTime > 0.25f && bulletsJustFired >= barrelSmokeShots &&
             bulletsJustFired > 0) {
    emitBarrelSmoke = true;
    barrelSmokeTime = now();
  }
}

void WeaponBehavior::FixedUpdate() {
  if (!wasInit || engine::Time::timeScale() == 0.0f || engine::Time::deltaTime() == 0.0f) return;
  FPSPlayer* body = FPSPlayerComponent.Get();
  if (!body) return;
  if (FPSRigidBodyWalker* walker = body->FPSWalkerComponent.Get()) {
    horizontal = walker->inputX;
    vertical = walker->inputY;
  }
  UpdateReticle();
  // Keeps one load in reserve: with bulletsToReload at 12, a reserve of 3 goes back to 12. Done
  // before the manager is told the count.
  if (Unlimited() && ammo < bulletsToReload) ammo = bulletsToReload;
  if (PlayerManager* manager = PlayerManager::Instance()) {
    manager->SetAmmo(ammo);
    manager->SetBulletsLeft(bulletsLeft);
  }
  if (unarmed || body->hitPoints < 1.0f) return;
  // True while the closing motion of a step-by-step reload plays. ReloadInterruption and Fire both
  // read it, so it is refreshed before them.
  lastReload = now() < reloadLastStartTime + reloadLastTime;
  ReloadInterruption();

  FPSRigidBodyWalker* walker = body->FPSWalkerComponent.Get();
  Ironsights* sights = body->IronsightsComponent.Get();
  if (walker && walker->hideWeapon) {
    // On a ladder the weapon goes down and stays silent until the player steps off.
    if (walker->climbing && walker->lowerGunForClimb) {
      if (sights) sights->climbMove = IsMelee() ? -1.4f : -0.4f;
      canShoot = false;
      sprintState = false;
    } else {
      Recover();
    }
  } else {
    if (sights) sights->climbMove = 0.0f;
    Recover();
    sprintReloadState = false;
    if (walker && walker->sprintActive && !walker->cancelSprint && !Aiming() && !Reloading() && !FireHeld() &&
        std::abs(vertical) > 0.0f && walker->grounded) {
      // Undoes the Recover call above in every sprinting step, which makes the next step stamp
      // recoveryTime afresh. The delay before firing is therefore counted from the end of the
      // sprint, not from its start.
      sprintState = false;
      canShoot = false;
    }
  }
  // Dry click.
  if (!FireHeld()) {
    // The click sounds once per press; only releasing the key arms it again.
    cantFireState = true;
    waterFireState = false;
  } else if (cantFireState && canShoot && bulletsLeft < 1 && ammo < 1) {
    if (!noammoSnd.empty()) engine::AudioManager::PlaySound(noammoSnd, 1.0f, 1.0f);
    shooting = false;
    cantFireState = false;
  }
  // Fire-mode key.
  InputControl* input = body->InputComponent.Get();
  if (!input || !input->fireModePress) {
    fireModeState = true;
  } else if (fireModeState && canShoot && !Reloading()) {
    burstState = false;
    burstShotsFired = 0;
    if (fireModeSelectable) {
      // With burstAndAuto each press moves from single shots to burst, then to automatic, then
      // back to single. Without it the key switches semiAuto on and off and leaves burstFire
      // alone.
      if (semiAuto) {
        semiAuto = false;
        muzzleFlashReduction = projectileCount >= 2 ? 2.0f : 6.5f;
        if (burstAndAuto) burstFire = true;
      } else if (burstFire && burstAndAuto) {
        burstFire = false;
      } else {
        semiAuto = true;
        muzzleFlashReduction = projectileCount >= 2 ? 2.0f : 3.5f;
      }
      if (!noammoSnd.empty()) engine::AudioManager::PlaySound(noammoSnd);
      fireModeState = false;
    }
  }
  BarrelSmoke();
  // A pause of 0.75 s ends the string. This comes after BarrelSmoke, which still needs the count.
  if (now() - shootStartTime > 0.75f) bulletsJustFired = 0;
}

// May be called every frame while the key is held; the gates here set the pace, and a refused call
// takes no round. fireRate is the shortest time between shots, so 0.1 allows about ten a second. A
// melee weapon spends no rounds but still needs bulletsLeft above zero, which Init takes from
// bulletsPerClip.
void WeaponBehavior::Fire() {
  if (bulletsLeft <= 0 || (semiAuto && semiState) || lastReload || now() - shootStartTime < fireRate) return;
  FPSPlayer* body = FPSPlayerComponent.Get();
  FPSRigidBodyWalker* walker = body ? body->FPSWalkerComponent.Get() : nullptr;
  if (walker && walker->holdingBreath && !fireableUnderwater) {
    if (cantFireState) {
      if (!noammoSnd.empty()) engine::AudioManager::PlaySound(noammoSnd, 1.0f, 1.0f);
      cantFireState = false;
      waterFireState = true;
    }
    return;
  }
  if (Reloading()) {
    const WeaponRules::Ammo a{ammo, bulletsLeft, bulletsPerClip, bulletsToReload, bulletsReloaded};
    // A clip reload cannot be broken by firing; a step-by-step one can, once the rule below allows
    // it.
    if (WeaponRules::ReloadsByClip(a)) return;
    if (!WeaponRules::CanFireDuringBulletReload(a, now(), reloadEndTime, reloadTime)) return;
  }
  PlayerWeapons* list = body ? body->PlayerWeaponsComponent.Get() : nullptr;
  if (!canShoot || (list && list->switching)) return;
  recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
  if (bulletsToReload != bulletsPerClip) bulletsReloaded = 0;
  if (now() - recoveryTime > recoveryTimeAmt && now() - startTime > readyTime) {
    StartCoroutine(FireOneShot());
    StopCoroutine("Reload");
    if (body)
      if (Ironsights* sights = body->IronsightsComponent.Get()) sights->reloading = false;
    if (!IsMelee()) {
      MuzzFlash();
      StartCoroutine(SpawnShell());
      ++bulletsJustFired;
    }
    // Set back by a twentieth of a frame, 1 ms at 20 ms, so the next shot is not held up a frame
    // by a hair's difference.
    shootStartTime = now() - 0.05f * engine::Time::deltaTime();
    shooting = true;
  }
}

// A gun runs to its end without waiting, so its hit is settled inside the call from Fire. A melee
// weapon starts its swing, waits meleeSwingDelay and only then aims, so the blow lands where the
// player looks at that moment.
engine::Routine WeaponBehavior::FireOneShot() {
  if (!canShoot) co_return;
  if (!fireSnd.empty())
    engine::AudioManager::PlaySound(fireSnd, 0.9f, engine::Random::Range(0.96f, 1.0f) * engine::Time::timeScale());
  hitCount = 0;
  if (IsMelee()) {
    if (engine::Animation* camera = CameraClips()) {
      const char* clip = swingSide ? "CameraMeleeSwingRight" : "CameraMeleeSwingLeft";
      FadeIn(camera, clip, swingSide ? 1.7f : 1.6f, 0.35f);
    }
    FadeIn(MeshClips(), swingSide ? "MeleeSwingRight" : "MeleeSwingLeft", fireAnimSpeed, 0.1f);
    swingSide = !swingSide;
    co_await engine::WaitForSeconds(meleeSwingDelay);
  } else {
    FadeIn(MeshClips(), "Fire", fireAnimSpeed, 0.35f);
    // Turns the camera before ShotContext reads it, so the shot follows the view as already
    // kicked.
    WeaponKick();
    --bulletsLeft;
    if (burstFire) ++burstShotsFired;
  }
  // The routine runs at once when started, before Fire counts this shot, so the string's count
  // read here is the one from before it.
  WeaponShot::Context ctx = ShotContext();
  shotSpreadAmt = WeaponRules::SpreadAmount(ctx.aim);
  shotRecoilFactor = WeaponRules::RecoilFactor(ctx.aim);
  hitCount = WeaponShot::Fire(ctx).fleshHits;
}

void WeaponBehavior::HitObject(const engine::RaycastHit& hit, const engine::Vector3& direction) {
  WeaponShot::Result result;
  // Starts from the current count, so hits on flesh add up over several calls.
  result.fleshHits = hitCount;
  WeaponShot::HitObject(ShotContext(), hit, direction, result);
  hitCount = result.fleshHits;
}

void WeaponBehavior::WeaponKick() {
  FPSPlayer* body = FPSPlayerComponent.Get();
  if (!body) return;
  // The walker has no crouch, so the crouched-and-moving kick never applies.
  const WeaponRules::Kick kick = WeaponRules::KickAmounts(kickUp, kickSide, Aiming() && !IsMelee(), false);
  kickUpAmt = kick.up;
  kickSideAmt = kick.side;
  // With kickUpAmt at 2 the kick is between 3 and 4 degrees, and a tenth of it, 0.3 to 0.4, turns
  // the camera. The full k goes into the climb given to the mouse look.
  const float k = engine::Random::Range(1.5f * kickUpAmt, 2.0f * kickUpAmt);
  if (engine::Transform* camera = body->MainCamTransform.Get()) {
    const engine::Quaternion current = camera->localRotation();
    const engine::Quaternion kickRotation = current * engine::Euler(-k, 0.0f, 0.0f);
    camera->SetLocalRotation(engine::Slerp(current, kickRotation, 0.1f));
  }
  WeaponRules::ViewClimb climb{useViewClimb, viewClimbUp, useRecoilIncrease, false, bulletsJustFired, shotsBeforeRecoil,
                               viewKickIncrease};
  if (SmoothMouseLook* look = body->MouseLookComponent.Get()) look->recoilY += WeaponRules::ViewClimbRecoil(climb, k);
}

// Under water there is no light or smoke, and the flash takes the holder's water colour with its
// own alpha replaced. A weapon without a flash object gets none of these effects.
void WeaponBehavior::MuzzFlash() {
  if (!muzzleFlash) return;
  FPSPlayer* body = FPSPlayerComponent.Get();
  FPSRigidBodyWalker* walker = body ? body->FPSWalkerComponent.Get() : nullptr;
  const bool underWater = walker && walker->holdingBreath;
  if (engine::Light* light = muzzleLightObj.Get(); light && !underWater) {
    light->SetEnabled(true);
    light->intensity = 8.0f;
  }
  if (!underWater && muzzleSmokeParticles) {
    muzzleSmokeParticles->transform().SetPosition(muzzleFlash->transform().position());
    muzzleSmokeParticles->Play();
  }
  muzzleFlashColor = engine::Color::White();
  if (underWater && body && body->PlayerWeaponsComponent) muzzleFlashColor = body->PlayerWeaponsComponent->waterMuzzleFlashColor;
  muzzleFlashColor.a = engine::Random::Range(0.4f, 0.5f);
  muzzleFlash->SetActive(true);
}

void WeaponBehavior::Autofire() {
  MissionSession* mission = MissionSession::Current();
  if (mission && mission->GameEnded()) return;
  if (MissionSession::IsNetworkGame())
    if (MatchSession* match = MatchSession::Current(); match && match->IsPaused()) return;
  FPSPlayer* body = FPSPlayerComponent.Get();
  InputControl* input = body ? body->InputComponent.Get() : nullptr;
  if (!input || input->FreezeFire) return;
  SettingsManager* settings = SettingsManager::Instance();
  if (!settings || !settings->Autofire) return;
  WeaponShot::Context ctx = ShotContext();
  const WeaponShot::Target target = WeaponShot::FindTarget(ctx, WeaponShot::SprayDirection(ctx));
  // Writes false as well as true, so with the setting on the player's own key has no say. NotReady
  // also keeps the trigger held.
  input->fireHold = target == WeaponShot::Target::Enemy || target == WeaponShot::Target::NotReady;
}

void WeaponBehavior::UpdateReticle() {
  MissionSession* mission = MissionSession::Current();
  if (mission && mission->GameEnded()) return;
  if (MissionSession::IsNetworkGame())
    if (MatchSession* match = MatchSession::Current(); match && match->IsPaused()) return;
  FPSPlayer* body = FPSPlayerComponent.Get();
  if (!body || (body->InputComponent && body->InputComponent->FreezeFire)) return;
  WeaponShot::Context ctx = ShotContext();
  switch (WeaponShot::FindTarget(ctx, WeaponShot::SprayDirection(ctx))) {
    case WeaponShot::Target::Enemy: body->UpdateReticle(ReticleType::ENEMY); break;
    case WeaponShot::Target::FriendlyOrInvalid: body->UpdateReticle(ReticleType::PICKUP); break;
    // Leaves the reticle as it was.
    case WeaponShot::Target::NotReady: break;
    case WeaponShot::Target::None: body->UpdateReticle(ReticleType::NORMAL); break;
  }
}

// A whole-clip reload is one pass: wait reloadTime, then fill. A step-by-step reload is a chain of
// passes, each loading one step and then starting the routine again, until a pass finds the clip
// already full or an early check returns. Sprinting, an empty reserve or a hidden weapon can
// therefore also end the chain between steps.
engine::Routine WeaponBehavior::Reload() {
  if (engine::Time::timeSinceLevelLoad() <= 2.0f) co_return;
  FPSPlayer* body = FPSPlayerComponent.Get();
  if (!body) co_return;
  if (FPSRigidBodyWalker* walker = body->FPSWalkerComponent.Get()) {
    const bool fastSprint = walker->sprintActive && !walker->cancelSprint &&
                            (std::abs(walker->inputX) > 0.75f || std::abs(walker->inputY) > 0.75f);
    if (fastSprint || walker->hideWeapon) co_return;
  }
  const bool unlimited = Unlimited();
  if (unlimited && ammo < bulletsToReload) ammo = bulletsToReload;
  if (!unlimited && ammo < 1) co_return;
  if (MissionSession::IsNetworkGame())
    if (MatchSession* match = MatchSession::Current()) match->SendReload();
  body->zoomed = false;
  const bool byClip = bulletsToReload == bulletsPerClip;
  if (byClip) {
    PlayOnce(reloadSnd);
    const char* camera = PistolSprintAnim ? "CameraReloadPistol"
                         : (weaponNumber == 5 || weaponNumber == 6) ? "CameraReloadAK47"
                                                                    : "CameraReloadMP5";
    FadeIn(CameraClips(), camera, 1.0f, 0.35f);
    FadeIn(MeshClips(), "Reload", reloadAnimSpeed, 0.35f);
  }
  Ironsights* sights = body->IronsightsComponent.Get();
  if (sights) sights->reloading = true;
  reloadStartTime = now();
  burstState = false;
  burstShotsFired = 0;
  // The first step of a series has bulletsReloaded at 0 and loads at once; later steps wait first.
  if (byClip || bulletsReloaded > 0) co_await engine::WaitForSeconds(reloadTime);
  // Copied after the wait, so rounds picked up meanwhile are counted and not overwritten.
  WeaponRules::Ammo a{ammo, bulletsLeft, bulletsPerClip, bulletsToReload, bulletsReloaded};
  if (byClip) {
    if (sights) sights->reloading = false;
    WeaponRules::ClipReload(a, unlimited);
    ammo = a.ammo;
    bulletsLeft = a.bulletsLeft;
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    co_return;
  }
  const WeaponRules::BulletStep step = WeaponRules::BulletReload(a, unlimited);
  ammo = a.ammo;
  bulletsLeft = a.bulletsLeft;
  bulletsReloaded = a.bulletsReloaded;
  bulletsNeeded = step.needed;
  if (step.fullBefore) {
    if (sights) sights->reloading = false;
    bulletsReloaded = 0;
    co_return;
  }
  const float pitch = engine::Random::Range(0.95f, 1.0f) * engine::Time::timeScale();
  float stepSpeed = 1.0f;
  if (step.moreNeeded) {
    if (!reloadSnd.empty()) engine::AudioManager::PlaySound(reloadSnd, 1.0f, pitch);
    stepSpeed = shellRldAnimSpeed;
  } else {
    if (!reloadLastSnd.empty()) engine::AudioManager::PlaySound(reloadLastSnd, 1.0f, pitch);
    // Opens the lastReload period, in which Fire refuses until reloadLastTime has passed.
    reloadLastStartTime = now();
    if (sights) sights->reloading = false;
  }
  FadeIn(MeshClips(), "Reload", stepSpeed, 0.35f);
  FadeIn(CameraClips(), "CameraReloadSingle", 1.0f, 0.35f);
  reloadEndTime = now();
  // The next step runs as a fresh reload, with all of its checks again.
  reload_ = StartCoroutine("Reload");
}

// Throws a casing after shellEjectDelay, reading the eject position after the wait so that it
// leaves from where the weapon is by then.
engine::Routine WeaponBehavior::SpawnShell() {
  if (shellEjectDelay > 0.0f) co_await engine::WaitForSeconds(shellEjectDelay);
  if (shellPrefabRB.empty() || shellPrefabMesh.empty() || !shellEjectPosition) co_return;
  const engine::Vector3 at = shellEjectPosition->position();
  const engine::Quaternion rotation = shellEjectPosition->rotation();
  engine::GameObject* physical = engine::Instantiate(shellPrefabRB, at, rotation);
  engine::GameObject* visible = engine::Instantiate(shellPrefabMesh, at, rotation);
  // The two copies are kept as a pair; if one could not be made, the other is removed.
  if (!physical || !visible) {
    if (physical) engine::Destroy(physical);
    if (visible) engine::Destroy(visible);
    co_return;
  }
  visible->transform().SetLocalScale(shellScale);
  shellEjectDirection = WeaponRules::ShellDirection(shellSide, shellUp, shellForward, engine::Random::value(),
                                                    engine::Random::value(), engine::Random::value());
  if (auto* body = physical->GetComponent<engine::Rigidbody>())
    body->AddForce(engine::Rotate(transform().rotation(), shellEjectDirection) * shellForce, engine::ForceMode::Impulse);
  if (auto* shell = physical->GetComponent<ShellEjection>()) {
    // These references must be set before Launch, which parents both copies to the gun and lines
    // up the visible one.
    shell->lerpShell = visible;
    shell->gunObj = &gameObject();
    if (FPSPlayerComponent)
      if (auto* playerBody = FPSPlayerComponent->GetComponent<engine::Rigidbody>()) shell->playerBody = playerBody;
    shell->Launch(shellRotateUp, shellRotateSide, shellDuration);
  }
}
