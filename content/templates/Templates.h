#pragma once

namespace engine {
class GameObject;
struct Color;
}  // namespace engine
class RemotePlayer;

// The three characters' player objects, named by their PrefabName.
void RegisterPlayerTemplates();
// One weapon object per weapon item id of the built-in item list.
void RegisterWeaponTemplates();
class RemotePlayer;
namespace engine {
class GameObject;
}
// The avatar another peer sees: bones, hands and hit zones under the player's model.
// The muzzle effect and head-wear models of remote avatars.
void RegisterRemoteModelTemplates();
// The local player's named sounds.
void RegisterPlayerSounds();
// The named sounds of the menus, zombies, explosives, ambience and announcer.
void RegisterGameSounds();
// The third-person avatar other players see of a player object, with its colliders, label
// pivot, aim point and animator.
void BuildRemoteAvatar(engine::GameObject& root, RemotePlayer& player, const engine::Color& tint);
