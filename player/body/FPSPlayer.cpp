/*
 * Keeps the local player's health, time scale, aim and crosshair. Damage and healing are worked
 * out by PlayerDamageRules on a copied Health record, and a fatal hit then sends "Die" across the
 * object's components. Update handles pause, slow motion, regeneration, hunger and thirst;
 * LateUpdate runs the aim toggle, the crosshair and the use ray, in that order, because the
 * crosshair reads the zoom state the toggle has just settled. Neither does anything until Init has
 * set wasInit. UseRay tints reticleColor after the crosshair has been coloured, so the tint shows
 * from the next pass.
 */
#include "player/body/FPSPlayer.h"

#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Collider.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/input/InputControl.h"
#include "player/aim/Ironsights.h"
#include "player/manager/MissionSession.h"
#include "player/manager/NetworkedAvatar.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/WeaponBehavior.h"
#include "ui/BleedBehavior.h"
#include "ui/Crosshair.h"

#include <algorithm>

using engine::Time;

const engine::MessageTable* FPSPlayer::Messages() const {
  // Built on the first call and then shared by all instances. ApplyDamage is overloaded, so the
  // cast picks the one-argument form; without it the member pointer would be ambiguous.
  static const auto table = engine::MessageTable::Of<FPSPlayer>({
      {"Die", &FPSPlayer::Die},
      {"ApplyDamage", static_cast<void (FPSPlayer::*)(float)>(&FPSPlayer::ApplyDamage)},
      {"HealPlayer", &FPSPlayer::HealPlayer},
      {"BodyFallSound", &FPSPlayer::BodyFallSound},
  });
  return &table;
}

void FPSPlayer::Init() {
  RemotePlayer = GetComponent<NetworkedAvatar>();
  if (!MainCamTransform || !MainCamera) {
    if (engine::Camera* camera = engine::Camera::main()) {
      // Links wired beforehand are kept; the main camera only fills the gaps.
      if (!MainCamTransform) MainCamTransform = &camera->transform();
      if (!MainCamera) MainCamera = camera;
    }
  }
  // The time scale is global, so a value left by a pause or slow motion would otherwise carry over
  // into this player.
  Time::SetTimeScale(1.0f);
  static constexpr int kIgnoredPairs[][2] = {{11, 12}, {12, 12}, {11, 9}, {9, 13}, {8, 2},
                                             {8, 13},  {8, 12},  {8, 11}, {8, 10}, {8, 9}};
  for (const auto& pair : kIgnoredPairs) engine::Physics::IgnoreLayerCollision(pair[0], pair[1]);
  pickupReticleColor.a = 0.5f;
  if (!crosshairEnabled) {
    // A disabled crosshair is hidden through its alpha, not by deactivating its object, which
    // leaves crosshairVisibleState free to follow aiming and reloading.
    reticleColor.a = 0.0f;
    if (CrosshairGuiObjInstance) CrosshairGuiObjInstance->SetAlpha(0.0f);
  }
  ShowHealth(hitPoints);
  wasInit = true;
}

void FPSPlayer::ShowHealth(float health) const {
  if (PlayerManager* manager = PlayerManager::Instance()) manager->SetCurrentHealthLabel(health);
}

void FPSPlayer::SetHealthForNewLife(float health) {
  hitPoints = health;
  // Without this reset, Die would return at its guard for the whole of the new life.
  died_ = false;
}

void FPSPlayer::ApplyDamage(float damage) { ApplyDamage(damage, std::string()); }

