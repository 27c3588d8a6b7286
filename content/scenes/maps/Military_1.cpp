#include "content/scenes/maps/MapKit.h"
#include "content/scenes/maps/Maps.h"
#include "missions/LevelManager.h"

// An abandoned army base: rows of barracks running north to south, a motor pool of tanks and
// trucks, a command building, sandbag lines and a watchtower deck reached by a ramp. The player
// arrives at the south gate; zombies come from behind the barracks and the command building.
void BuildMilitary_1Scene(engine::Scene& /*scene*/) {
  MapKit::Ground(90, 70, "Dirt", "Metal");
  for (int i = 0; i < 3; ++i) {
    const float x = -30.0f + 10.0f * static_cast<float>(i);
    MapKit::Block("BarracksWest" + std::to_string(i), x, 8, 5, 24, 5, "Wood");
  }
  MapKit::Block("CommandBuilding", 20, 16, 20, 10, 8, "Stone");
  MapKit::Block("Tank", 12, -6, 3.5f, 7, 2.8f, "Metal", 10);
  MapKit::Block("ArmyTruck", 24, -4, 2.6f, 7, 3.2f, "Metal", -15);
  MapKit::Block("Depot", 36, -18, 8, 10, 6, "Metal");
  MapKit::Cover("SandbagsGate", -4, -22, 6, 0, "Dirt");
  MapKit::Cover("SandbagsTank", 6, -12, 4, 90, "Dirt");
  MapKit::Cover("SandbagsBarracks", -14, -8, 5, 0, "Dirt");
  MapKit::Platform("WatchtowerDeck", -36, -24, 5, 5, 2.5f, "Wood");
  MapKit::Ramp("WatchtowerRamp", -36, -15.7f, 180, 6, 2.5f, 2.5f, "Wood");

  engine::GameObject& spawns = MapKit::Level(LevelManager::SCENE_MILITARY);
  MapKit::PlayerSpawn(spawns, "PlayerSpawnGate", -6, -32, 0);
  MapKit::PlayerSpawn(spawns, "PlayerSpawnGate2", 0, -32, 0);

  MapKit::EnemySpawn("EnemySpawnBehindBarracks", -25, 27, 180, 7);
  MapKit::EnemySpawn("EnemySpawnBarracksRow", -35, 14, 90, 8);
  MapKit::EnemySpawn("EnemySpawnBehindCommand", 20, 28, 180, 6);
  MapKit::EnemySpawn("EnemySpawnDepot", 42, -18, 270, 8);
  MapKit::EnemySpawn("EnemySpawnMotorPool", 32, 26, 180, 5, true);

  MapKit::ItemSpawn("ItemWatchtower", -36, -25, 2.5f);
  MapKit::ItemSpawn("ItemMotorPool", 18, -10);
  MapKit::ItemSpawn("ItemBarracksYard", -25, 0);
  MapKit::ItemSpawn("ItemCommandBack", 8, 30);
  MapKit::ItemSpawn("ItemDepotYard", 30, -30);
  MapKit::ItemSpawn("ItemParade", 0, 4);

  MapKit::Barrel(-10, -14);
  MapKit::Barrel(8, 0);
  MapKit::Barrel(28, 6);
  MapKit::Barrel(-38, 2);
}
