#pragma once

// The HUD pieces of the fight: the floating text, health bar, collectable icon and player label
// that others attach to world objects, the two direction indicators, the HUD's text and
// indicator managers, and the "Particles" and "Pickups" pools.
void RegisterCombatHudTemplates();
// Impact effects and bullet marks by surface, spent casings and the shared muzzle flash.
void RegisterWeaponEffectTemplates();
// The named sounds of weapons, hits and the quick bar.
void RegisterCombatSounds();
