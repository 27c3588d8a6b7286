#pragma once

namespace engine {
struct Scene;
}

// The first scene: the backend client, the version label, the busy spinner, the popups and
// the account panel.
void BuildLoadMainScene(engine::Scene& scene);
// The main menu. For now its controller, header name, spinner, popups and account deletion.
void BuildMainMenuScene(engine::Scene& scene);
// The gameplay scene, loaded additively over a map: the mission controller, the network manager
// with the camera rig, the HUD and the touch controls.
void BuildGameScene(engine::Scene& scene);
// A small yard for the player's tests and benchmarks.
void BuildPlayerTestMapScene(engine::Scene& scene);
