#include "content/scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LadderTrigger.h"
#include "engine/physics/Rigidbody.h"
#include "player/manager/PlayerSpawnPoint.h"

namespace {

engine::GameObject& Block(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                          const std::string& tag, const engine::Quaternion& rotation = engine::Identity()) {
  engine::GameObject& object = engine::GameObject::Create(name);
  object.transform().SetPositionAndRotation(position, rotation);
  auto& box = object.AddComponent<engine::BoxCollider>();
  box.SetSize(size);
  object.AddComponent<engine::Renderer>();
  object.SetTag(tag);
  return object;
}

}  // namespace

// A small walled yard for the player's tests: a floor, four walls, a steep slope, a ladder, a
// raised ledge to fall from, a spawn point and loose crates to carry.
void BuildPlayerTestMapScene(engine::Scene& /*scene*/) {
  Block("Floor", {0, -0.5f, 0}, {60, 1, 60}, "Stone");
  Block("WallNorth", {0, 2, 30}, {60, 5, 1}, "Stone");
  Block("WallSouth", {0, 2, -30}, {60, 5, 1}, "Stone");
  Block("WallEast", {30, 2, 0}, {1, 5, 60}, "Wood");
  Block("WallWest", {-30, 2, 0}, {1, 5, 60}, "Wood");
  Block("Slope", {-15, 1, 15}, {8, 0.5f, 10}, "Dirt", engine::Euler(-60.0f, 0.0f, 0.0f));
  Block("Ledge", {20, 5.5f, -20}, {6, 1, 6}, "Metal");

  Block("LadderWall", {-20, 3, -18.9f}, {3, 6, 0.6f}, "Wood");  // the ladder leans on it
  engine::GameObject& ladder = engine::GameObject::Create("Ladder");
  ladder.transform().SetPosition({-20, 3, -20});
  auto& volume = ladder.AddComponent<engine::BoxCollider>();
  volume.SetSize({1.5f, 6, 1.5f});
  volume.SetIsTrigger(true);
  ladder.AddComponent<engine::LadderTrigger>();

  engine::GameObject& spawn = engine::GameObject::Create("PlayerSpawn");
  spawn.transform().SetPosition({-4, 0.5f, -12});  // off the origin, so the spawn offset shows
  spawn.AddComponent<PlayerSpawnPoint>();

  for (int i = 0; i < 3; ++i) {
    engine::GameObject& crate = Block("Crate" + std::to_string(i), {4.0f + 1.5f * static_cast<float>(i), 0.5f, 6}, {1, 1, 1},
                                      "Wood");
    crate.AddComponent<engine::Rigidbody>().SetMass(i == 0 ? 0.2f : 3.0f);
  }
}
