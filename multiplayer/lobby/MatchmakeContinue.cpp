/*
 * Runs when the component starts: with the static IsNextGame flag set and a network manager
 * present it joins the next game, otherwise it just logs.
 */
#include "multiplayer/lobby/MatchmakeContinue.h"

#include "core/Helpers.h"
#include "multiplayer/NetworkManager.h"

void MatchmakeContinue::Start() {
  Helpers::DebugLog("MatchmakeContinue: next game " + std::string(NetworkManager::IsNextGame ? "yes" : "no"));
  if (!NetworkManager::IsNextGame) return;
  if (NetworkManager* network = NetworkManager::Instance()) network->JoinNextGame();
}
