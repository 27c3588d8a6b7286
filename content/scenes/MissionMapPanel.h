#pragma once

namespace engine {
class GameObject;
}

// The main menu's mission map (the "Missions" panel with its buttons over the map picture)
// and the briefing window ("PreBattlePanel"), built under the menu's UI root. Also points the
// map's hooks at the menu's player record.
void BuildMissionMapPanel(engine::GameObject& root);
