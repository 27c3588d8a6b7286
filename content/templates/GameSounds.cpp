/*
 * Turns a table of sound names and clip lengths into audio groups and registers each one with
 * AudioManager. Sounds builds the table and RegisterGameSounds walks it, making a one-clip group
 * per row; the ambience flag decides both the bus and whether the group loops.
 */
#include "content/templates/Templates.h"

#include "core/SoundManagerWrapper.h"
#include "engine/audio/AudioManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

struct Sound {
  // A view, not a copy: the text must outlive the table. RegisterGameSounds makes its own strings
  // from it.
  std::string_view name;
  float length;
  bool ambience = false;  // looped on the music bus
};

// The sounds the menus, the zombies, the explosives and the announcer play by name.
std::vector<Sound> Sounds() {
  using S = SoundManagerWrapper;
  return {
      {S::SHOTGUN_UI_CLICK, 0.3f},     {S::UI_TRANSACTION, 0.8f},   {S::UI_UPGRADE, 1.0f},
      {S::UI_CLICK_MOVING, 0.3f},      {S::UI_INCREASE_POINT, 0.1f}, {S::COLLECT_CASH, 0.7f},
      {S::COLECT_PACKAGE, 0.6f},           {S::LEVEL_REACHED, 2.0f},    {S::BIG_EXPLODE, 2.5f},
      {S::METAL_EXPLODE, 2.0f},            {S::ZOMBIE_ATTACK, 0.8f},        {S::BOSS_ATTACK, 1.2f},
      {S::ZOMBIE_DIE, 1.2f},               {S::BOSS_DIE, 2.0f},             {S::HEADSHOT_GIB, 0.6f},
      {S::SMACK_TALK, 0.4f},               {S::WHOOSH, 0.3f},               {S::FLESH_BULLET_IMPACT, 0.3f},
      {S::AMBIENCE_RUINED_CITY, 60.0f, true},                        {S::AMBIENCE_HOSPITAL, 60.0f, true},
      {S::MISSION_COMPLETE, 3.0f},     {S::ANNOUNCER_PLAY, 1.5f},   {S::IMPACT_FLASH, 0.3f},
      {S::UI_EXPLODE, 0.8f},           {S::UI_CLICK, 0.2f},         {S::UI_CLICK_LARGE, 0.3f},
      {S::VICTORY, 3.0f},              {S::MINE_EXPLOSION, 2.0f},       {S::MINE_BEEP, 0.2f},
      {S::SWING, 0.4f},                    {S::WEAPON_SWITCH, 0.4f},        {S::DYING_MALE, 2.5f},
  };
}

}  // namespace

void RegisterGameSounds() {
  for (const Sound& sound : Sounds()) {
    engine::AudioClipGroup group;
    group.name = std::string(sound.name);
    // AMBIENCE_HOSPITAL, for example, is marked true, so it goes to the music bus and loops, while
    // UI_CLICK leaves the flag out and plays once on the effects bus.
    group.bus = std::string(sound.ambience ? engine::AudioManager::MUSIC : engine::AudioManager::SFX);
    group.loop = sound.ambience;
    group.clips.push_back(engine::AudioClip{std::string(sound.name), sound.length});
    engine::AudioManager::RegisterGroup(std::move(group));
  }
}
