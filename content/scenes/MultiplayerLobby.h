#pragma once

namespace engine {
class GameObject;
struct Scene;
}  // namespace engine
class MenuManager;

// The multiplayer lobby of the main menu: the room connection's manager, the matchmaking, the
// matchmaking and custom-games panels inside the menu's lobby window, and the menu's
// multiplayer services.
void BuildMultiplayerLobby(engine::GameObject& root, MenuManager& menu);
// The scene between two matches: the network manager, the matchmaking, the start of the next
// game, and the loading screen and notices it shows.
void BuildMatchmakingScene(engine::Scene& scene);
// The ping icon and its label.
void BuildConnectionIndicator(engine::GameObject& parent);
// The menu's multiplayer services of the running engine, installed once per engine.
void InstallMultiplayerServices();
