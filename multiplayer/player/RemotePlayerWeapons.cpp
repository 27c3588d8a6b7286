// The weapon and head-wear models a replica avatar carries for its owner.
#include "multiplayer/player/RemotePlayer.h"

#include "core/Tags.h"
#include "core/items/ItemManager.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "missions/zombies/BodyParts.h"
#include "missions/zombies/BodyPartType.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/player/RemoteWeaponInfo.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/WeaponBehavior.h"
#include "player/weapons/WeaponRules.h"
#include "player/weapons/WeaponTemplates.h"

#include <algorithm>
#include <cmath>

using services::rooms::RpcInfo;
using services::rooms::RpcTarget;
using services::rooms::Value;
using services::rooms::ValueType;

namespace {

constexpr std::string_view kUnarmed = "!Unarmed";
constexpr std::string_view kMuzzleTemplate = "particleMuzzleNew";
// Values for the animator's "Stance" float; LoadWeaponModel sets one of them once the new gun is
// in the hand.
constexpr float STANCE_PISTOL = 0.0f;
constexpr float STANCE_RIFLE = 0.5f;
constexpr float STANCE_MELEE = 1.0f;

// Sender 0 is refused first: SendRequestCurrentWeapon reads owner 0 as no owner, so without that
// test a sender of 0 would match a view nobody owns.
bool FromViewOwner(const services::rooms::RoomClient& client, const RpcInfo& info) {
  return info.sender != 0 && client.ViewOwner(info.viewId) == info.sender;
}

void SetTreeTagAndLayer(engine::GameObject& object, int layer) {
  for (engine::Transform* t : object.GetComponentsInChildren<engine::Transform>(true)) {
    t->gameObject().SetTag(Tags::NO_HIT_MARK);
    t->gameObject().SetLayer(layer);
  }
}

// A later match overwrites an earlier one, so of several objects with the name the last in
// traversal order is returned, and nullptr when there is none.
engine::GameObject* LastNamed(engine::GameObject& root, std::string_view name) {
  engine::GameObject* found = nullptr;
  for (engine::Transform* t : root.GetComponentsInChildren<engine::Transform>(true))
    if (t->gameObject().name() == name) found = &t->gameObject();
  return found;
}

}  // namespace

// The first two handlers keep a reference to the client, so it has to outlive them. They change
// what an avatar shows and therefore demand that the sender owns the view; a view id without an
// avatar drops the call.
void RemotePlayer::RegisterWeaponRpcs(services::rooms::RoomClient& client) {
  client.RegisterRpc("SwitchWeapon", {ValueType::String, ValueType::Float32},
                     [&client](const RpcInfo& info, const std::vector<Value>& args) {
                       RemotePlayer* player = FindByView(info.viewId);
                       if (!player) return;
                       if (!FromViewOwner(client, info)) {
                         engine::Log::Warning("SwitchWeapon: refused a call from actor " + std::to_string(info.sender) +
                                              ", who does not own the player");
                         return;
                       }
                       // std::get throws on a type other than the stored one, so these calls must
                       // match the type list passed to RegisterRpc above.
                       player->SwitchWeapon(std::get<std::string>(args[0]), std::get<float>(args[1]));
                     });
  client.RegisterRpc("SpawnCustomization", {ValueType::String},
                     [&client](const RpcInfo& info, const std::vector<Value>& args) {
                       RemotePlayer* player = FindByView(info.viewId);
                       if (!player) return;
                       if (!FromViewOwner(client, info)) {
                         engine::Log::Warning("SpawnCustomization: refused a call from actor " +
                                              std::to_string(info.sender) + ", who does not own the player");
                         return;
                       }
                       player->SpawnCustomization(std::get<std::string>(args[0]));
                     });
  // No owner test here: the request comes from peers that do not own the avatar, and
  // RequestCurrentWeapon does nothing unless the avatar is this peer's own.
  client.RegisterRpc("RequestCurrentWeapon", {}, [](const RpcInfo& info, const std::vector<Value>&) {
    if (RemotePlayer* player = FindByView(info.viewId)) player->RequestCurrentWeapon();
  });
}

// Asks the owning peer alone to send its weapon again. Nothing goes out without a view id, a
// client or a known owner.
void RemotePlayer::SendRequestCurrentWeapon() const {
  if (ViewID == 0 || !RoomConnection::HasClient()) return;
  services::rooms::RoomClient& client = RoomConnection::Client();
  const std::int32_t owner = client.ViewOwner(ViewID);
  if (owner == 0) return;
  client.Rpc(ViewID, "RequestCurrentWeapon", RpcTarget::Player, {}, owner);
}

