/*
 * Builds the solid geometry and gameplay markers that the map scenes are laid out from. Ground,
 * Block, Cover, Platform and Ramp work out a centre and size and pass them to Box, which creates
 * the object with its collider, renderer and surface tag. Spawn points, item points and flag spots
 * are separate objects without colliders. Level has to run before PlayerSpawn, because the object
 * it returns becomes the parent of the player spawn points.
 */
#include "content/scenes/maps/MapKit.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "missions/LevelManager.h"
#include "missions/objects/ItemSpawnPoint.h"
#include "missions/waves/EnemySpawnPoint.h"
#include "player/manager/PlayerSpawnPoint.h"
#include "ui/UITexture.h"

#include <cmath>

namespace {

constexpr float kWallThickness = 1.0f;
// Measured at right angles to the slope; the slab hangs below the walkable face, so changing this
// leaves the walking surface where it is.
constexpr float kRampThickness = 0.4f;
// How far a ramp's top runs onto the deck it serves.
constexpr float kRampOverlap = 0.3f;

}  // namespace

// The position is the middle of the box, not its base, so callers that stand a piece on the ground
// pass half its height as y.
engine::GameObject& MapKit::Box(const std::string& name, const engine::Vector3& center, const engine::Vector3& size,
                                std::string_view tag, float yaw) {
  engine::GameObject& object = engine::GameObject::Create(name);
  object.transform().SetPositionAndRotation(center, engine::Euler(0.0f, yaw, 0.0f));
  auto& box = object.AddComponent<engine::BoxCollider>();
  box.SetSize(size);
  box.SetNavigationStatic(true);
  object.AddComponent<engine::Renderer>();
  object.SetTag(tag);
  return object;
}

// The walls stand outside the play area, so their inner faces lie exactly on its border. For 80 by
// 60 the north wall is centred at z = 30.5 and the east wall at x = 40.5. The floor grows to 82 by
// 62 to reach under them.
void MapKit::Ground(float sizeX, float sizeZ, std::string_view floorTag, std::string_view wallTag) {
  const float hx = sizeX / 2.0f;
  const float hz = sizeZ / 2.0f;
  const float wy = WALL_HEIGHT / 2.0f;
  const float t = kWallThickness;
  Box("Floor", {0, -0.5f, 0}, {sizeX + 2 * t, 1, sizeZ + 2 * t}, floorTag);
  // The north and south walls are longer by two thicknesses and fill the corners, so the east and
  // west walls need only the plain sizeZ.
  Box("WallNorth", {0, wy, hz + t / 2}, {sizeX + 2 * t, WALL_HEIGHT, t}, wallTag);
  Box("WallSouth", {0, wy, -hz - t / 2}, {sizeX + 2 * t, WALL_HEIGHT, t}, wallTag);
  Box("WallEast", {hx + t / 2, wy, 0}, {t, WALL_HEIGHT, sizeZ}, wallTag);
  Box("WallWest", {-hx - t / 2, wy, 0}, {t, WALL_HEIGHT, sizeZ}, wallTag);
}

engine::GameObject& MapKit::Block(const std::string& name, float x, float z, float sizeX, float sizeZ, float height,
                                  std::string_view tag, float yaw) {
  return Box(name, {x, height / 2.0f, z}, {sizeX, height, sizeZ}, tag, yaw);
}

// The length lies along the box's own x axis and the 0.5 depth along z. A yaw of 0 therefore gives
// a wall running east to west, and 90 one running north to south.
engine::GameObject& MapKit::Cover(const std::string& name, float x, float z, float length, float yaw,
                                  std::string_view tag) {
  return Box(name, {x, COVER_HEIGHT / 2.0f, z}, {length, COVER_HEIGHT, 0.5f}, tag, yaw);
}

// Takes no yaw, so the deck's edges stay parallel to the axes and a ramp climbing at a multiple of
// 90 degrees meets them squarely.
engine::GameObject& MapKit::Platform(const std::string& name, float x, float z, float sizeX, float sizeZ, float height,
                                     std::string_view tag) {
  return Box(name, {x, height / 2.0f, z}, {sizeX, height, sizeZ}, tag);
}

