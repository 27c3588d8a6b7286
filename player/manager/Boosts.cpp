/*
 * Looks up a boost type in a lazily loaded list of the profile's expirables, and does the
 * arithmetic of the damage, fire-rate and reload boosts. The static helpers do not ask whether a
 * boost is active, so the caller tests CheckIsActive first.
 */
#include "player/manager/Boosts.h"

#include "core/GameClock.h"
#include "core/Helpers.h"
#include "core/items/PickupInfo.h"
#include "core/player/UserInfo.h"
#include "player/weapons/WeaponBehavior.h"

Boosts::Boosts(std::shared_ptr<const UserInfo> profile) : profile_(std::move(profile)) {}

void Boosts::Refresh() {
  active.reset();
  emptyAt_.reset();
  if (profile_) active = profile_->GetAllActiveExpirables();
}

bool Boosts::CheckIsActive(int boostType) {
  if (!active || active->empty()) {
    // Keyed on the inventory's revision, which costs nothing to read: the weapons ask every
    // frame, and unmasking the whole text to compare it is dear.
    const std::uint64_t revision = profile_ ? profile_->Inventory.Revision() : 0;
    if (profile_ && emptyAt_ != revision) active = profile_->GetAllActiveExpirables();
    if (!active || active->empty()) {
      active.reset();
      emptyAt_ = revision;
      Helpers::DebugLogWarning("CheckIsActive: activelist is null!");
      return false;
    }
  }
  const engine::DateTime now = GameClock::Now();
  // The first item of the type decides. Its expiry is tested on each call, because an item may run
  // out after the list was loaded.
  for (const auto& item : *active)
    if (item && static_cast<int>(item->Type) == boostType) return item->IsActive(now);
  return false;
}

int Boosts::GetIncreasedDamage(int type, int dmg) {
  if (type != static_cast<int>(PickupType::MORE_DAMAGE_20)) return 0;
  // Returns the whole raised damage, not the bonus, with fractions dropped: 25 gives 32.
  return static_cast<int>(static_cast<float>(dmg) * 1.3f);
}

float Boosts::GetIncreasedFireRate(int /*type*/, float frate) {
  const float faster = frate < 0.3f ? frate - 0.08f : frate - 0.1f;
  // The floor keeps the interval positive: 0.35 gives 0.25, 0.2 gives 0.12, and 0.15 would give
  // 0.07 but returns 0.09.
  return faster < 0.09f ? 0.09f : faster;
}

void Boosts::SetIncreasedReload(int type, WeaponBehavior& weapon) {
  if (type != static_cast<int>(PickupType::FASTER_RELOAD_30)) return;
  weapon.reloadAnimSpeed += 0.2f;
  weapon.reloadTime -= 0.3f;
}
