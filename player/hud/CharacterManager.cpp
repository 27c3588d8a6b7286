/*
 * Keeps the team-mate panels and the local player's panel in step with the match. While refreshing
 * is on, a coroutine asks the match for icons and scores every 2 s, and CheckIfRefreshNeeded takes
 * a player list and either updates health or rebuilds the panels. The panels hold the shared
 * state: IsActive and PlayerID tell which are in use and for whom. Setters for the local player
 * skip a missing panel.
 */
#include "player/hud/CharacterManager.h"

#include "core/Helpers.h"
#include "engine/GameObject.h"
#include "player/manager/MatchSession.h"
#include "player/manager/MissionSession.h"
#include "player/hud/UIPlayerHUD.h"

#include <string>

namespace {
constexpr int SurvivalCoop = 0;
constexpr int TeamSurvival = 1;
}  // namespace

bool CharacterManager::IsCharacterGame() const {
  return CurrentGameMode == SurvivalCoop || CurrentGameMode == TeamSurvival;
}

bool CharacterManager::IsTeamGame() const { return CurrentGameMode == TeamSurvival; }

// Outside the team mode the answer is no, even for an equal team number.
bool CharacterManager::AreTeamMates(int team) const { return IsTeamGame() && team == localTeam; }

// Looks up each panel's player in the room by id and fails on the first whose team no longer
// matches. An id absent from the room does not fail the test; the caller compares the head count
// separately.
bool CharacterManager::AreStillTeamMates(const std::vector<TeamMate>& room) const {
  for (const auto& entry : teamMates) {
    if (!entry) continue;
    for (const TeamMate& player : room)
      if (player.cloudId == entry->PlayerID && !AreTeamMates(player.team)) {
        Helpers::DebugLogWarning("AreStillTeamMates: " + player.id + " are no longer teamamates ");
        return false;
      }
  }
  return true;
}

int CharacterManager::GetActiveTeamMatesHUDs() const {
  int n = 0;
  for (const auto& entry : teamMates)
    if (entry && entry->IsActive && entry->gameObject().activeSelf()) ++n;
  return n;
}

void CharacterManager::StartHUDRefresh() {
  refreshHuds = false;
  // Ending the running loop first keeps repeated starts from stacking several loops. The flag must
  // be true again before Refresh begins, because its loop tests it.
  StopAllCoroutines();
  refreshHuds = true;
  StartCoroutine(Refresh());
}

void CharacterManager::StopHUDRefresh() {
  refreshHuds = false;
  StopAllCoroutines();
}

engine::Routine CharacterManager::Refresh() {
  while (refreshHuds) {
    // The wait comes first, so the first refresh happens 2 s after the start.
    co_await engine::WaitForSeconds(2.0f);
    // Fetched anew after each wait, since the mission may change during the pause and a pointer
    // kept across it could go stale.
    const MissionSession* mission = MissionSession::Current();
    if (mission && mission->GameEnded()) {
      StopHUDRefresh();
      // StopHUDRefresh does not leave this function, so without the return this round would still
      // refresh icons and scores.
      co_return;
    }
    if (MatchSession* match = MatchSession::Current()) {
      if (IsCharacterGame()) match->RefreshPlayersIcons();
      // The score follows the mission's own team setting, not this class's game mode.
      if (mission && mission->IsTeamGame()) match->RefreshTeamScore();
    }
  }
}

void CharacterManager::CheckIfRefreshNeeded(const std::vector<TeamMate>& players) {
  if (static_cast<int>(players.size()) != GetActiveTeamMatesHUDs() || !AreStillTeamMates(players)) {
    // Clearing before filling removes players who left: going from 3 players to 2 must leave the
    // third panel hidden.
    DeactivateAll();
    SetAllPlayers(players);
    return;
  }
  for (const TeamMate& p : players)
    SetHealthForPlayer(p.nickname, static_cast<int>(p.health), static_cast<int>(p.maxHealth));
}

