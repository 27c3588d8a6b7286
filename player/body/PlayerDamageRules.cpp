/*
 * Changes a health record for hits and healing, and returns what the screen, sound and camera
 * should show for a hit. A body below 1 hit point counts as dead, so neither damage nor healing
 * alters it.
 */
#include "player/body/PlayerDamageRules.h"

#include "engine/Math.h"

#include <algorithm>

PlayerDamageRules::Hit PlayerDamageRules::ApplyDamage(Health& health, float damage, float now, bool aiming,
                                                      bool holdingBreath, bool havePainClips,
                                                      float painScreenKickAmt, float painDelay) {
  Hit hit;
  if (health.hitPoints < 1.0f) return hit;
  hit.applied = true;
  health.timeLastDamaged = now;
  health.hitPoints -= damage;
  hit.shownHealth = engine::Mathf::RoundToInt(health.hitPoints);
  // Light hits use the smaller divisor and so show more blood for their size: 8 gives 8 / 15 =
  // 0.53, while 12 gives 12 / 20 = 0.6, held to 0.55.
  hit.bloodAmount = std::clamp(damage / (damage > 10.0f ? 20.0f : 15.0f), 0.35f, 0.55f);
  if (now > health.gotHitTimer) {
    if (holdingBreath) {
      hit.painSound = "drown";
    } else if (havePainClips) {
      hit.painSound = (damage > 30.0f || health.hitPoints < 40.0f) ? "pain_large" : "pain_small";
    }
    // The wait restarts even when no sound was chosen.
    health.gotHitTimer = now + painDelay;
  }
  float kick = painScreenKickAmt > 0 ? damage / (painScreenKickAmt * 10.0f) : 0.15f;
  // The cut for aiming comes before the clamp, so a heavy hit can still reach the limit: damage 60
  // with a kick amount of 10 gives 0.6, then 0.2 when aiming, and ends at 0.15.
  if (aiming) kick /= 3.0f;
  hit.kickFactor = std::clamp(kick, 0.0f, 0.15f);
  hit.died = health.hitPoints < 1.0f;
  return hit;
}

bool PlayerDamageRules::Heal(Health& health, float amount) {
  if (health.hitPoints < 1.0f) return false;
  health.hitPoints = std::min(health.maximumHitPoints, health.hitPoints + amount);
  return true;
}

int PlayerDamageRules::KickDegrees(int drawn) {
  if (drawn >= 1 && drawn <= 49) return 50;
  if (drawn <= -1 && drawn >= -49) return -50;
  return drawn;
}
