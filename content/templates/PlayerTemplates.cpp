/*
 * Registers one player object per entry of PlayerCharacter::CHARACTERS, under that entry's
 * PrefabName. BuildPlayer does the assembly for all of them, and the model tint is what sets them
 * apart. The local control components are added switched off, whereas RemotePlayer, the rigid body
 * and the capsule are left as created, so whoever takes control of the object has to enable the
 * rest.
 */
#include "content/templates/Templates.h"

#include "core/Layers.h"
#include "core/player/PlayerCharacter.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/WorldRecenter.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/player/RemotePlayer.h"
#include "player/body/DragRigidbody.h"
#include "player/body/FPSPlayer.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/body/Footsteps.h"
#include "player/body/HorizontalBob.h"
#include "player/input/InputControl.h"
#include "player/aim/Ironsights.h"
#include "player/manager/PlayerManager.h"
#include "player/body/VerticalBob.h"

namespace {

void Disabled(engine::Component& component) { component.SetEnabled(false); }

void BuildPlayer(engine::GameObject& root, const engine::Color& modelTint) {
  root.SetTag("Player");
  root.SetLayer(Layers::PLAYER_LAYER);
  // The body first: its death step runs before the others learn of the death.
  auto& body = root.AddComponent<FPSPlayer>();
  body.regenerateHealth = false;
  Disabled(body);
  auto& manager = root.AddComponent<PlayerManager>();
  Disabled(manager);
  auto& avatar = root.AddComponent<RemotePlayer>();
  Disabled(root.AddComponent<Ironsights>());
  auto& hozBob = root.AddComponent<HorizontalBob>();
  hozBob.bobbingSpeed = 14.0f;
  hozBob.bobbingAmount = 0.03f;
  Disabled(hozBob);
  auto& vertBob = root.AddComponent<VerticalBob>();
  vertBob.bobbingSpeed = 14.0f;
  vertBob.bobbingAmount = 0.04f;
  Disabled(vertBob);

  auto& rigid = root.AddComponent<engine::Rigidbody>();
  rigid.SetMass(1.0f);
  // With gravity off, a fall has to be applied by script, and frozen rotation keeps contacts from
  // tipping the capsule over.
  rigid.SetUseGravity(false);
  rigid.SetFreezeRotation(true);
  auto& capsule = root.AddComponent<engine::CapsuleCollider>();
  capsule.SetHeight(2.0f);
  capsule.SetRadius(0.5f);

  auto& walker = root.AddComponent<FPSRigidBodyWalker>();
  // Maximum lets the friction of 1 win against a slicker surface and Minimum lets 0 win against a
  // rougher one.
  walker.highFriction = engine::PhysicMaterial::Make("highFriction", 1.0f, 0.0f, engine::PhysicMaterialCombine::Maximum);
  walker.zeroFriction = engine::PhysicMaterial::Make("zeroFriction", 0.0f, 0.0f, engine::PhysicMaterialCombine::Minimum);
  // Each shift makes one layer's bit and the inversion keeps every layer except 2, the player's
  // and the remote players', so the mask leaves out the walker's own capsule.
  walker.clipMask = ~((1 << 2) | (1 << Layers::PLAYER_LAYER) | (1 << Layers::REMOTE_PLAYER_LAYER));
  Disabled(walker);
  auto& drag = root.AddComponent<DragRigidbody>();
  drag.layersToDrag = (1 << 0) | (1 << Layers::ZOMBIE_CAPSULE_LAYER);  // loose bodies and the zombies
  drag.distance = 0.2f;
  Disabled(drag);
  auto& steps = root.AddComponent<Footsteps>();
  // The step and landing names below are those of the groups made by RegisterPlayerSounds.
  steps.dirtSteps = {"step_dirt_01", "step_dirt_02"};
  steps.woodSteps = {"step_wood_01", "step_wood_02"};
  steps.metalSteps = {"step_metal_01", "step_metal_02"};
  steps.stoneSteps = {"step_stone_01", "step_stone_02"};
  steps.waterSounds = {"step_water_01"};
  steps.climbSounds = {"step_ladder_01"};
  steps.dirtLand = "land_dirt";
  steps.woodLand = "land_wood";
  steps.metalLand = "land_metal";
  steps.stoneLand = "land_stone";
  steps.waterLand = "land_water";
  Disabled(steps);
  Disabled(root.AddComponent<engine::WorldRecenter>());
  Disabled(root.AddComponent<InputControl>());

  engine::GameObject& model = engine::GameObject::Create("PlayerModel", &root.transform());
  model.AddComponent<engine::Renderer>().material.color = modelTint;
  avatar.PlayerAvatar = model;
  BuildRemoteAvatar(model, avatar);
}

}  // namespace

void RegisterPlayerTemplates() {
  const engine::Color tints[] = {{0.45f, 0.5f, 0.35f, 1}, {0.4f, 0.35f, 0.3f, 1}, {0.3f, 0.3f, 0.35f, 1}};
  int i = 0;
  for (const PlayerCharacter& character : PlayerCharacter::CHARACTERS()) {
    // The remainder keeps the index inside the three tints: characters 0, 1 and 2 get their own
    // and a fourth would share the first.
    const engine::Color tint = tints[i++ % 3];
    // The tint is captured by value because the tints array is gone once this function returns.
    engine::Resources::RegisterTemplate(character.PrefabName,
                                        [tint](engine::GameObject& root) { BuildPlayer(root, tint); });
  }
}
