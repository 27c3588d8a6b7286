#pragma once

namespace engine {
struct Scene;
}

// The first scene: the backend client, the version label, the busy spinner, the popups and
// the account panel.
void BuildLoadMainScene(engine::Scene& scene);
// The main menu. For now its controller, header name, spinner, popups and account deletion.
void BuildMainMenuScene(engine::Scene& scene);
