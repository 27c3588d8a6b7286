#pragma once

namespace engine {
class GameObject;
}
class MenuManager;

// The achievements and daily-challenge panels, the ads manager and the VIP time display.
void BuildRewardPanels(engine::GameObject& root, MenuManager& menu);
