#pragma once

namespace engine {
class GameObject;
}
class MenuManager;

// The equipment screen on the "CharacterWindow" panel: the character on show and its unlock.
void BuildEquipPanel(engine::GameObject& root, MenuManager& menu);
