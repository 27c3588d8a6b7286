#pragma once

namespace engine {
class GameObject;
}
class MenuManager;

// The equipment screen on the "CharacterWindow" panel: the character on show with its head-wear
// and its unlock, the list of owned items by view, the selected item's details and the quick-bar
// slot cells.
void BuildEquipPanel(engine::GameObject& root, MenuManager& menu);
