#pragma once

namespace engine {
class GameObject;
}

// The match's pause and results panel under the gameplay HUD: tabs, scoreboards, the player's
// own results, the in-match shop and the panel's buttons; the HUD's pause button opens it.
void BuildMatchPanels(engine::GameObject& hud);
