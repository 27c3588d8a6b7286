#pragma once

namespace engine {
class GameObject;
}

// The match's part of the gameplay HUD: the feed, the spectator with its camera rig and early
// respawn, the flags' room link and the centre message the flags show.
void BuildMatchHud(engine::GameObject& hud, engine::GameObject& managers);
