// What another peer sees of a player: the avatar's bones, hands and hit zones, the muzzle effect
// of its weapon model and the head-wear models it may wear.
#include "content/templates/Templates.h"

#include "core/Tags.h"
#include "core/items/CustomizationPart.h"
#include "core/player/PlayerCharacter.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "missions/zombies/BodyParts.h"
#include "multiplayer/player/RemotePlayer.h"
#include "multiplayer/player/RemotePlayerHitZone.h"
#include "player/weapons/WeaponRules.h"

#include <set>
#include <string>

namespace {

engine::GameObject& Bone(engine::GameObject& parent, std::string name, const engine::Vector3& at) {
  engine::GameObject& bone = engine::GameObject::Create(std::move(name), &parent.transform());
  bone.transform().SetLocalPosition(at);
  return bone;
}

// A hit zone that shots find: on the body-part layer, a trigger, answering as the player.
void HitZone(engine::GameObject& bone) {
  bone.SetLayer(WeaponRules::BodyPartLayer);
  bone.AddComponent<RemotePlayerHitZone>();
}

}  // namespace

void BuildRemoteAvatar(engine::GameObject& model, RemotePlayer& avatar) {
  engine::GameObject& spine = Bone(model, "Bip01 Spine", {0, 1.1f, 0});
  HitZone(spine);
  auto& flesh = spine.AddComponent<engine::CapsuleCollider>();
  flesh.SetHeight(1.2f);
  flesh.SetRadius(0.3f);
  flesh.SetIsTrigger(true);
  engine::GameObject& head = Bone(spine, "Bip01 Head", {0, 0.55f, 0});
  HitZone(head);
  auto& skull = head.AddComponent<engine::SphereCollider>();
  skull.SetRadius(0.15f);
  skull.SetIsTrigger(true);
  engine::GameObject& left = Bone(spine, "Bip01 L Hand", {-0.3f, 0.1f, 0.3f});
  engine::GameObject& right = Bone(spine, "Bip01 R Hand", {0.3f, 0.1f, 0.3f});
  engine::GameObject& leftHolder = Bone(left, "WeaponHolderLeft", {0, 0, 0});
  engine::GameObject& rightHolder = Bone(right, "WeaponHolderRight", {0, 0, 0});

  auto& parts = model.AddComponent<BodyParts>();
  parts.IsPlayer = true;
  parts.Head = head.transform();
  parts.Spine = spine.transform();
  parts.LeftHand = left.transform();
  parts.RightHand = right.transform();
  parts.WeaponHolderLeft = leftHolder.transform();
  parts.WeaponHolderRight = rightHolder.transform();
  parts.YRot = spine.transform();
  parts.bodyParts.clear();
  parts.Init();
  avatar.bodyParts = parts;
  avatar.bodyCollider = static_cast<engine::Collider&>(skull);
  avatar.fleshCollider = static_cast<engine::Collider&>(flesh);
}

void RegisterRemoteModelTemplates() {
  // A remote weapon model is marked so that shots leave no marks on it.
  Tags::Register();
  engine::Resources::RegisterTemplate("particleMuzzleNew", [](engine::GameObject& root) {
    engine::GameObject& flash = engine::GameObject::Create("muzzleFlash", &root.transform());
    auto& system = flash.AddComponent<engine::ParticleSystem>();
    system.main().duration = 0.05f;
    system.main().playOnAwake = false;
  });
  // One model per head item a character can wear; the placement table says where it sits.
  std::set<std::string> ids;
  for (const auto& [type, rows] : PlayerCharacter::CHAR_DATA())
    for (const CustomizationModelData& row : rows) ids.insert(row.ID);
  for (const std::string& id : ids) {
    if (engine::Resources::HasTemplate(id)) continue;
    engine::Resources::RegisterTemplate(id, [](engine::GameObject& root) {
      root.AddComponent<engine::Renderer>();
      root.AddComponent<CustomizationPart>();
    });
  }
}