void CharacterManager::SetAllPlayers(const std::vector<TeamMate>& players) {
  // Players and panels are paired by index. With 5 players and 4 panels the fifth is not shown,
  // and an empty panel slot uses up its player.
  for (std::size_t i = 0; i < players.size() && i < teamMates.size(); ++i) {
    UIPlayerHUD* entry = teamMates[i].Get();
    if (!entry) continue;
    const TeamMate& p = players[i];
    entry->gameObject().SetActive(true);
    entry->IsActive = true;
    entry->SetPlayerName(p.nickname);
    entry->PlayerID = p.cloudId;
    // The casts drop the fraction, so a health of 99.9 is passed on as 99.
    entry->SetHealth(static_cast<int>(p.health), static_cast<int>(p.maxHealth));
    // The range check guards the index below; a team of -1 or one past the palette leaves the
    // panel's colour as it was.
    if (IsTeamGame() && p.team >= 0 && static_cast<std::size_t>(p.team) < teamColors.size())
      entry->SetPlayerColor(teamColors[static_cast<std::size_t>(p.team)]);
    entry->SetPlayerIcon(p.icon, p.iconX, p.iconY);
  }
}

void CharacterManager::DeactivateAll() {
  for (const auto& ref : teamMates) {
    UIPlayerHUD* entry = ref.Get();
    if (!entry) continue;
    entry->IsActive = false;
    // Name and id are cleared as well as hidden, so later lookups do not match a player who is no
    // longer shown.
    entry->SetPlayerName("");
    entry->PlayerID.clear();
    entry->gameObject().SetActive(false);
  }
}

// The name is the key here, not the id: the first panel that carries it takes the value, and an
// unknown name changes nothing.
void CharacterManager::SetHealthForPlayer(const std::string& playerName, int health, int maxHealth) {
  for (const auto& entry : teamMates)
    if (entry && entry->PlayerName == playerName) {
      entry->SetHealth(health, maxHealth);
      return;
    }
}

void CharacterManager::SetIconForPlayer(const std::string& playerName, const std::string& icon, int x, int y) {
  for (const auto& entry : teamMates)
    if (entry && entry->PlayerName == playerName) {
      entry->SetPlayerIcon(icon, x, y);
      return;
    }
}

void CharacterManager::SetIconLocal(const std::string& icon, int sizeX, int sizeY) {
  // The values are stored even when there is no panel, so they are not lost with the skipped call.
  localIcon = icon;
  localIconX = sizeX;
  localIconY = sizeY;
  if (localPlayer) localPlayer->SetPlayerIcon(icon, sizeX, sizeY);
}

void CharacterManager::SetNameLocal(const std::string& name) {
  localName = name;
  if (localPlayer) localPlayer->SetPlayerName(name);
}

void CharacterManager::SetHealthLocal(int health, int maxHealth) {
  localHealth = health;
  localMaxHealth = maxHealth;
  if (localPlayer) localPlayer->SetHealth(health, maxHealth);
}

void CharacterManager::SetCashLocal(int cash) {
  localCash = cash;
  // Goes on as text to the overload below, which stores nothing itself; calling that one directly
  // leaves localCash unchanged.
  SetCashLocal(std::to_string(cash));
}

void CharacterManager::SetCashLocal(const std::string& cash) {
  if (localPlayer) localPlayer->AddCash(cash);
}

void CharacterManager::SetArmor(int armor, int maxArmor) {
  localArmor = armor;
  localMaxArmor = maxArmor;
  if (localPlayer) localPlayer->SetArmor(armor, maxArmor);
}

// Colours are not stored, unlike the name, icon, health and armour, so a call without a panel
// leaves no trace.
void CharacterManager::SetColorLocal(const engine::Color& c) {
  if (localPlayer) localPlayer->SetPlayerColor(c);
}

void CharacterManager::SetHealthColorLocal(const engine::Color& c) {
  if (localPlayer) localPlayer->SetHealthLabelColor(c);
}

void CharacterManager::SetHealBuddyButton(bool shown) {
  if (healBuddyButton) healBuddyButton->SetActive(shown);
}
