/*
 * Works out the numbers and decisions behind shooting, hits, reloading and quick items from the
 * values passed in, keeping no state of its own. SprayLocal multiplies SpreadAmount by
 * RecoilFactor; AcceptReceivedHit limits damage through MaxPlayerHitDamage. The reload functions
 * change the caller's Ammo in place and call TopUp first. Random draws and clock times come in as
 * arguments, so equal inputs give equal results.
 */
#include "player/weapons/WeaponRules.h"

#include "core/TitleData.h"
#include "core/items/EncryptedList.h"

#include "core/Layers.h"

#include "core/items/ItemManager.h"
#include "core/items/UpgradableHelper.h"
#include "core/items/WeaponInfo.h"

#include <algorithm>
#include <cmath>

// Lists the layers to leave out and inverts them, so a newly added layer is included unless it is
// named here.
int WeaponRules::ShotMask() {
  return ~((1 << 2) | (1 << Layers::PLAYER_LAYER) | (1 << Layers::REMOTE_PLAYER_LAYER) | (1 << Layers::ZOMBIE_CAPSULE_LAYER) |
           (1 << Layers::TOUCH_TRIGGER_LAYER));
}

WeaponRules::HitKind WeaponRules::ClassifyLayer(int layer) {
  switch (layer) {
    case FallingObjectLayer: return HitKind::FallingObject;
    case ExplodingObjectLayer: return HitKind::ExplodingObject;
    case BodyPartLayer: return HitKind::BodyPart;
    default: return HitKind::World;
  }
}

// For a shotSpread of 3, an aimed gun gets 1, or 0.6 in selectable semi-auto; unaimed, it gets 3
// or 1.5. Crouching then takes a quarter off. Aiming without a gun counts as unaimed.
float WeaponRules::SpreadAmount(const Aim& aim) {
  const float crouch = aim.crouched ? 0.75f : 1.0f;
  const bool selectableSemi = aim.fireModeSelectable && aim.semiAuto;
  float spread;
  if (aim.aiming && aim.gun)
    spread = selectableSemi ? aim.shotSpread / 5.0f : aim.shotSpread / 3.0f;
  else
    spread = selectableSemi ? aim.shotSpread * 0.5f : aim.shotSpread;
  return crouch * spread;
}

float WeaponRules::RecoilFactor(const Aim& aim) {
  if (!aim.useRecoilIncrease) return 1.0f;
  if (aim.bulletsJustFired <= aim.shotsBeforeRecoil) return 1.2f;
  // The + 1 makes the base at least 2, since a base of 1 would give 1 and drop below the 1.2 used
  // before. With 4 shots before recoil and an increase of 2, the fifth bullet gives 2^0.6, about
  // 1.52. A larger aimDirRecoilIncrease flattens the curve.
  const float over = static_cast<float>(aim.bulletsJustFired - aim.shotsBeforeRecoil + 1);
  return std::pow(over, 1.2f / aim.aimDirRecoilIncrease);
}

// Draws from 0 to 1 map to +half down to -half, with 0.5 dead centre. As z is 1, half is the
// tangent of the widest angle on each axis.
engine::Vector3 WeaponRules::SprayLocal(const Aim& aim, float r1, float r2) {
  const float half = RecoilFactor(aim) * SpreadAmount(aim);
  return {half * (1.0f - 2.0f * r1), half * (1.0f - 2.0f * r2), 1.0f};
}

// Aiming or prone wins over crouchedAndMoving and leaves the kick unscaled. Otherwise a kickUp of
// 7 becomes 12.25, or 19.25 when crouched and moving.
WeaponRules::Kick WeaponRules::KickAmounts(float kickUp, float kickSide, bool aimingOrProne, bool crouchedAndMoving) {
  if (aimingOrProne) return {kickUp, kickSide};
  const float factor = crouchedAndMoving ? 2.75f : 1.75f;
  return {kickUp * factor, kickSide * factor};
}

