#include "content/scenes/maps/MapKit.h"
#include "content/scenes/maps/Maps.h"
#include "missions/LevelManager.h"

// Rows of trailers between the park's gate in the south and a tall fence in the north, with a
// shed and a water tower on the flanks and a porch deck between two rows. Zombies come through
// the fence's ends and from behind the shed and the tower.
void BuildTrailer_Park_1Scene(engine::Scene& /*scene*/) {
  MapKit::Ground(70, 70, "Dirt", "Wood");
  for (int i = 0; i < 5; ++i) {
    const float x = -24.0f + 12.0f * static_cast<float>(i);
    MapKit::Block("TrailerFront" + std::to_string(i), x, -12, 9, 3, 3.2f, "Metal");
    MapKit::Block("TrailerBack" + std::to_string(i), x, 12, 9, 3, 3.2f, "Metal");
  }
  for (int i = 0; i < 4; ++i)
    MapKit::Block("TrailerMiddle" + std::to_string(i), -18.0f + 12.0f * static_cast<float>(i), 0, 9, 3, 3.2f, "Metal");
  MapKit::Block("FenceNorth", 0, 22, 56, 0.6f, 4, "Wood");
  MapKit::Block("ShedEast", 28, -20, 6, 8, 4, "Wood");
  MapKit::Block("WaterTower", -28, -18, 6, 6, 8, "Metal");
  MapKit::Cover("WoodPile", -8, -22, 4, 0, "Wood");
  MapKit::Cover("PicnicTable", 8, -22, 3, 0, "Wood");
  MapKit::Platform("PorchDeck", -6, 6, 6, 4, 1.2f, "Wood");
  MapKit::Ramp("PorchSteps", -12.8f, 6, 90, 4, 1.2f, 2.5f, "Wood");

  MapKit::FlagLocations(-30, -28, 30, -30);

  engine::GameObject& spawns = MapKit::Level(LevelManager::SCENE_TRAILER_PARK);
  MapKit::PlayerSpawn(spawns, "PlayerSpawnGate", -3, -32, 0);
  MapKit::PlayerSpawn(spawns, "PlayerSpawnGate2", 2, -32, 0);

  MapKit::EnemySpawn("EnemySpawnFenceWest", -15, 28, 180, 7);
  MapKit::EnemySpawn("EnemySpawnFenceEast", 10, 28, 180, 7);
  MapKit::EnemySpawn("EnemySpawnShed", 33, -20, 270, 8);
  MapKit::EnemySpawn("EnemySpawnTower", -33, -17, 90, 8);
  MapKit::EnemySpawn("EnemySpawnWoods", 0, 31, 180, 5, true);

  MapKit::ItemSpawn("ItemPorch", -6, 6, 1.2f);
  MapKit::ItemSpawn("ItemBetweenRows", 6, -6);
  MapKit::ItemSpawn("ItemBackRow", -18, 6);
  MapKit::ItemSpawn("ItemByTheShed", 22, -27);
  MapKit::ItemSpawn("ItemBeyondFence", -2, 30);
  MapKit::ItemSpawn("ItemWestLot", -31, 5);

  MapKit::Barrel(-2, -18);
  MapKit::Barrel(18, -6);
  MapKit::Barrel(-20, 18);
  MapKit::Barrel(26, 17);
}