void RemotePlayer::RequestCurrentWeapon() {
  if (!IsMine) return;
  const NetworkManager* network = NetworkManager::Instance();
  if (PlayerWeapons* weapons = network ? network->playerWeapons.Get() : nullptr) weapons->SendRemoteWeaponUpdate();
}

// The id is checked before anything changes, so a refused one leaves the old weapon, rate and
// model in place. The unarmed id is ignored, which also keeps the last model in hand.
void RemotePlayer::SwitchWeapon(const std::string& weaponId, float rate) {
  if (IsMine || weaponId == kUnarmed) return;
  // The id picks the template this peer builds: only a weapon of the catalogue with a placement.
  const RemoteWeaponInfo* row = RemoteWeaponInfo::Find(weaponId);
  const ItemList catalogue = ItemManager::GetDefaultInventory().value_or(ItemList{});
  if (!row || !WeaponRules::FindCatalogueWeapon(row->WeaponID, catalogue) || !WeaponTemplates::Contains(row->WeaponID)) {
    engine::Log::Error("LoadWeaponModel: rwi is null! Requested weapon ID: " + weaponId);
    return;
  }
  // Keeps the table's spelling, not the sender's. Find ignores case and outer spaces, so " AK47 "
  // is stored as "ak47".
  currentWeapon = row->WeaponID;
  // NaN, infinity, zero and negative rates keep the previous value. For a melee weapon
  // LoadWeaponModel then replaces the rate with the swing delay.
  if (std::isfinite(rate) && rate > 0.0f) fireRate = rate;
  const std::vector<engine::AudioSource*> sources = GetComponents<engine::AudioSource>();
  if (!switchSnd.empty() && !sources.empty()) sources.back()->PlayOneShot(engine::AudioClip{switchSnd, 0.0f}, 1.0f);
  LoadWeaponModel();
}

