/*
 * Keeps the player's weapons in weaponOrder, where the index is the weapon number, and leaves one
 * of them active. Update turns input into a number, SetWeapon takes one from outside after a short
 * delay, and DropWeapon may choose a fallback; each hands its number to the SelectWeapon routine.
 * That routine puts the old weapon away, activates the new one, points the sights, body and camera
 * kick at it and then informs the match. Init has to run first, since Update does nothing until
 * wasInit is set.
 */
#include "player/weapons/PlayerWeapons.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"

#include "core/Helpers.h"
#include "core/items/CustomizationInfo.h"
#include "core/items/ItemManager.h"
#include "core/player/UserInfo.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioManager.h"
#include "engine/physics/Rigidbody.h"
#include "player/aim/CameraKick.h"
#include "player/body/FPSPlayer.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/input/InputControl.h"
#include "player/aim/Ironsights.h"
#include "player/manager/MatchSession.h"
#include "player/manager/MissionSession.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/WeaponBehavior.h"
#include "player/weapons/WeaponRules.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// The casts to unsigned char matter: isspace and tolower are undefined for negative char values,
// which bytes outside ASCII can be.
std::string LowerTrimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

const engine::MessageTable* PlayerWeapons::Messages() const {
  static const auto table = engine::MessageTable::Of<PlayerWeapons>({
      {"SelectWeaponInvoke", &PlayerWeapons::SelectWeaponInvoke},
  });
  return &table;
}

// Gives nullptr for a number out of range, an empty slot or an object without the component, so
// callers can pass unchecked numbers such as backupWeapon.
WeaponBehavior* PlayerWeapons::WeaponAt(int number) const {
  if (number < 0 || static_cast<std::size_t>(number) >= weaponOrder.size()) return nullptr;
  engine::GameObject* object = weaponOrder[static_cast<std::size_t>(number)].Get();
  return object ? object->GetComponent<WeaponBehavior>() : nullptr;
}

bool PlayerWeapons::Owned(int number) const {
  const WeaponBehavior* weapon = WeaponAt(number);
  return weapon && weapon->haveWeapon;
}

void PlayerWeapons::Init() {
  if (!FPSPlayerComponent)
    if (PlayerManager* manager = PlayerManager::Instance()) FPSPlayerComponent = manager->fpsPlayer;
  // Set before the selection starts, because SelectWeapon treats this component as the weapon
  // being put away.
  CurrentWeaponBehaviorComponent = WeaponAt(firstWeapon);
  aSources.clear();
  for (engine::AudioSource* source : GetComponents<engine::AudioSource>()) aSources.emplace_back(source);
  for (std::size_t i = 0; i < weaponOrder.size(); ++i)
    if (WeaponBehavior* weapon = WeaponAt(static_cast<int>(i))) weapon->weaponNumber = static_cast<int>(i);
  const bool owned = firstWeapon >= 0 && static_cast<std::size_t>(firstWeapon) < weaponOrder.size() &&
                     weaponOrder[static_cast<std::size_t>(firstWeapon)] && Owned(firstWeapon);
  StartCoroutine(SelectWeapon(owned ? firstWeapon : 0));
  // The backup weapon stays out of the total, so its flag must be cleared before
  // UpdateTotalWeapons counts.
  if (WeaponBehavior* backup = WeaponAt(backupWeapon)) {
    backup->droppable = false;
    backup->addsToTotalWeaps = false;
  }
  UpdateTotalWeapons();
  wasInit = true;
}

void PlayerWeapons::SetWeapon(int number) {
  requested_ = number;
  Invoke("SelectWeaponInvoke", 0.2f);
}

void PlayerWeapons::SelectWeaponInvoke() {
  Helpers::DebugLog("Requested weapon select: " + std::to_string(requested_));
  int number = requested_;
  const int count = static_cast<int>(weaponOrder.size());
  if (count == 0) return;
  if (number < 0 || number >= count) {
    engine::Log::Warning("SelectWeapon: weapon " + std::to_string(number) + " is not in the list of " +
                         std::to_string(count) + "; taking the first");
    // With five entries a request for 7 becomes 1, which SelectWeapon still refuses if it is not
    // owned.
    number = count > 1 ? 1 : 0;
  }
  StartCoroutine(SelectWeapon(number));
}

