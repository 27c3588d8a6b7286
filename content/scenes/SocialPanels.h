#pragma once

namespace engine {
class GameObject;
}
class MenuManager;

// The main menu's social screens: the friends panel, the player menu and card, the leaderboard
// panel, the chat window, the rate and share popups, and the managers behind them.
void BuildSocialPanels(engine::GameObject& root, MenuManager& menu);
