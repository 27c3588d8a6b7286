/*
 * Collects clip-group names as compile-time constants and declares the static calls that play or
 * stop a group by such a name. PlayClickSound and PlayBackSound are shortcuts onto the
 * two-argument PlaySound; the other calls hand their arguments straight to engine::AudioManager.
 * Nothing about a playing sound is kept here, so a group can only be stopped by its name. The
 * compiler cannot check these names against the audio content, so a misspelt one still builds.
 */
#pragma once

#include "engine/Math.h"

#include <string_view>

// Sounds of the audio manager by clip-group name, and the names the game plays.
class SoundManagerWrapper {
 public:
  SoundManagerWrapper() = delete;

  // Both PlayClickSound and PlayBackSound use this name, so changing it changes both sounds.
  static constexpr std::string_view SHOTGUN_UI_CLICK = "ShotgunUIClick";
  // The values follow no single style: capitals, spaces, hyphens and digits vary from one to the
  // next. Copy them exactly, and change one only together with the group it names.
  static constexpr std::string_view UI_TRANSACTION = "0012_ui_transaction";
  static constexpr std::string_view UI_UPGRADE = "Upgrade2";
  static constexpr std::string_view UI_CLICK_MOVING = "ClickZiip";
  static constexpr std::string_view UI_INCREASE_POINT = "points_countSnd";
  static constexpr std::string_view COLLECT_CASH = "cash-register-open-01";
  static constexpr std::string_view COLECT_PACKAGE = "BodyBagClose";
  static constexpr std::string_view RESTORE_HP = "pickup_health_1";
  static constexpr std::string_view LEVEL_REACHED = "LevelUp";
  static constexpr std::string_view HEARTBEAT = "heartbeat-02a";
  static constexpr std::string_view DEAD = "PlayerDead";
  static constexpr std::string_view PAIN_BIG = "pain_large";
  static constexpr std::string_view PAIN_SMALL = "pain_small";
  static constexpr std::string_view BODYFALL = "Body Fall Generic Medium 01";
  static constexpr std::string_view GRENADE_THROW = "grenade_throw";
  static constexpr std::string_view BIG_EXPLODE = "BigExplode";
  static constexpr std::string_view METAL_EXPLODE = "MetalExplosion-1";
  static constexpr std::string_view PICKUP_AMMO = "pickup_ammo";
  static constexpr std::string_view ZOMBIE_ATTACK = "Zombie Attack";
  static constexpr std::string_view BOSS_ATTACK = "BossAttack";
  static constexpr std::string_view ZOMBIE_DIE = "zombie_die";
  static constexpr std::string_view BOSS_DIE = "BossDie";
  static constexpr std::string_view HEADSHOT_GIB = "HeadGib";
  static constexpr std::string_view SMACK_TALK = "Smack";
  static constexpr std::string_view PUNCH_HARD = "Punch Knuckle Bright Hard";
  static constexpr std::string_view WHOOSH = "Whoosh Cloth Soft";
  static constexpr std::string_view FLESH_BULLET_IMPACT = "flesh-bullet-impact-01";
  static constexpr std::string_view AMBIENCE_RUINED_CITY = "Ambience";
  static constexpr std::string_view AMBIENCE_HOSPITAL = "AbandonedChurch_ZA01.4";
  static constexpr std::string_view MISSION_COMPLETE = "FadeOutMissionCompleted";
  static constexpr std::string_view ANNOUNCER_PLAY = "Announcer_Play";

  // Reserved: nothing plays them.
  static constexpr std::string_view UI_BACK = "Back";
  static constexpr std::string_view BLOOD_EXP = "BloodExplosion";
  static constexpr std::string_view IMPACT_FLASH = "Impact Flesh";
  static constexpr std::string_view UI_EXPLODE = "Ui Explode";
  static constexpr std::string_view UI_CLICK = "ui_click";
  static constexpr std::string_view UI_CLICK_LARGE = "ClickLarge";
  static constexpr std::string_view VICTORY = "victory_1";
  static constexpr std::string_view MINE_EXPLOSION = "mineExplosion";
  // Same text as MINE_EXPLOSION, so both constants name one group: StopSound with either also ends
  // what was started through the other.
  static constexpr std::string_view GRANATEN_EXPLOSION = "mineExplosion";
  static constexpr std::string_view MINE_BEEP = "mineBeep";
  static constexpr std::string_view SWING = "Katana_swing";
  static constexpr std::string_view WEAPON_SWITCH = "weaponswitch";
  static constexpr std::string_view DYING_MALE = "BreatheMaleDying_ZA01.101";

  static void PlayClickSound();  // volume 0.9
  static void PlayBackSound();   // the click at full volume
  // Once, not placed in the world, with the group's own pitch.
  static void PlaySound(std::string_view name, float volume);
  // Takes the pitch from the caller. Giving this parameter a default value would make two-argument
  // calls ambiguous with the overload above.
  static void PlaySound(std::string_view name, float volume, float pitch);
  // Played at the given position, unlike the PlaySound overloads; the pitch cannot be chosen here.
  static void PlaySoundAtVector(std::string_view name, const engine::Vector3& position, float volume);
  // Every playing instance of the group.
  static void StopSound(std::string_view name);
};
