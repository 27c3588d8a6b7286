#pragma once

#include <string_view>

// The physics layers that weapons, bodies and zombies name in their masks and hit rules.
class Layers {
 public:
  static constexpr std::string_view IGNORE_RAYCAST = "Ignore Raycast";
  static constexpr std::string_view BODY_COLLISION = "BodyCollision";
  static constexpr std::string_view ENEMY_RAGDOLL = "EnemyRagdoll";
  static constexpr std::string_view REMOTE_PLAYER = "RemotePlayer";
  static constexpr std::string_view PLAYER = "Player";
  static constexpr std::string_view FLESH = "Flesh";
  static constexpr std::string_view WORLD_COLLISON = "World Collision";

  // Where the named layers sit. The zombies' body parts are on 25; the numbers content uses for
  // other purposes (9, 13, 15, 18, 19) stay free.
  static constexpr int PLAYER_LAYER = 8;
  static constexpr int REMOTE_PLAYER_LAYER = 10;
  static constexpr int BODY_COLLISION_LAYER = 11;
  static constexpr int FLESH_LAYER = 12;
  static constexpr int WORLD_COLLISION_LAYER = 14;
  static constexpr int ENEMY_RAGDOLL_LAYER = 25;
  // A zombie's movement capsule, which encloses its body parts: shots pass it to reach them,
  // while the player and the world still collide with it.
  static constexpr int ZOMBIE_CAPSULE_LAYER = 20;
  // Triggers a player walks into (the flags): the local player's body touches them, shots pass.
  static constexpr int TOUCH_TRIGGER_LAYER = 16;

  Layers() = delete;

  // Names the layers in the engine (engine::LayerMask). Called once at start-up.
  static void Register();
};
