#pragma once

namespace engine {
class GameObject;
}
class MenuManager;

// The store's side of the main menu: the store screen on the "StoreWindow" panel with its
// detail buttons, then the equipment screen and the reward panels.
void BuildStorePanel(engine::GameObject& root, MenuManager& menu);