void FPSPlayer::ApplyDamage(float damage, const std::string& /*enemyID*/) {
  // The rules work on a copy, so a refused hit leaves the fields as they were; the results are
  // stored only when applied is set.
  PlayerDamageRules::Health health{hitPoints, maximumHitPoints, timeLastDamaged, gotHitTimer};
  const bool holdingBreath = FPSWalkerComponent && FPSWalkerComponent->holdingBreath;
  const auto hit = PlayerDamageRules::ApplyDamage(health, damage, Time::time(), zoomed, holdingBreath,
                                                  !painBig.empty() && !painLittle.empty(), painScreenKickAmt,
                                                  engine::Random::Range(0.5f, 0.75f));
  if (!hit.applied) return;
  hitPoints = health.hitPoints;
  timeLastDamaged = health.timeLastDamaged;
  gotHitTimer = health.gotHitTimer;
  ShowHealth(static_cast<float>(hit.shownHealth));
  ui::BleedBehavior::BloodAmount = hit.bloodAmount;
  // "drown" is a marker and not a clip name: it selects painDrown, played at the camera. Other
  // non-empty names are played as they are.
  if (hit.painSound == "drown") {
    if (!painDrown.empty() && MainCamTransform)
      SoundManagerWrapper::PlaySoundAtVector(painDrown, MainCamTransform->position(), 1.0f);
  } else if (!hit.painSound.empty()) {
    SoundManagerWrapper::PlaySound(hit.painSound, 1.0f);
  }
  if (MainCamTransform) {
    const int kick = PlayerDamageRules::KickDegrees(engine::Random::Range(-100, 101));
    const engine::Quaternion current = MainCamTransform->localRotation();
    const engine::Vector3 euler = engine::EulerAngles(current);
    const engine::Quaternion target = engine::Euler(euler.x - static_cast<float>(kick), euler.y, euler.z);
    // The view goes only kickFactor of the way to the kicked pitch: a kick of 10 degrees with a
    // factor of 0.1 tilts it by about 1 degree.
    MainCamTransform->SetLocalRotation(engine::Slerp(current, target, hit.kickFactor));
  }
  // Sent last, so receivers of "Die" already find the final health and blood amount stored.
  if (hit.died) BroadcastDie();
}

void FPSPlayer::BroadcastDie() {
  Die();
  for (engine::Component* component : gameObject().Components()) {
    // The body's own Die has just run, so it is skipped; components with no table, or no callable
    // "Die" entry, are passed over.
    if (component == this || !component->Messages()) continue;
    if (const auto* entry = component->Messages()->Find("Die"); entry && entry->call) entry->call(*component, {});
  }
}

// Hunger and thirst also come through here with negative amounts (-5 by default). No death is sent
// from here, so those callers test hitPoints afterwards.
void FPSPlayer::HealPlayer(float healAmt) {
  PlayerDamageRules::Health health{hitPoints, maximumHitPoints, timeLastDamaged, gotHitTimer};
  if (!PlayerDamageRules::Heal(health, healAmt)) return;
  hitPoints = health.hitPoints;
  ShowHealth(static_cast<float>(engine::Mathf::RoundToInt(hitPoints)));
}

void FPSPlayer::SetCrosshairActive(bool active) {
  if (CrosshairGuiObjInstance) CrosshairGuiObjInstance->gameObject().SetActive(active);
  crosshairVisibleState = active;
}

void FPSPlayer::UpdateReticle(ReticleType reticleType) {
  switch (reticleType) {
    case ReticleType::NORMAL: reticleColor = normalReticleColor; break;
    case ReticleType::PICKUP: reticleColor = pickupReticleColor; break;
    case ReticleType::ENEMY: reticleColor = enemyReticleColor; break;
    default: return;
  }
  crosshairTextureState = false;
}

void FPSPlayer::Die() {
  // Each life dies once, whichever receiver of the broadcast runs first.
  if (died_) return;
  // Set before any of the steps below, so a Die that arrives while they run returns at the guard.
  died_ = true;
  bulletTimeActive = false;
  if (FPSWalkerComponent) {
    FPSWalkerComponent->inputX = 0.0f;
    FPSWalkerComponent->inputY = 0.0f;
    FPSWalkerComponent->cancelSprint = true;
  }
  SoundManagerWrapper::PlaySound("PlayerDead", 1.0f);
  StartCoroutine(BodyFallSound());
  // In a network game the death is passed to the avatar and the session is not failed here;
  // outside one it fails the current mission.
  if (MissionSession::IsNetworkGame()) {
    if (RemotePlayer) RemotePlayer->SendDie();
  } else if (MissionSession* session = MissionSession::Current()) {
    session->FailGame();
  }
}

engine::Routine FPSPlayer::BodyFallSound() {
  co_await engine::WaitForSeconds(0.5f);
  SoundManagerWrapper::PlaySound("Body Fall Generic Medium 01", 1.0f);
}

void FPSPlayer::UpdateHunger(float amount) {
  if (hitPoints < 1.0f) return;
  hungerPoints = std::min(maxHungerPoints, hungerPoints + amount);
  // Restarts the interval Update waits for. At one point per 7 seconds, the default meter of 100
  // fills from zero in about 700 seconds.
  lastHungerTime = Time::time();
}

void FPSPlayer::UpdateThirst(float amount) {
  if (hitPoints < 1.0f) return;
  thirstPoints = std::min(maxThirstPoints, thirstPoints + amount);
  lastThirstTime = Time::time();
}

