#pragma once

// The three characters' player objects, named by their PrefabName.
void RegisterPlayerTemplates();
// One weapon object per weapon item id of the built-in item list.
void RegisterWeaponTemplates();
class RemotePlayer;
namespace engine {
class GameObject;
}
// The avatar another peer sees: bones, hands and hit zones under the player's model.
void BuildRemoteAvatar(engine::GameObject& model, RemotePlayer& avatar);
// The muzzle effect and head-wear models of remote avatars.
void RegisterRemoteModelTemplates();
// The local player's named sounds.
void RegisterPlayerSounds();
