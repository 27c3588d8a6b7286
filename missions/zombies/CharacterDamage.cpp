/*
 * Subtracts damage from its own hit points and has the zombie die when they reach zero; later hits
 * are ignored, so Die is called once.
 */
#include "missions/zombies/CharacterDamage.h"

#include "missions/zombies/AIZombie.h"

void CharacterDamage::Start() { aizombie = GetComponent<AIZombie>(); }

void CharacterDamage::ApplyDamage(float damage, const engine::Vector3& direction, const engine::Vector3& attackerPos) {
  if (hitPoints <= 0) return;
  // Clamped at zero: 30 points less 50 damage leaves 0, not -20.
  hitPoints = hitPoints - damage > 0 ? hitPoints - damage : 0;
  attackDir2 = direction;
  attackerPos2 = attackerPos;
  if (hitPoints <= 0 && aizombie) aizombie->Die();
}
