#pragma once

namespace engine {
class GameObject;
}
class MenuManager;

// The main menu's social screens: the friends panel, the player menu and card, the leaderboard
// panel, the chat window, the rate and share popups, and the managers behind them.
void BuildSocialPanels(engine::GameObject& root, MenuManager& menu);
// The player menu (add or remove a friend, player card, report, rename) on that object.
void BuildPlayerMenu(engine::GameObject& object);
