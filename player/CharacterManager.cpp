/*
 * Stores the local player's icon, health and armour exactly as given; values are not clamped to
 * their maximums.
 */
#include "player/CharacterManager.h"

void CharacterManager::SetIconLocal(const std::string& icon, int sizeX, int sizeY) {
  localIcon = icon;
  localIconX = sizeX;
  localIconY = sizeY;
}

void CharacterManager::SetHealthLocal(int health, int maxHealth) {
  localHealth = health;
  localMaxHealth = maxHealth;
}

void CharacterManager::SetArmor(int armor, int maxArmor) {
  localArmor = armor;
  localMaxArmor = maxArmor;
}
