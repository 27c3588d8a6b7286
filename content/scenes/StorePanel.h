#pragma once

namespace engine {
class GameObject;
}
class MenuManager;

// The store's side of the main menu: the store screen on the "StoreWindow" panel with its
// detail buttons, the equipment screen on the "CharacterWindow" panel with the character unlock,
// the ads manager and the VIP time display.
void BuildStorePanel(engine::GameObject& root, MenuManager& menu);