void FPSPlayer::TimeScaleKeeper() {
  if (!allowBulletTime) return;
  if (InputComponent && InputComponent->bulletTimePress) {
    bulletTimeActive = !bulletTimeActive;
    const std::string& fx = bulletTimeActive ? enterBulletTimeFx : exitBulletTimeFx;
    if (!fx.empty()) SoundManagerWrapper::PlaySound(fx, 1.0f);
  }
  const float scale = Time::timeScale();
  // Zero means paused, possibly by Update just before this call; easing upwards from it would end
  // the pause.
  if (scale <= 0.0f) return;
  if (bulletTimeActive) {
    // The scale moves by 3 per second of deltaTime: a frame of 0.02 takes it from 1.0 to 0.94, and
    // it stops at bulletTimeSpeed.
    Time::SetTimeScale(engine::Mathf::MoveTowards(scale, bulletTimeSpeed, Time::deltaTime() * 3.0f));
  } else if (scale < 0.95f) {
    // Outside slow motion a lower scale set by other code is also drawn back to 1; from 0.95
    // upwards it is set to 1 directly.
    Time::SetTimeScale(engine::Mathf::MoveTowards(scale, 1.0f, Time::deltaTime() * 3.0f));
  } else {
    Time::SetTimeScale(1.0f);
  }
}

void FPSPlayer::Update() {
  if (!wasInit) return;
  if (InputComponent && InputComponent->pausePress) {
    if (Time::timeScale() > 0.0f) {
      // Remembers the running scale, so a pause during slow motion at 0.35 resumes at 0.35 and not
      // at full speed.
      pausedTime = Time::timeScale();
      Time::SetTimeScale(0.0f);
    } else {
      Time::SetTimeScale(pausedTime);
    }
  }
  TimeScaleKeeper();
  if (IronsightsComponent) {
    // AimToggle compares the hold time with this delay on release. With 0, letting go ends the
    // aim; with 999, each press in effect toggles it; with 0.4, a short tap latches the aim and a
    // longer hold ends on release. Modes outside 0 to 2 keep the current delay.
    static constexpr float kDelays[] = {0.0f, 999.0f, 0.4f};
    const int mode = IronsightsComponent->zoomMode;
    if (mode >= 0 && mode <= 2) zoomDelay = kDelays[mode];
  }
  if (regenerateHealth && hitPoints < maxRegenHealth && Time::time() - timeLastDamaged > healthRegenDelay)
    HealPlayer(healthRegenRate * Time::deltaTime());
  ShowHealth(hitPoints);
  const float now = Time::time();
  if (usePlayerHunger) {
    if (now - lastHungerTime > hungerInterval) UpdateHunger(1.0f);
    if (hungerPoints >= maxHungerPoints && now - lastStarveTime > starveInterval && hitPoints > 0.0f) {
      HealPlayer(starveAmt);
      ui::BleedBehavior::BloodAmount = 0.3f;
      if (hitPoints < 1.0f) BroadcastDie();
      // Stamping timeLastDamaged also holds off regeneration for healthRegenDelay.
      timeLastDamaged = lastStarveTime = now;
    }
  }
  if (usePlayerThirst) {
    if (now - lastThirstTime > thirstInterval) UpdateThirst(1.0f);
    // Thirst keeps its own clocks, so both drains can strike in the same frame.
    if (thirstPoints >= maxThirstPoints && now - lastThirstDamTime > thirstDamInterval && hitPoints > 0.0f) {
      HealPlayer(thirstDamAmt);
      ui::BleedBehavior::BloodAmount = 0.3f;
      if (hitPoints < 1.0f) Die();
      timeLastDamaged = lastThirstDamTime = now;
    }
  }
}

