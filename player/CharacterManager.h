#pragma once

#include "core/Singleton.h"

#include <string>

// The team-mate HUD's local entry: what the local player shows of itself (icon, name, health,
// cash, armour). The other players' entries come with the match.
class CharacterManager : public Singleton<CharacterManager> {
 public:
  std::string localIcon;
  int localIconX = 0;
  int localIconY = 0;
  std::string localName;
  int localHealth = 0;
  int localMaxHealth = 0;
  int localCash = 0;
  int localArmor = 0;
  int localMaxArmor = 0;
  bool IsCharacterGame = false;

  void SetIconLocal(const std::string& icon, int sizeX, int sizeY);
  void SetNameLocal(const std::string& name) { localName = name; }
  void SetHealthLocal(int health, int maxHealth);
  void SetCashLocal(int cash) { localCash = cash; }
  void SetArmor(int armor, int maxArmor);
  // Hides the other players' entries.
  void DeactivateAll() {}
};
