#pragma once

#include "engine/Math.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}
class EnemySpawnPoint;
class ItemSpawnPoint;
class LevelManager;
class PlayerSpawnPoint;

// The pieces every map is made of. Ground level is y = 0; positions on the ground are given as
// (x, z). Solid pieces are static, surface-tagged box colliders that the navigation mesh bakes
// from and that block the spawn points' sight lines.
class MapKit {
 public:
  static constexpr float WALL_HEIGHT = 5.0f;
  static constexpr float COVER_HEIGHT = 1.2f;

  MapKit() = delete;

  // A static box by its centre and full size, turned by yaw degrees about the vertical.
  static engine::GameObject& Box(const std::string& name, const engine::Vector3& center, const engine::Vector3& size,
                                 std::string_view tag, float yaw = 0.0f);
  // The ground, its top at y = 0, and four walls around it; the play area is sizeX by sizeZ
  // around the origin.
  static void Ground(float sizeX, float sizeZ, std::string_view floorTag, std::string_view wallTag);
  // A building, container or trailer standing on the ground: a solid block of the given
  // footprint and height, centred at (x, z).
  static engine::GameObject& Block(const std::string& name, float x, float z, float sizeX, float sizeZ, float height,
                                   std::string_view tag, float yaw = 0.0f);
  // A low wall to crouch behind, `length` long, facing along yaw.
  static engine::GameObject& Cover(const std::string& name, float x, float z, float length, float yaw = 0.0f,
                                   std::string_view tag = "Stone");
  // A walkable deck whose top is at `height`.
  static engine::GameObject& Platform(const std::string& name, float x, float z, float sizeX, float sizeZ, float height,
                                      std::string_view tag);
  // A ramp from ground (x, z) up to `height`, climbing along yaw over `run` metres; its upper end
  // reaches a little over the edge it meets so the walkable surfaces join.
  static engine::GameObject& Ramp(const std::string& name, float x, float z, float yaw, float run, float height,
                                  float width, std::string_view tag);

  // The map's level manager, with its spawn parent, its scene camera and its loading picture.
  // Returns the object the player spawn points go under.
  static engine::GameObject& Level(std::string_view scene);
  static PlayerSpawnPoint& PlayerSpawn(engine::GameObject& normalSpawn, const std::string& name, float x, float z,
                                       float yaw);
  static EnemySpawnPoint& EnemySpawn(const std::string& name, float x, float z, float yaw, float delay,
                                     bool once = false);
  // An item spawn point standing on a surface of height `surface`.
  static ItemSpawnPoint& ItemSpawn(const std::string& name, float x, float z, float surface = 0.0f);
  // The spots where the master plants the red and the blue base flag in capture the flag.
  static void FlagLocations(float redX, float redZ, float blueX, float blueZ);
  // An explosive barrel standing on the ground.
  static engine::GameObject* Barrel(float x, float z, float surface = 0.0f);
};
