/*
 * Opens the network pause panel on its scoreboard when clicked, unless there is no network game,
 * the game has ended or the panel is already active. The message table ties the "OnClick" message
 * to the handler.
 */
#include "multiplayer/results/NetworkPauseButton.h"

#include "frontend/PopupManager.h"
#include "missions/GameManager.h"
#include "multiplayer/results/UIGameResults.h"

void NetworkPauseButton::OnClick() {
  const GameManager* game = GameManager::Instance();
  if (!game || !game->IsNetworkGame() || game->IsGameEnded) return;
  if (const UIGameResults* results = UIGameResults::Instance(); results && results->IsPauseActive) return;
  if (PopupManager* popups = PopupManager::Instance()) popups->ShowNetworkPause(static_cast<int>(UIGameResults::View::Stats));
}

const engine::MessageTable* NetworkPauseButton::Messages() const {
  static const auto table = engine::MessageTable::Of<NetworkPauseButton>({{"OnClick", &NetworkPauseButton::OnClick}});
  return &table;
}
