#pragma once

#include <string_view>

// The local player's health rules, shared by the body component, the match code and the tests:
// plain functions over a small health record.
class PlayerDamageRules {
 public:
  struct Health {
    float hitPoints = 100.0f;
    float maximumHitPoints = 400.0f;
    float timeLastDamaged = 0.0f;
    float gotHitTimer = -1.0f;  // earliest time of the next pain sound
  };

  struct Hit {
    bool applied = false;      // false: the body was already dead
    int shownHealth = 0;       // the health to show, to the nearest whole number (halves to even)
    float bloodAmount = 0.0f;  // the screen-blood amount the hit sets
    std::string_view painSound;  // "pain_large", "pain_small", "drown" or empty (none this time)
    float kickFactor = 0.0f;     // how far the camera turns toward the kick, 0..0.15
    bool died = false;           // health fell below 1
  };

  // Applies damage at time now. painDelay is the random wait before the next pain sound
  // (0.5..0.75 s); pain clips missing means no pain sound.
  static Hit ApplyDamage(Health& health, float damage, float now, bool aiming, bool holdingBreath,
                         bool havePainClips, float painScreenKickAmt, float painDelay);
  // Adds health up to the maximum (a negative amount lowers it); nothing for a dead body.
  // Answers whether anything changed.
  static bool Heal(Health& health, float amount);
  // A random kick of -100..100 degrees pushed out of the near-zero band: 1..49 -> 50, -49..-1 -> -50.
  static int KickDegrees(int drawn);
  static bool IsDead(const Health& health) { return health.hitPoints < 1.0f; }
  // The damage of a fall of that height; nothing without a multiplier.
  static float FallDamage(float distance, float multiplier) { return multiplier > 0 ? distance * multiplier : 0.0f; }
};