// An empty slot, a weapon not owned or a walker that hides the weapon ends the routine with the
// weapon in hand unchanged. Even then a pending dropWeapon request is used up, as it is cleared
// first.
engine::Routine PlayerWeapons::SelectWeapon(int number) {
  dropWeapon = false;
  const int count = static_cast<int>(weaponOrder.size());
  if (number < 0 || number >= count || !weaponOrder[static_cast<std::size_t>(number)]) co_return;
  if (number != 0 && !Owned(number)) co_return;
  FPSPlayer* body = FPSPlayerComponent.Get();
  FPSRigidBodyWalker* walker = body ? body->FPSWalkerComponent.Get() : nullptr;
  if (walker && walker->hideWeapon) co_return;
  // Slot 0 stops counting as owned once another weapon is chosen, so the previous and next
  // searches in Update pass over it.
  if (number != 0)
    if (WeaponBehavior* hand = WeaponAt(0)) hand->haveWeapon = false;
  if (body) body->zoomed = false;
  Ironsights* sights = body ? body->IronsightsComponent.Get() : nullptr;
  if (WeaponBehavior* current = CurrentWeaponBehaviorComponent.Get()) {
    // A reload cut short loses its count of reloaded bullets, and the mesh blends back to its
    // Neutral clip. The Reload routine is stopped below in either case.
    if (current->bulletsToReload != current->bulletsPerClip && current->Reloading()) {
      current->bulletsReloaded = 0;
      if (engine::Animation* clips = current->weaponMesh ? current->weaponMesh->GetComponent<engine::Animation>() : nullptr;
          clips && clips->State("Neutral")) {
        clips->State("Neutral")->SetSpeed(1.5f);
        clips->CrossFade("Neutral", 0.35f);
      }
    }
    current->StopCoroutine("Reload");
  }
  if (sights) sights->reloading = false;
  // Update recomputes switching from this time. Starting one frame back shortens the wait: at time
  // 10.00 with a 0.02 frame it is 9.98, and the switch ends at 10.85.
  switchTime = engine::Time::time() - engine::Time::deltaTime();
  switching = true;
  // During the first two seconds of a level the switch has no sound, camera clip or 0.2 second
  // wait, so the starting weapon appears without a pause.
  const bool settled = engine::Time::timeSinceLevelLoad() > 2.0f;
  if (settled) {
    if (!changesnd.empty() && body && body->MainCamTransform)
      engine::AudioManager::PlaySoundAtPosition(changesnd, body->MainCamTransform->position());
    if (engine::Animation* camera = body && body->MainCamTransform
                                        ? body->MainCamTransform->gameObject().GetComponent<engine::Animation>()
                                        : nullptr;
        camera && camera->State("CameraSwitch")) {
      camera->Rewind("CameraSwitch");
      camera->CrossFade("CameraSwitch", 0.35f);
    }
    if (sights) {
      // Still the old weapon here, so the larger move of -1.2 is for putting a melee weapon away.
      const WeaponBehavior* current = CurrentWeaponBehaviorComponent.Get();
      sights->switchMove = current && current->IsMelee() ? -1.2f : -0.4f;
    }
    co_await engine::WaitForSeconds(0.2f);
  }
  // Goes through the whole list, not just the old weapon's slot, so that the chosen object alone
  // stays active whatever was active before.
  for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i) {
    engine::GameObject* object = weaponOrder[static_cast<std::size_t>(i)].Get();
    if (!object) continue;
    WeaponBehavior* weapon = object->GetComponent<WeaponBehavior>();
    if (i != number) {
      object->transform().SetPosition(transform().position());
      if (weapon) weapon->sprintState = true;
      object->SetActive(false);
      continue;
    }
    object->SetActive(true);
    currentWeapon = number;
    // The weapon in hand is the one the next fight starts with once the profile is saved.
    if (number >= 1)
      if (PlayerManager* manager = PlayerManager::Instance(); manager && manager->CurrentPlayer)
        manager->CurrentPlayer->SetLastWeapon(number);
    engine::Vector3 local = object->transform().localPosition();
    local.y += local.y - 0.3f;
    object->transform().SetLocalPosition(local);
    if (settled && sights) sights->switchMove = 0.0f;
    // The sights, body and kick must follow this same weapon, and SendRemoteWeaponUpdate below
    // reads the component set here.
    CurrentWeaponBehaviorComponent = weapon;
    if (sights) {
      sights->WeaponBehaviorComponent = weapon;
      sights->gun = &object->transform();
      sights->gunObj = object;
    }
    if (body) {
      body->WeaponBehaviorComponent = weapon;
      if (CameraKick* kick = body->CameraKickComponent.Get()) kick->gun = &object->transform();
    }
    SendRemoteWeaponUpdate();
  }
}

