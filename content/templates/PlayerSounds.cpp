/*
 * Registers one audio group per row of a fixed table, each holding a single clip of the same name.
 */
#include "content/templates/Templates.h"

#include "engine/audio/AudioManager.h"

namespace {

struct Sound {
  const char* name;
  float length;
};

// The local player's named sounds and the length of their clips.
constexpr Sound kSounds[] = {
    {"pain_small", 0.5f},       {"pain_large", 0.8f},        {"PlayerDead", 1.6f},
    {"Body Fall Generic Medium 01", 0.9f},                   {"heartbeat-02a", 0.9f},
    {"pickup_ammo", 0.4f},      {"grenade_throw", 0.6f},     {"step_dirt_01", 0.3f},
    {"step_dirt_02", 0.3f},     {"step_wood_01", 0.3f},      {"step_wood_02", 0.3f},
    {"step_metal_01", 0.3f},    {"step_metal_02", 0.3f},     {"step_stone_01", 0.3f},
    {"step_stone_02", 0.3f},    {"step_water_01", 0.4f},     {"step_ladder_01", 0.35f},
    {"land_dirt", 0.4f},        {"land_wood", 0.4f},         {"land_metal", 0.4f},
    {"land_stone", 0.4f},       {"land_water", 0.5f},
};

}  // namespace

// A row gives name and length and nothing else, so bus and loop keep the AudioClipGroup defaults.
// The step and landing names are the ones BuildPlayer writes into Footsteps; rename them in both
// places.
void RegisterPlayerSounds() {
  for (const Sound& sound : kSounds) {
    engine::AudioClipGroup group;
    group.name = sound.name;
    group.clips.push_back(engine::AudioClip{sound.name, sound.length});
    engine::AudioManager::RegisterGroup(std::move(group));
  }
}