void FPSPlayer::AimToggle() {
  const float now = Time::time();
  const bool held = InputComponent && InputComponent->zoomHold;
  const WeaponBehavior* weapon = WeaponBehaviorComponent.Get();
  const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
  const bool walkerBlocks = FPSWalkerComponent && (FPSWalkerComponent->proneMove || FPSWalkerComponent->hideWeapon);
  // A weapon that can't zoom, a reload, crawling or a lowered weapon counts as letting go of the
  // button.
  if (!held || (weapon && !weapon->canZoom) || reloading || walkerBlocks) {
    if (!zoomEndState) {
      zoomEnd = now;
      zoomEndState = true;
      // The delay shrinks with the time scale: at 0.35, the 0.4 seconds become 0.14.
      if (zoomEnd - zoomStart > zoomDelay * Time::timeScale()) zoomed = false;
    }
    zoomStartState = false;
  } else if (!zoomStartState) {
    zoomStart = now;
    zoomStartState = true;
    zoomEndState = false;
    // A press flips the aim, so a second tap ends one that a short tap had latched.
    zoomed = !zoomed;
  }
  if (FPSWalkerComponent && FPSWalkerComponent->proneMove) zoomed = false;
  if (!zoomed) {
    if (!zoomBtnState) {
      // Stamped once as the aim ends; CrosshairState waits 0.2 seconds from here before showing
      // the crosshair again.
      zoomStopTime = now;
      zoomBtnState = true;
    }
  } else {
    zoomBtnState = false;
  }
}

void FPSPlayer::CrosshairState() {
  if (!CrosshairGuiObjInstance) return;
  const WeaponBehavior* weapon = WeaponBehaviorComponent.Get();
  const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
  const bool melee = weapon && weapon->meleeSwingDelay > 0.0f;
  const bool unarmed = !weapon || weapon->weaponNumber == 0;
  const float now = Time::time();
  // Melee weapons and bare hands keep the crosshair even while zoomed.
  if ((reloading || zoomed) && !melee && !unarmed) {
    if (crosshairVisibleState) SetCrosshairActive(false);
  } else if (!crosshairVisibleState) {
    const bool reloadDone = !weapon || weapon->bulletsPerClip == weapon->bulletsToReload ||
                            weapon->reloadLastStartTime + weapon->reloadLastTime < now;
    if (reloadDone && now - zoomStopTime > 0.2f) SetCrosshairActive(true);
  }
  if (crosshairEnabled && (!weapon || weapon->showAimingCrosshair)) {
    CrosshairGuiObjInstance->SetColor(reticleColor);
  } else {
    // The zero alpha stays in reticleColor until UpdateReticle or UseRay assigns another colour.
    reticleColor.a = 0.0f;
    CrosshairGuiObjInstance->SetAlpha(0.0f);
  }
}

void FPSPlayer::UseRay() {
  const bool useHold = InputComponent && InputComponent->useHold;
  const FPSRigidBodyWalker* walker = FPSWalkerComponent.Get();
  const WeaponBehavior* weapon = WeaponBehaviorComponent.Get();
  const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
  const float now = Time::time();
  const bool lastReload = weapon && weapon->reloadLastStartTime + weapon->reloadLastTime > now;
  const bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
  const bool skip = reloading || lastReload || switching ||
                    (walker && (walker->holdingObject || walker->sprintActive || now - walker->sprintStopTime < 0.4f));
  if (!skip && MainCamTransform) {
    engine::RaycastHit hit;
    const float length = (walker ? walker->playerHeightMod : 0.0f) + 2.1f;
    if (engine::Physics::Raycast(MainCamTransform->position(), MainCamTransform->forward(), hit, length, rayMask) &&
        hit.collider && hit.collider->CompareTag("Usable")) {
      // pickUpBtnState is true only if the button was up at the previous pass, so holding it uses
      // one object and not one per frame.
      if (useHold && pickUpBtnState) {
        hit.collider->SendMessageUpwards("PickUpItem", {}, engine::SendMessageOptions::DontRequireReceiver);
        hit.collider->SendMessageUpwards("ActivateObject", {}, engine::SendMessageOptions::DontRequireReceiver);
        pickUpBtnState = false;
        if (FPSWalkerComponent) FPSWalkerComponent->cancelSprint = true;
      } else {
        reticleColor = pickupReticleColor;
      }
    }
  }
  crosshairTextureState = false;
  // Runs even when the ray was skipped, so a button pressed during a reload and kept down does
  // nothing once the reload ends.
  pickUpBtnState = !useHold;
}

void FPSPlayer::LateUpdate() {
  if (!wasInit) return;
  if (InputComponent) {
    if (InputComponent->exitHold) engine::Application::Quit();
    if (allowRestart && InputComponent->restartHold && !restarting) {
      Time::SetTimeScale(1.0f);
      // Stays set, so holding the button shuts the children down once; their transforms are left
      // enabled.
      restarting = true;
      for (const auto& child : children)
        if (child)
          for (engine::Component* c : child->Components())
            if (c != &child->transform()) c->SetEnabled(false);
    }
  }
  AimToggle();
  CrosshairState();
  UseRay();
}