// With k 8 and viewClimbUp 1 the result is 1 without recoil increase. With it, the early shots
// give 0.2 and later ones grow from there, while prone stays at about 0.083 however long the
// burst.
float WeaponRules::ViewClimbRecoil(const ViewClimb& c, float k) {
  if (!c.useViewClimb || c.viewClimbUp <= 0.0f) return 0.0f;
  if (!c.useRecoilIncrease) return k * 0.125f * c.viewClimbUp;
  float f;
  if (c.prone)
    f = 0.5f;
  else if (c.bulletsJustFired <= c.shotsBeforeRecoil)
    f = 1.2f;
  else
    f = std::pow(static_cast<float>(c.bulletsJustFired - c.shotsBeforeRecoil + 1), 1.2f / c.viewKickIncrease);
  return f / 6.0f * k * 0.125f * c.viewClimbUp;
}

float WeaponRules::MuzzleFlashReduction(int projectileCount, bool semiAuto) {
  if (projectileCount >= 2) return 2.0f;
  return semiAuto ? 3.5f : 6.5f;
}

// In a team game the deathmatch flag is ignored, and a teammate is reported as SameTeam even when
// not ready.
WeaponRules::PlayerHit WeaponRules::CanHitPlayer(bool teamGame, bool deathmatch, int localTeam, int targetTeam,
                                                 bool targetReady) {
  if (teamGame) {
    if (localTeam == targetTeam) return PlayerHit::SameTeam;
    return targetReady ? PlayerHit::Allowed : PlayerHit::NotReady;
  }
  if (!deathmatch) return PlayerHit::NotAllowedInMode;
  return targetReady ? PlayerHit::Allowed : PlayerHit::NotReady;
}

int WeaponRules::PlayerHitDamage(int weaponDamage, bool headshot) {
  const int damage = std::max(0, weaponDamage);
  return headshot ? UpgradableHelper::SaturatingMultiply(damage, 2) : damage;
}

// Assumes the highest upgrade rank, the boost and a headshot together, not the shooter's actual
// state. Truncation comes before doubling: an upgraded value of 55 gives 71.5, then 71, then 142.
int WeaponRules::MaxPlayerHitDamage(const WeaponInfo& weapon) {
  const double upgraded =
      ItemManager::GetUpgradeValue(weapon.Damage, weapon.UpgradeMultiplier, std::max(0, weapon.MaxUpgradeRank));
  // The damage boost multiplies by 1.3 (see Boosts); a headshot doubles.
  const int boosted = UpgradableHelper::TruncateToInt(upgraded * 1.3);
  return UpgradableHelper::SaturatingMultiply(std::max(0, boosted), 2);
}

// Mismatched ids, an unknown weapon or damage below 1 reject the hit, but excess damage is only
// cut: 500 against a ceiling of 142 is accepted as 142.
std::optional<int> WeaponRules::AcceptReceivedHit(const ReceivedHit& hit) {
  if (hit.senderId.empty() || hit.claimedShooterId != hit.senderId) return std::nullopt;
  if (!hit.shooterWeapon || hit.damage <= 0) return std::nullopt;
  return std::min(hit.damage, MaxPlayerHitDamage(*hit.shooterWeapon));
}

// An item with the right id that is not a weapon does not end the search. The result points into
// the catalogue's item, so it must not outlive it.
const WeaponInfo* WeaponRules::FindCatalogueWeapon(std::string_view id, const ItemList& catalogue) {
  if (id.empty()) return nullptr;
  for (const ItemPtr& item : catalogue)
    if (item && item->ID == id)
      if (const auto* weapon = dynamic_cast<const WeaponInfo*>(item.get())) return weapon;
  return nullptr;
}

bool WeaponRules::IsCatalogueItem(std::string_view id, const ItemList& catalogue) {
  if (id.empty()) return false;
  return std::any_of(catalogue.begin(), catalogue.end(), [id](const ItemPtr& item) { return item && item->ID == id; });
}

