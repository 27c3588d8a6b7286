/*
 * Keeps no state of its own: the clock and the frame time come in as arguments, and BobAmounts and
 * Landing, which last between frames, belong to the caller. Ironsights changes its amounts with
 * ApproachBob or ShrinkBobInAir before it calls WriteBob, which turns them into the frame-scaled
 * values the bobs receive.
 */
#include "player/aim/WeaponMotionRules.h"

#include <cmath>

float WeaponMotionRules::Approach(float value, float target, float step) {
  // Both tests run, so a value less than one step below the target goes over it and comes straight
  // back: 0.10 toward 0.11 by 0.02 gives 0.12, then 0.10 again. The result therefore settles
  // within one step of the target, not exactly on it.
  if (value < target) value += step;
  if (value > target) value -= step;
  return value;
}

float WeaponMotionRules::KickBackTarget(float now, float shootStartTime, bool aiming, float kickBackAmtZoom,
                                        float kickBackAmtUnzoom) {
  // A negative start time gives no kick; without the first test, -0.05 at time 0 would count as a
  // shot 0.05 s ago.
  if (shootStartTime >= 0.0f && now - shootStartTime < 0.1f) return aiming ? kickBackAmtZoom : kickBackAmtUnzoom;
  return 0.0f;
}

WeaponMotionRules::Idle WeaponMotionRules::IdleSway(float t, bool aimingGun, bool swimming) {
  // A larger divisor means less sway: at most 1 / 800 = 0.00125 from the hip, twice that when
  // swimming and a sixth of it when aiming.
  const float g = aimingGun ? 4800.0f : (swimming ? 400.0f : 800.0f);
  return {std::sin(1.25f * t) / g, std::sin(1.5f * t) / g};
}

bool WeaponMotionRules::CanAim(bool aimPressed, float health, float sinceSwitch, float readyTime, bool reloading,
                               float gunAnimTime, bool gun, int weaponNumber, float sinceLastReload,
                               float reloadLastTime) {
  return aimPressed && health > 1.0f && sinceSwitch > readyTime && !reloading && gunAnimTime < 0.35f && gun &&
         weaponNumber != 0 && sinceLastReload > reloadLastTime;
}

void WeaponMotionRules::ApproachBob(BobAmounts& a, const BobTargets& t, float dt) {
  const float l = 0.5f * dt;
  const float h = 0.75f * dt;
  a.horizontal = Approach(a.horizontal, t.horizontal, l);
  a.vertical = Approach(a.vertical, t.vertical, l);
  a.pitch = Approach(a.pitch, t.pitch, h);
  a.roll = Approach(a.roll, t.roll, h);
  a.yaw = Approach(a.yaw, t.yaw, h);
}

void WeaponMotionRules::ShrinkBobInAir(BobAmounts& a, float dt) {
  // Each amount stops separately once it is no longer positive, and its last step may leave it
  // slightly below 0.
  if (a.vertical > 0.0f) a.vertical -= dt;
  if (a.horizontal > 0.0f) a.horizontal -= dt;
  if (a.roll > 0.0f) a.roll -= 2.0f * dt;
  if (a.yaw > 0.0f) a.yaw -= 2.0f * dt;
  if (a.pitch > 0.0f) a.pitch -= 2.0f * dt;
}

WeaponMotionRules::BobWrite WeaponMotionRules::WriteBob(const BobAmounts& a, float bobSpeed, float dt,
                                                        bool walkPairing) {
  const float k = dt * 100.0f;
  BobWrite w{};
  w.verticalSpeed = bobSpeed;
  w.horizontalSpeed = bobSpeed * 0.5f;
  w.verticalAmount = k * (walkPairing ? a.horizontal : a.vertical);
  w.horizontalAmount = k * (walkPairing ? a.vertical : a.horizontal);
  w.roll = k * a.roll;
  w.yaw = k * a.yaw;
  w.pitch = k * a.pitch;
  return w;
}

float WeaponMotionRules::JumpMove(bool jumping, float fallDistance, bool aiming, float sinceAirTime) {
  if (!jumping && fallDistance <= 1.25f) return 0.0f;
  if (aiming) return -0.01f;
  return sinceAirTime < 0.175f ? 0.015f : -0.025f;
}

WeaponMotionRules::Swing WeaponMotionRules::SwingFor(bool running, bool aimingGun, float swayAmount,
                                                     float rollSwayAmount, float swayAmountUnzoomed,
                                                     float swayAmountZoomed) {
  // Running is tested first, so it wins over aiming, and its zero roll lets GunSway bring the
  // weapon back upright.
  if (running) return {swayAmount * 0.02f * swayAmountUnzoomed, swayAmount * 0.000025f * swayAmountUnzoomed, 0.0f};
  if (aimingGun)
    return {swayAmountZoomed * swayAmount * 0.025f, swayAmountZoomed * swayAmount * 0.0001f,
            rollSwayAmount * 0.075f * swayAmountZoomed};
  return {swayAmountUnzoomed * swayAmount * 0.035f, swayAmountUnzoomed * swayAmount * 0.00015f,
          rollSwayAmount * 0.025f * swayAmountUnzoomed};
}

float WeaponMotionRules::StepLanding(Landing& l, float now, float dt, float fallDistance, bool jumping,
                                     float landTime, float landAmt, bool aiming) {
  const float elapsed = now - l.landStartTime;
  if (fallDistance < 1.25f && !jumping) {
    if (!l.landState) {
      l.landStartTime = now;
      l.landState = true;
    }
  } else if (elapsed >= landTime) {
    // Leaving the ground readies the next dip only after the current one has had its full
    // landTime, so a short hop cannot restart it.
    l.landState = false;
  }
  // Taken again because landStartTime may just have been set to now; elapsed would still count
  // from the landing before.
  const float since = now - l.landStartTime;
  if (since < landTime) {
    if (since < landTime * 0.5f)
      l.landValue -= landAmt * dt;
    else
      l.landValue += landAmt * dt;
  } else {
    // With uneven frames the two halves cancel only roughly, so the remainder is dropped here.
    l.landValue = 0.0f;
  }
  return l.landValue / (aiming ? 192.0f : 96.0f);
}