// The weapon keeps its place in weaponOrder and only loses haveWeapon; what falls is a new object
// made from weaponDropObj.
void PlayerWeapons::DropWeapon(int number) {
  WeaponBehavior* weapon = WeaponAt(number);
  if (!weapon) return;
  weapon->haveWeapon = false;
  FPSPlayer* body = FPSPlayerComponent.Get();
  FPSRigidBodyWalker* walker = body ? body->FPSWalkerComponent.Get() : nullptr;
  const float forward = walker ? walker->inputY : 0.0f;
  float strength;
  // Throw strength follows the walking input: normally 8 forward, 2 backward and 4 standing still;
  // with deadDropped set, 4 forward and 2 otherwise.
  if (!deadDropped)
    strength = forward > 0.0f ? 8.0f : (forward < 0.0f ? 2.0f : 4.0f);
  else
    strength = forward > 0.0f ? 4.0f : 2.0f;
  // Asks Update to move on to the next owned weapon, which it does only while totalWeapons is
  // above zero. The recount below therefore has to come after haveWeapon is cleared.
  if (currentWeapon != 0 && (deadDropped || currentWeapon != backupWeapon)) dropWeapon = true;
  UpdateTotalWeapons();
  if (!weapon->weaponDropObj.empty() && body && body->MainCamTransform) {
    engine::Transform& camera = *body->MainCamTransform;
    const engine::Vector3 ahead = body->transform().forward();
    const engine::Vector3 at = camera.position() + ahead * 0.25f - engine::Vec3::Up * 0.25f;
    if (engine::GameObject* dropped = engine::Instantiate(weapon->weaponDropObj, at, camera.rotation()))
      if (auto* rb = dropped->GetComponent<engine::Rigidbody>()) {
        rb->AddForce(ahead * strength, engine::ForceMode::Impulse);
        const float spinUp = engine::Random::value() < 0.5f ? 7.0f : -7.0f;
        const float spinRight = engine::Random::value() < 0.5f ? 7.0f : -7.0f;
        rb->AddRelativeTorque({0, spinUp, 0}, engine::ForceMode::Impulse);
        rb->AddRelativeTorque({spinRight, 0, 0}, engine::ForceMode::Impulse);
      }
  }
  if (deadDropped) {
    StartCoroutine(SelectWeapon(0));
    return;
  }
  // With counted weapons left, Update makes the choice through dropWeapon. Otherwise the backup is
  // taken if it is owned and health is above 1, else slot 0.
  if (totalWeapons > 0 || currentWeapon == 0 || currentWeapon == backupWeapon) return;
  const bool healthy = body && body->hitPoints > 1.0f;
  StartCoroutine(SelectWeapon(Owned(backupWeapon) && healthy ? backupWeapon : 0));
}

// Slot 0 is never counted, nor is a weapon with addsToTotalWeaps off, such as the backup after
// Init.
void PlayerWeapons::UpdateTotalWeapons() {
  totalWeapons = 0;
  for (std::size_t i = 1; i < weaponOrder.size(); ++i)
    if (const WeaponBehavior* weapon = WeaponAt(static_cast<int>(i)); weapon && weapon->haveWeapon && weapon->addsToTotalWeaps)
      ++totalWeapons;
}

// Spaces at the ends and letter case are ignored, so " knife" finds an object named "Knife".
// GetWeaponObject compares the name exactly and would not.
WeaponBehavior* PlayerWeapons::GetWeaponBehavior(std::string_view id) const {
  if (weaponOrder.empty()) return nullptr;
  const std::string key = LowerTrimmed(id);
  for (const auto& ref : weaponOrder)
    if (ref && LowerTrimmed(ref->name()) == key) return ref->GetComponent<WeaponBehavior>();
  return nullptr;
}

engine::GameObject* PlayerWeapons::GetWeaponObject(std::string_view id) const {
  for (const auto& ref : weaponOrder)
    if (ref && ref->name() == id) return ref.Get();
  return nullptr;
}

void PlayerWeapons::SendRemoteWeaponUpdate() {
  if (!MissionSession::IsNetworkGame()) return;
  MatchSession* match = MatchSession::Current();
  if (!match || !match->IsNetworkInitialized()) {
    engine::Log::Warning(
        "SendRemoteWeaponUpdate: requested weapon update, but network is local player is not yet initialized!");
    return;
  }
  const WeaponBehavior* weapon = CurrentWeaponBehaviorComponent.Get();
  if (!weapon) return;
  const std::string& name = weapon->name();
  if (name == "!Unarmed") {
    engine::Log::Warning("Requested weapon change to unarmed. Returning");
    return;
  }
  // The other peers take the id as it stands: only catalogue weapons and items go out.
  const ItemList catalogue = ItemManager::GetDefaultInventory().value_or(ItemList{});
  if (!WeaponRules::FindCatalogueWeapon(name, catalogue)) {
    engine::Log::Warning("SendRemoteWeaponUpdate: " + name + " is not a weapon of the item list");
    return;
  }
  engine::Log::Warning("PlayerWeapns: sending RPC to switch weapon for weapon id: " + name);
  match->SendSwitchWeapon(name, weapon->fireRate);
  PlayerManager* manager = PlayerManager::Instance();
  if (manager && manager->Custom1 && WeaponRules::IsCatalogueHeadWear(manager->Custom1->ID))
    match->SendSpawnCustomization(manager->Custom1->ID);
}