// Accepts any item of the customization catalogue, whatever its kind, and parses the cached text
// on each call. A catalogue that cannot be parsed gives false.
bool WeaponRules::IsCatalogueHeadWear(std::string_view id) {
  const std::optional<ItemList> catalogue = EncryptedList::Deserialize(TitleData::GetCached("customization"));
  return catalogue && IsCatalogueItem(id, *catalogue);
}

// BulletReload needs this: its short-ammo branch loads nothing when ammunition is unlimited, so
// the spare count must cover a full step.
void WeaponRules::TopUp(Ammo& a, bool unlimited) {
  if (unlimited && a.ammo < a.bulletsToReload) a.ammo = a.bulletsToReload;
}

bool WeaponRules::ClipReload(Ammo& a, bool unlimited) {
  TopUp(a, unlimited);
  if (!unlimited && a.ammo < 1) return false;
  const int needed = a.bulletsPerClip - a.bulletsLeft;
  if (unlimited) {
    a.bulletsLeft = a.bulletsPerClip;
    return true;
  }
  // With a clip of 30 holding 12, 18 are needed: 10 spare rounds give 22 and 0, while 50 give 30
  // and 32.
  if (a.ammo < needed) {
    a.bulletsLeft += a.ammo;
    a.ammo = 0;
    return true;
  }
  a.ammo -= needed;
  a.bulletsLeft = a.bulletsPerClip;
  return true;
}

WeaponRules::BulletStep WeaponRules::BulletReload(Ammo& a, bool unlimited) {
  TopUp(a, unlimited);
  BulletStep step;
  step.needed = a.bulletsPerClip - a.bulletsLeft;
  if (step.needed < 1) {
    step.fullBefore = true;
    a.bulletsReloaded = 0;
    return step;
  }
  // With a clip of 8 holding 5, steps of 2 and 10 spare, the first step loads 2 and the second
  // only the 1 still missing.
  const int n = std::min(step.needed, a.bulletsToReload);
  if (a.ammo < n) {
    if (!unlimited) {
      a.bulletsLeft += a.ammo;
      a.ammo = 0;
    }
  } else {
    a.bulletsLeft += n;
    if (!unlimited) a.ammo -= n;
    a.bulletsReloaded += a.bulletsToReload;
  }
  // Uses the need from before this step: 2 < 3 asks for another step, 2 < 1 does not. Running out
  // of spare rounds also ends the sequence.
  step.moreNeeded = a.bulletsToReload < step.needed && a.ammo > 0;
  return step;
}

bool WeaponRules::CanFireDuringBulletReload(const Ammo& a, float now, float reloadEndTime, float reloadTime) {
  return a.bulletsLeft >= 2 * a.bulletsToReload && now - reloadEndTime > reloadTime;
}

// A reload of 1.75 seconds counts as done once more than 0.875 have passed, unless
// sprintReloadState is set.
bool WeaponRules::InterruptedReloadCompletes(float now, float reloadStartTime, float reloadTime, bool sprintReloadState) {
  return !sprintReloadState && now - reloadStartTime > reloadTime * 0.5f;
}

engine::Vector3 WeaponRules::ShellDirection(float side, float up, float forward, float r1, float r2, float r3) {
  return {side * (0.7f + 0.4f * r1), up * (0.6f + 0.5f * r2), forward * (0.4f + 0.2f * r3)};
}

int WeaponRules::ItemCooldownSeconds(int titleValue, bool isEditor) {
  if (isEditor) return 1;
  return titleValue <= 0 ? 10 : titleValue;
}

// A dead avatar blocks the item only in a network game; a running cooldown blocks it in either
// case.
bool WeaponRules::CanUseQuickItem(bool cooldownRunning, bool networkGame, bool avatarDead) {
  if (cooldownRunning) return false;
  return !(networkGame && avatarDead);
}
