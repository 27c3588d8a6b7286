#include "content/scenes/maps/MapKit.h"
#include "content/scenes/maps/Maps.h"
#include "missions/LevelManager.h"

// The second tutorial: a city street between two rows of houses, closed by a crashed bus at the
// far end. Zombies come from the side alleys and from behind the bus; a loading ramp leads onto
// a shop's terrace.
void BuildTutorial_2Scene(engine::Scene& /*scene*/) {
  MapKit::Ground(40, 60, "Stone", "Stone");
  MapKit::Block("HousesWest", -14, 4, 10, 36, 9, "Stone");
  MapKit::Block("HousesEast", 14, 4, 10, 36, 9, "Stone");
  MapKit::Block("CrashedBus", 0, 18, 14, 3, 3.5f, "Metal", 5);
  MapKit::Block("Kiosk", -4, -2, 3, 3, 3, "Wood");
  MapKit::Block("Van", 5, 6, 2.2f, 5, 2.2f, "Metal");
  MapKit::Cover("Planters", 3, -12, 4, 0, "Stone");
  MapKit::Platform("ShopTerrace", 10, -18, 6, 4, 1.2f, "Wood");
  MapKit::Ramp("TerraceRamp", 2.2f, -18, 90, 5, 1.2f, 2.5f, "Wood");

  engine::GameObject& spawns = MapKit::Level(LevelManager::SCENE_TUTORIAL_2);
  MapKit::PlayerSpawn(spawns, "PlayerSpawnStreet", -1, -27, 0);

  MapKit::EnemySpawn("EnemySpawnBehindBus", 0, 26, 180, 8);
  MapKit::EnemySpawn("EnemySpawnAlleyWest", -17, 25, 180, 9);
  MapKit::EnemySpawn("EnemySpawnAlleyEast", 17, 25, 180, 9);
  MapKit::EnemySpawn("EnemySpawnBusDoor", -4, 24, 180, 5, true);

  MapKit::ItemSpawn("ItemTerrace", 11, -18, 1.2f);
  MapKit::ItemSpawn("ItemKiosk", -4, -6);
  MapKit::ItemSpawn("ItemVan", 5, 12);
  MapKit::ItemSpawn("ItemAlley", -15, 26);
  MapKit::ItemSpawn("ItemStreetEnd", 7, 26);

  MapKit::Barrel(-7, 10);
  MapKit::Barrel(7, 0);
  MapKit::Barrel(-6, -20);
}
