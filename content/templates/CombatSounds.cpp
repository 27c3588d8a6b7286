/*
 * Holds a fixed table of combat sounds and registers each entry with the audio manager as a clip
 * group. Game code asks for the group's name, and the clips inside are its interchangeable
 * variations. Adding a sound takes only a new row in the table.
 */
#include "content/templates/CombatTemplates.h"

#include "engine/audio/AudioManager.h"

#include <string>
#include <vector>

namespace {

// One row of the table. The pointers refer to string literals, which live as long as the program,
// so nothing has to be freed.
struct Sound {
  const char* name;
  // One length serves every clip of the sound, so variations in a row should last about equally
  // long.
  float length;
  std::vector<const char*> clips;  // empty: one clip named like the sound
};

// The sounds of weapons, hits, casings, the sights and the quick bar. Impact lists hold a few
// variations each, picked at random per hit.
const std::vector<Sound>& Sounds() {
  // Built on the first call and kept afterwards, so the returned reference stays valid.
  static const std::vector<Sound> sounds = {
      {"ObnoxiousFleshHit", 0.4f, {}},
      {"pickup_health_1", 0.6f, {}},
      {"Punch Knuckle Bright Hard", 0.3f, {}},
      {"sights_up", 0.2f, {}},
      {"sights_down", 0.2f, {}},
      {"weapon_switch", 0.4f, {}},
      {"dry_fire", 0.15f, {}},
      {"fire_pistol", 0.5f, {"fire_pistol_01", "fire_pistol_02"}},
      {"fire_smg", 0.35f, {"fire_smg_01", "fire_smg_02"}},
      {"fire_rifle", 0.5f, {"fire_rifle_01", "fire_rifle_02"}},
      {"fire_sniper", 1.2f, {}},
      {"fire_shotgun", 0.9f, {}},
      {"fire_lmg", 0.45f, {"fire_lmg_01", "fire_lmg_02"}},
      {"swing_melee", 0.35f, {"swing_01", "swing_02"}},
      {"reload_pistol", 1.2f, {}},
      {"reload_rifle", 1.8f, {}},
      {"reload_lmg", 3.5f, {}},
      {"reload_shell", 0.45f, {}},
      {"reload_shell_last", 0.9f, {}},
      {"ready_gun", 0.4f, {}},
      {"ready_melee", 0.3f, {}},
      {"shell_drop_01", 0.2f, {}},
      {"shell_drop_02", 0.2f, {}},
      {"shell_drop_03", 0.2f, {}},
      {"impact_default", 0.3f, {"impact_dirt_01", "impact_dirt_02", "impact_dirt_03"}},
      {"impact_metal", 0.35f, {"impact_metal_01", "impact_metal_02", "impact_metal_03"}},
      {"impact_wood", 0.3f, {"impact_wood_01", "impact_wood_02"}},
      {"impact_water", 0.4f, {"impact_water_01", "impact_water_02"}},
      {"impact_glass", 0.5f, {"impact_glass_01", "impact_glass_02"}},
      {"impact_flesh", 0.3f, {"impact_flesh_01", "impact_flesh_02"}},
      {"impact_stone", 0.3f, {"impact_stone_01", "impact_stone_02"}},
      {"impact_default_melee", 0.3f, {"melee_dirt_01", "melee_dirt_02"}},
      {"impact_metal_melee", 0.35f, {"melee_metal_01", "melee_metal_02"}},
      {"impact_wood_melee", 0.3f, {"melee_wood_01", "melee_wood_02"}},
      {"impact_flesh_melee", 0.3f, {"melee_flesh_01", "melee_flesh_02"}},
      {"impact_stone_melee", 0.3f, {"melee_stone_01", "melee_stone_02"}},
  };
  return sounds;
}

}  // namespace

void RegisterCombatSounds() {
  for (const Sound& sound : Sounds()) {
    engine::AudioClipGroup group;
    group.name = sound.name;
    // Without this case a row with an empty list would register a group that has nothing to play.
    if (sound.clips.empty()) {
      group.clips.push_back(engine::AudioClip{sound.name, sound.length});
    } else {
      for (const char* clip : sound.clips) group.clips.push_back(engine::AudioClip{clip, sound.length});
    }
    // The group is created anew on each pass, so it can be moved from here without affecting the
    // next sound.
    engine::AudioManager::RegisterGroup(std::move(group));
  }
}