// Instantiates the whole weapon template, takes over its sounds and numbers, moves the gun object
// into the hand holder and destroys the rest. The row and the holder are checked before the old
// model goes, so a failure there keeps the old weapon visible; a failure after that leaves the
// hand empty.
void RemotePlayer::LoadWeaponModel() {
  rwi = RemoteWeaponInfo::Find(currentWeapon);
  if (!rwi) {
    engine::Log::Error("LoadWeaponModel: rwi is null! Requested weapon ID: " + currentWeapon);
    return;
  }
  engine::Transform* holder =
      bodyParts ? bodyParts->GetBodyPart(rwi->IsRightHand ? BodyPartType::WEAPON_HOLDER_RIGHT : BodyPartType::WEAPON_HOLDER_LEFT)
                : nullptr;
  if (!holder) {
    engine::Log::Error("LoadWeaponModel: the avatar has no weapon holder");
    return;
  }
  if (engine::GameObject* old = currentWeaponObj.Get()) engine::Destroy(*old);
  currentWeaponObj = nullptr;
  engine::GameObject* copy = engine::Instantiate(rwi->WeaponID);
  if (!copy) {
    engine::Log::Error("LoadWeaponModel: instantiated weapon is null!");
    return;
  }
  if (const WeaponBehavior* behavior = copy->GetComponent<WeaponBehavior>()) {
    fireSnd = behavior->fireSnd;
    reloadSnd = behavior->reloadSnd;
    switchSnd = behavior->readySnd;
    // A shotgun's reload time counts per bullet, so the full reload is the product: 0.5 with 6
    // bullets to reload gives 3.0.
    reloadTime = behavior->IsShotgun ? behavior->reloadTime * static_cast<float>(behavior->bulletsToReload)
                                     : behavior->reloadTime;
    HasPistol = behavior->IsPistol || behavior->IsOneHandedSMG;
    Has2HandedMelee = behavior->Is2HandedMelee;
    // A positive swing delay is what marks a melee weapon here. The flag also decides below
    // whether a muzzle effect is attached and which stance is set.
    IsCurrentWeaponMelee = behavior->meleeSwingDelay > 0.0f;
    if (IsCurrentWeaponMelee) fireRate = behavior->meleeSwingDelay;
  }
  // The copy's behaviour goes with the copy: the replica keeps only its numbers.
  currentBehavior = nullptr;
  const std::vector<engine::AudioSource*> sources = GetComponents<engine::AudioSource>();
  // The order of the avatar's audio sources matters: the first gets the fire sound, the second the
  // reload sound, and SwitchWeapon plays its one-shot on the last.
  if (!sources.empty()) sources[0]->SetClip(engine::AudioClip{fireSnd, 0.0f});
  if (sources.size() > 1) sources[1]->SetClip(engine::AudioClip{reloadSnd, 0.0f});

  const int ignoreRaycast = engine::LayerMask::NameToLayer("Ignore Raycast");
  // A negative answer means the layer name is unknown; layer 2 is used then.
  SetTreeTagAndLayer(*copy, ignoreRaycast >= 0 ? ignoreRaycast : 2);
  engine::GameObject* flash = LastNamed(*copy, "muzzle_flash");
  engine::GameObject* gun = LastNamed(*copy, rwi->GunTransformName);
  if (!gun) {
    engine::Log::Error("LoadWeaponModel: the weapon '" + rwi->WeaponID + "' has no object " + rwi->GunTransformName);
    engine::Destroy(*copy);
    return;
  }
  if (!IsCurrentWeaponMelee) {
    // The muzzle effect is built when there is none; one that still exists is moved over to the
    // new gun.
    if (!particleMuzzleObj)
      if (engine::GameObject* muzzle = engine::Instantiate(kMuzzleTemplate)) {
        muzzle->SetLayer(0);
        for (engine::ParticleSystem* system : muzzle->GetComponentsInChildren<engine::ParticleSystem>(true)) {
          system->gameObject().SetLayer(0);
          system->main().loop = false;
          system->transform().SetLocalPosition({0, 0, 0});
          system->Stop();
        }
        particleMuzzleObj = muzzle;
      }
    if (flash) flash->transform().SetParent(&gun->transform(), false);
    if (engine::GameObject* muzzle = particleMuzzleObj.Get()) {
      muzzle->transform().SetParent(&gun->transform(), false);
      muzzle->transform().SetLocalPosition(rwi->MuzzlePosition);
      muzzle->transform().SetLocalEulerAngles(rwi->MuzzleRotation);
    }
    if (flash) engine::Destroy(*flash);
  }
  gun->SetName(rwi->WeaponID);
  // The gun has to leave the copy before the copy is destroyed below, or it would go with it.
  // Scale, position and rotation follow the new parent because the row gives them relative to the
  // hand holder.
  gun->transform().SetParent(holder, false);
  gun->transform().SetLocalScale({rwi->Scale, rwi->Scale, rwi->Scale});
  gun->transform().SetLocalPosition(rwi->WeaponPosition);
  gun->transform().SetLocalEulerAngles(rwi->WeaponRotation);
  engine::Destroy(*copy);
  currentWeaponObj = gun;

  engine::Animator* animator = PlayerAvatar ? PlayerAvatar->GetComponentInChildren<engine::Animator>(true) : nullptr;
  if (IsCurrentWeaponMelee) {
    engine::Log::Warning("Disabling aim, is melee");
    if (animator) animator->SetFloat("Stance", STANCE_MELEE);
  } else if (animator) {
    animator->SetFloat("Stance", HasPistol ? STANCE_PISTOL : STANCE_RIFLE);
  }
}

void RemotePlayer::SpawnCustomization(const std::string& itemId) {
  if (IsMine) return;
  // Compares object names, which works because the name is set to the item id below. A repeated
  // call for the same item builds nothing.
  if (customObj1 && customObj1->name() == itemId) {
    engine::Log::Warning("SpawnCustomization: customObj1 not null and equals id " + itemId);
    return;
  }
  // The id picks the template this peer builds: only a worn item of the catalogue that this
  // character has a placement for.
  const std::optional<CustomizationModelData> row = PlayerCharacter::FindPlacement(Character, itemId);
  if (!WeaponRules::IsCatalogueHeadWear(itemId) || !row || !engine::Resources::HasTemplate(itemId)) {
    engine::Log::Warning("SpawnCustomization: refused the item '" + itemId + "'");
    return;
  }
  engine::Transform* head = bodyParts ? bodyParts->GetBodyPart(BodyPartType::HEAD) : nullptr;
  if (!head) {
    engine::Log::Error("SpawnCustomization: parent is null! ParentTransform name: " + row->ParentTransform);
    return;
  }
  engine::GameObject* worn = engine::Instantiate(itemId);
  if (!worn) return;
  worn->SetName(itemId);
  PlayerCharacter::Place(worn->transform(), *head, *row);
  worn->SetActive(true);
  customObj1 = worn;
}

