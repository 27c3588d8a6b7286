#pragma once

#include "core/Singleton.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>
#include <vector>

class UIPlayerHUD;

// The team-mate HUD: the local player's entry (icon, name, health, cash, armour) and, in the
// cooperative and team-survival matches, one entry per other player, refreshed every 2 s.
class CharacterManager : public Singleton<CharacterManager> {
 public:
  // What the HUD shows of another player of the room.
  struct TeamMate {
    std::string nickname;  // the room-service nickname
    std::string cloudId;   // the backend player id
    std::string id;        // the room-service user id
    float health = 0.0f;
    float maxHealth = 0.0f;
    int team = 0;
    std::string icon;      // the character kind's icon and its size
    int iconX = 0;
    int iconY = 0;
  };

  engine::Ref<engine::GameObject> healBuddyButton;
  engine::Ref<UIPlayerHUD> localPlayer;
  std::vector<engine::Ref<UIPlayerHUD>> teamMates;
  bool refreshHuds = false;
  // The match's mode and the local team; set by the match.
  int CurrentGameMode = 0;
  int localTeam = 0;
  std::vector<engine::Color> teamColors{engine::Color::White(), {0.976f, 0, 0, 1}, {0.082f, 0.631f, 1, 1}};

  // Compatibility with the local entry as numbers.
  std::string localIcon;
  int localIconX = 0, localIconY = 0;
  std::string localName;
  int localHealth = 0, localMaxHealth = 0, localCash = 0, localArmor = 0, localMaxArmor = 0;

  bool IsCharacterGame() const;  // cooperative or team survival
  bool IsTeamGame() const;       // team survival only
  bool AreTeamMates(int team) const;
  // False once a shown player of the room has changed sides.
  bool AreStillTeamMates(const std::vector<TeamMate>& room) const;
  int GetActiveTeamMatesHUDs() const;

  void StartHUDRefresh();
  void StopHUDRefresh();
  void CheckIfRefreshNeeded(const std::vector<TeamMate>& players);
  void SetAllPlayers(const std::vector<TeamMate>& players);
  void DeactivateAll();
  void SetHealthForPlayer(const std::string& playerName, int health, int maxHealth);
  void SetIconForPlayer(const std::string& playerName, const std::string& icon, int x, int y);

  void SetIconLocal(const std::string& icon, int sizeX, int sizeY);
  void SetNameLocal(const std::string& name);
  void SetHealthLocal(int health, int maxHealth);
  void SetCashLocal(int cash);
  void SetCashLocal(const std::string& cash);
  void SetArmor(int armor, int maxArmor);
  void SetColorLocal(const engine::Color& c);
  void SetHealthColorLocal(const engine::Color& c);
  void SetHealBuddyButton(bool shown);

 private:
  engine::Routine Refresh();
};
