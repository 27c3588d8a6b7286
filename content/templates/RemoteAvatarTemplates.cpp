// What another peer sees of a player's weapon: the muzzle effect of its weapon model and the
// head-wear models it may wear.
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
