#include "content/scenes/maps/MapKit.h"
#include "content/scenes/maps/Maps.h"
#include "missions/LevelManager.h"

// A roadside motel: an L of rooms along the north and east sides with a balcony walk reached by
// stairs, a parking lot of wrecked cars to the south-west where the player arrives, a billboard
// by the road and a pool house. Zombies come from behind the rooms and the billboard.
void BuildMotel_1Scene(engine::Scene& /*scene*/) {
  MapKit::Ground(60, 60, "Stone", "Wood");
  MapKit::Block("MotelNorth", 0, 18, 36, 8, 6, "Wood");
  MapKit::Block("MotelEast", 20, 2, 8, 24, 6, "Wood");
  MapKit::Block("Billboard", -24, 4, 8, 1, 6, "Wood");
  MapKit::Block("PoolHouse", 4, 2, 6, 5, 3, "Stone");
  MapKit::Block("CarWreck1", -10, -8, 2, 4.5f, 1.6f, "Metal", 80);
  MapKit::Block("CarWreck2", -3, -9, 2, 4.5f, 1.6f, "Metal", 100);
  MapKit::Block("CarWreck3", 4, -10, 2, 4.5f, 1.6f, "Metal", 90);
  MapKit::Cover("PoolFence", 4, -2, 6, 0, "Metal");
  MapKit::Cover("DumpsterRow", -16, -14, 4, 30, "Metal");
  MapKit::Platform("Balcony", 0, 12.5f, 30, 3, 2.5f, "Wood");
  MapKit::Ramp("BalconyStairs", -20.8f, 12.5f, 90, 6, 2.5f, 2.5f, "Wood");

  MapKit::FlagLocations(-26, 24, 26, -22);

  engine::GameObject& spawns = MapKit::Level(LevelManager::SCENE_MOTEL);
  MapKit::PlayerSpawn(spawns, "PlayerSpawnParking", -20, -26, 0);
  MapKit::PlayerSpawn(spawns, "PlayerSpawnParking2", -13, -26, 0);

  MapKit::EnemySpawn("EnemySpawnBackRooms", 0, 26, 180, 6);
  MapKit::EnemySpawn("EnemySpawnBackRoomsEast", 13, 26, 180, 7);
  MapKit::EnemySpawn("EnemySpawnEastYard", 27, 2, 270, 7);
  MapKit::EnemySpawn("EnemySpawnBillboard", -25, 8, 180, 8);
  MapKit::EnemySpawn("EnemySpawnLaundry", 27, 20, 225, 5, true);

  MapKit::ItemSpawn("ItemBalcony", 5, 12.5f, 2.5f);
  MapKit::ItemSpawn("ItemParking", -6, -14);
  MapKit::ItemSpawn("ItemPool", 10, -4);
  MapKit::ItemSpawn("ItemEastYard", 27, -16);
  MapKit::ItemSpawn("ItemRoadside", -27, -8);
  MapKit::ItemSpawn("ItemBackAlley", -20, 26);

  MapKit::Barrel(-8, -4);
  MapKit::Barrel(12, -12);
  MapKit::Barrel(14, 8);
  MapKit::Barrel(-27, 14);
}