// The foot is given and the top follows from yaw and run, so the caller must place the foot to
// make the top meet the deck. In the hangar map the foot is at z = -16.8 and the run is 7, which
// puts the top at z = -9.8, just inside the deck edge at -10. The run must be above zero, or the
// slope is vertical and has no usable up direction.
engine::GameObject& MapKit::Ramp(const std::string& name, float x, float z, float yaw, float run, float height,
                                 float width, std::string_view tag) {
  const engine::Vector3 across = engine::Rotate(engine::Euler(0.0f, yaw, 0.0f), engine::Vec3::Forward);
  const engine::Vector3 bottom{x, 0.0f, z};
  const engine::Vector3 top = bottom + across * run + engine::Vector3{0, height, 0};
  const engine::Vector3 slope = engine::Normalized(top - bottom);
  // The overlap is added along the slope, not along the ground: a run of 7 and a height of 2.6
  // give about 7.47, so the box is about 7.77 long.
  const float length = engine::Distance(top, bottom) + kRampOverlap;
  // Turns the box's z axis up the slope, which is why the length is the z size and the width the x
  // size below.
  const engine::Quaternion rotation = engine::LookRotation(slope, engine::Vec3::Up);
  const engine::Vector3 normal = engine::Rotate(rotation, engine::Vec3::Up);
  // The box's top face runs from the foot to just past the deck's edge.
  const engine::Vector3 center = bottom + slope * (length / 2.0f) - normal * (kRampThickness / 2.0f);
  engine::GameObject& ramp = Box(name, center, {width, kRampThickness, length}, tag);
  // Box can only turn about the vertical, so the tilt replaces the rotation it set. The centre was
  // already worked out for the tilted box and stays as it is.
  ramp.transform().SetRotation(rotation);
  return ramp;
}

// Each call creates a new level manager and new cameras, so a map calls it once.
engine::GameObject& MapKit::Level(std::string_view scene) {
  engine::GameObject& level = engine::GameObject::Create("LevelManager");
  LevelManager& manager = level.AddComponent<LevelManager>();

  engine::GameObject& camera = engine::GameObject::Create("SceneCamera");
  camera.transform().SetPosition({0, 30, 0});
  camera.transform().SetRotation(engine::Euler(90.0f, 0.0f, 0.0f));
  manager.sceneCam = camera.AddComponent<engine::Camera>();
  engine::GameObject& spectate = engine::GameObject::Create("SpectateCamera");
  spectate.transform().SetPosition({0, 20, 0});
  engine::Camera& spectator = spectate.AddComponent<engine::Camera>();
  // Starts switched off, which leaves the scene camera as the only enabled one of the two.
  spectator.SetEnabled(false);
  manager.spectateCam = spectator;

  // The loading picture shown until the gameplay scene is up is the map's own picture.
  engine::GameObject& loading = engine::GameObject::Create("LoadingUI");
  // A scene without an icon name still gets its LoadingUI object, just with no texture on it, so
  // manager.loadingUI is assigned either way.
  if (const auto picture = LevelManager::GetIconName(scene)) {
    engine::Resources::RegisterTexture(std::string(*picture));
    loading.AddComponent<ui::UITexture>().SetMainTexture(std::string(*picture));
  }
  manager.loadingUI = loading;

  engine::GameObject& spawns = engine::GameObject::Create("NormalSpawn");
  // The manager and the caller share this object: points added under it later through PlayerSpawn
  // are reachable from the manager.
  manager.NormalSpawn = spawns;
  return spawns;
}

PlayerSpawnPoint& MapKit::PlayerSpawn(engine::GameObject& normalSpawn, const std::string& name, float x, float z,
                                      float yaw) {
  engine::GameObject& object = engine::GameObject::Create(name, &normalSpawn.transform());
  object.transform().SetPositionAndRotation({x, 0.1f, z}, engine::Euler(0.0f, yaw, 0.0f));
  return object.AddComponent<PlayerSpawnPoint>();
}

// The point stands 1 above the ground and has no parent, unlike a player spawn point. The delay
// and the once flag are set on the component after it has been added.
EnemySpawnPoint& MapKit::EnemySpawn(const std::string& name, float x, float z, float yaw, float delay, bool once) {
  engine::GameObject& object = engine::GameObject::Create(name);
  object.transform().SetPositionAndRotation({x, 1.0f, z}, engine::Euler(0.0f, yaw, 0.0f));
  auto& point = object.AddComponent<EnemySpawnPoint>();
  point.Delay = delay;
  point.SpawnOnceOnStart = once;
  return point;
}

// The surface is not looked up, so it has to repeat the height of the deck below. For a deck at
// 2.6 the point ends up at y = 2.9.
ItemSpawnPoint& MapKit::ItemSpawn(const std::string& name, float x, float z, float surface) {
  engine::GameObject& object = engine::GameObject::Create(name);
  object.transform().SetPosition({x, surface + 0.3f, z});
  return object.AddComponent<ItemSpawnPoint>();
}

// These objects carry no component, so their names are what tells them apart and must not be
// changed on one side only.
void MapKit::FlagLocations(float redX, float redZ, float blueX, float blueZ) {
  engine::GameObject::Create("RedFlagLoc").transform().SetPosition({redX, 0.0f, redZ});
  engine::GameObject::Create("BlueFlagLoc").transform().SetPosition({blueX, 0.0f, blueZ});
}

// The barrel comes from a template looked up by name, which therefore has to be registered before
// a map is built.
engine::GameObject* MapKit::Barrel(float x, float z, float surface) {
  return engine::Instantiate("ExplodingBarrelNew", {x, surface + 0.6f, z}, engine::Identity());
}
