/*
 * Switches the local player's weapons by activating one object in weaponOrder and deactivating the
 * others. Init numbers the weapons, selects the first one at once and counts those that matter for
 * the total. Later requests go through SetWeapon, which stores the number and lets a delayed call
 * by name do the switch. Each switch also points the body and the iron sights at the new weapon's
 * behaviour.
 */
#include "player/PlayerWeapons.h"

#include "core/Helpers.h"
#include "engine/Log.h"
#include "player/FPSPlayer.h"
#include "player/Ironsights.h"
#include "player/PlayerManager.h"
#include "player/WeaponBehavior.h"
#include "core/player/UserInfo.h"
#include "player/CameraKick.h"

#include <algorithm>
#include <string>

const engine::MessageTable* PlayerWeapons::Messages() const {
  static const auto table = engine::MessageTable::Of<PlayerWeapons>({
      {"SelectWeaponInvoke", &PlayerWeapons::SelectWeaponInvoke},
  });
  return &table;
}

void PlayerWeapons::Init() {
  if (!FPSPlayerComponent)
    if (PlayerManager* manager = PlayerManager::Instance()) FPSPlayerComponent = manager->fpsPlayer;
  // A weapon's number is its index in the list, so reordering the list changes the numbers.
  for (std::size_t i = 0; i < weaponOrder.size(); ++i)
    if (weaponOrder[i])
      if (auto* weapon = weaponOrder[i]->GetComponent<WeaponBehavior>()) weapon->weaponNumber = static_cast<int>(i);
  // Tests the range before indexing; a first weapon that is out of range or has an empty entry
  // falls back to 0.
  const bool owned = firstWeapon >= 0 && static_cast<std::size_t>(firstWeapon) < weaponOrder.size() &&
                     weaponOrder[static_cast<std::size_t>(firstWeapon)];
  SelectWeapon(owned ? firstWeapon : 0);
  if (backupWeapon >= 0 && static_cast<std::size_t>(backupWeapon) < weaponOrder.size() &&
      weaponOrder[static_cast<std::size_t>(backupWeapon)])
    if (auto* backup = weaponOrder[static_cast<std::size_t>(backupWeapon)]->GetComponent<WeaponBehavior>()) {
      // The backup weapon must lose its place in the total before UpdateTotalWeapons runs below,
      // or it would be counted.
      backup->droppable = false;
      backup->addsToTotalWeaps = false;
    }
  UpdateTotalWeapons();
  wasInit = true;
}

void PlayerWeapons::SetWeapon(int number) {
  // The delayed call reads this field when it fires, so a second request within 0.2 s replaces the
  // first number.
  requested_ = number;
  Invoke("SelectWeaponInvoke", 0.2f);
}

void PlayerWeapons::SelectWeaponInvoke() {
  Helpers::DebugLog("Requested weapon select: " + std::to_string(requested_));
  SelectWeapon(requested_);
}

void PlayerWeapons::SelectWeapon(int number) {
  const int count = static_cast<int>(weaponOrder.size());
  if (count == 0) return;
  if (number < 0 || number >= count) {
    engine::Log::Warning("SelectWeapon: weapon " + std::to_string(number) + " is not in the list of " +
                         std::to_string(count) + "; taking the first");
    // In a list of 4, number 7 becomes 1; in a list of 1 it becomes 0.
    number = count > 1 ? 1 : 0;
  }
  // An empty entry ends the call before anything changes, so the present weapon stays in hand.
  if (!weaponOrder[static_cast<std::size_t>(number)]) return;
  // Aiming does not carry over to the next weapon.
  if (FPSPlayerComponent) FPSPlayerComponent->zoomed = false;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* object = weaponOrder[static_cast<std::size_t>(i)].Get();
    if (!object) continue;
    if (i != number) {
      object->SetActive(false);
      continue;
    }
    object->SetActive(true);
    currentWeapon = number;
    // The weapon in hand is the one the next fight starts with once the profile is saved.
    if (number >= 1)
      if (PlayerManager* manager = PlayerManager::Instance(); manager && manager->CurrentPlayer)
        manager->CurrentPlayer->SetLastWeapon(number);
    // This may be null for an object without the component; the references below are then set to
    // null too, instead of keeping the previous weapon.
    auto* weapon = object->GetComponent<WeaponBehavior>();
    CurrentWeaponBehaviorComponent = weapon;
    if (FPSPlayerComponent) {
      FPSPlayerComponent->WeaponBehaviorComponent = weapon;
      if (Ironsights* sights = FPSPlayerComponent->IronsightsComponent.Get()) {
        sights->WeaponBehaviorComponent = weapon;
        // A reload flag left by the previous weapon would otherwise apply to this one.
        sights->reloading = false;
      }
    }
  }
}

void PlayerWeapons::UpdateTotalWeapons() {
  totalWeapons = 0;
  // Starts at 1 because entry 0 is the empty hand.
  for (std::size_t i = 1; i < weaponOrder.size(); ++i)
    if (weaponOrder[i])
      if (auto* weapon = weaponOrder[i]->GetComponent<WeaponBehavior>(); weapon && weapon->haveWeapon &&
                                                                          weapon->addsToTotalWeaps)
        ++totalWeapons;
}

engine::GameObject* PlayerWeapons::GetWeaponObject(std::string_view id) const {
  // Empty entries are skipped, and the first matching name wins.
  for (const auto& ref : weaponOrder)
    if (ref && ref->name() == id) return ref.Get();
  return nullptr;
}
