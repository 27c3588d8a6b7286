#pragma once

// The three characters' player objects, named by their PrefabName.
void RegisterPlayerTemplates();
// One weapon object per weapon item id of the built-in item list.
void RegisterWeaponTemplates();
// The local player's named sounds.
void RegisterPlayerSounds();
