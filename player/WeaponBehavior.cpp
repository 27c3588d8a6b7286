/*
 * Init fills the magazine from bulletsPerClip, so that value must be set beforehand; spare rounds
 * are left as they are.
 */
#include "player/WeaponBehavior.h"

void WeaponBehavior::Init() {
  bulletsLeft = bulletsPerClip;
  wasInit = true;
}

void WeaponBehavior::AddAmmo(int amount) { ammo += amount; }