void PlayerWeapons::Update() {
  if (!wasInit) return;
  const float now = engine::Time::time();
  FPSPlayer* body = FPSPlayerComponent.Get();
  InputControl* input = body ? body->InputComponent.Get() : nullptr;
  FPSRigidBodyWalker* walker = body ? body->FPSWalkerComponent.Get() : nullptr;
  const WeaponBehavior* current = CurrentWeaponBehaviorComponent.Get();
  const bool shootingBlocks = current && current->shooting && body && body->hitPoints >= 1.0f;
  const int count = static_cast<int>(weaponOrder.size());
  // Switching and dropping wait while a switch runs, an object is held, a living player shoots or
  // a sprinting player is off the ground.
  if (input && count > 0 && engine::Time::timeSinceLevelLoad() > 2.0f &&
      (!walker || walker->grounded || !walker->sprintActive) && !switching && !shootingBlocks &&
      !(walker && walker->holdingObject) && !sprintSwitching) {
    if (input->dropPress && currentWeapon != 0 && !(walker && walker->sprintActive) && current && current->droppable &&
        !current->dropWillDupe) {
      DropWeapon(currentWeapon);
    }
    if (input->mouseWheel < 0.0f || input->selectPrevPress) {
      int chosen = -1;
      // Searches down from the current slot, then from the last slot back to it. With six slots, 2
      // in hand and only 4 and 5 owned besides, the second loop takes 5.
      for (int i = currentWeapon - 1; i >= 0 && chosen < 0; --i)
        if (Owned(i)) chosen = i;
      for (int i = count - 1; i > currentWeapon && chosen < 0; --i)
        if (Owned(i)) chosen = i;
      if (chosen >= 0) StartCoroutine(SelectWeapon(chosen));
    } else if (input->mouseWheel > 0.0f || input->selectNextPress || (dropWeapon && totalWeapons > 0)) {
      // After a drop the backup is passed over. With 4 just dropped, 1 the backup and 2 the only
      // other weapon owned, the search wraps round, skips 1 and takes 2.
      const auto fits = [&](int i) { return Owned(i) && i != currentWeapon && !(dropWeapon && i == backupWeapon); };
      int chosen = -1;
      for (int i = currentWeapon + 1; i < count && chosen < 0; ++i)
        if (fits(i)) chosen = i;
      for (int i = 0; i < count - 1 && chosen < 0; ++i)
        if (fits(i)) chosen = i;
      if (chosen >= 0) StartCoroutine(SelectWeapon(chosen));
    } else if (input->holsterPress) {
      StartCoroutine(SelectWeapon(currentWeapon));
    } else {
      const bool keys[] = {input->selectWeap1Press, input->selectWeap2Press, input->selectWeap3Press,
                           input->selectWeap4Press, input->selectWeap5Press, input->selectWeap6Press,
                           input->selectWeap7Press, input->selectWeap8Press, input->selectWeap9Press};
      // The lowest pressed key wins and ends the loop. A key past the end of the list does
      // nothing, and SelectWeapon refuses a weapon not owned.
      for (int k = 1; k <= 9; ++k)
        if (keys[k - 1]) {
          if (count > k && k != currentWeapon) StartCoroutine(SelectWeapon(k));
          break;
        }
    }
  }
  // Both flags are worked out from their start times, so no other code has to clear them when 0.87
  // or 0.44 seconds have passed.
  switching = now < switchTime + 0.87f;
  sprintSwitching = now < sprintSwitchTime + 0.44f;
  // A paused game silences a reload or a switch half-way; it carries on when time runs again.
  if (engine::AudioSource* sounds = aSources.size() > 1 ? aSources[1].Get() : nullptr) {
    // audioPaused lets Pause and UnPause run once per change, not on each frame.
    if (engine::Time::timeScale() == 0.0f && !audioPaused) {
      sounds->Pause();
      audioPaused = true;
    } else if (engine::Time::timeScale() > 0.0f && audioPaused) {
      sounds->UnPause();
      audioPaused = false;
    }
  }
}

// Follows the camera's position and leaves rotation alone; SelectWeapon moves the weapons it puts
// away to this same position.
void PlayerWeapons::LateUpdate() {
  FPSPlayer* body = FPSPlayerComponent.Get();
  if (body && body->MainCamTransform) transform().SetPosition(body->MainCamTransform->position());
}
