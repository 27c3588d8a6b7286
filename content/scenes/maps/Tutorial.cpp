#include "content/scenes/maps/MapKit.h"
#include "content/scenes/maps/Maps.h"
#include "missions/LevelManager.h"

// The first tutorial: a small clinic yard. One clinic building and a shed hide the zombies'
// ways in; a low wall and a car give cover, and a ramp leads onto the ambulance bay.
void BuildTutorialScene(engine::Scene& /*scene*/) {
  MapKit::Ground(40, 40, "Stone", "Stone");
  MapKit::Block("Clinic", 0, 7, 16, 8, 6, "Stone");
  MapKit::Block("ShedWest", -14, -2, 5, 8, 4, "Wood");
  MapKit::Block("ShedEast", 14, -2, 5, 8, 4, "Wood");
  MapKit::Block("Car", 5, -6, 2, 4.5f, 1.6f, "Metal", 90);
  MapKit::Cover("YardWall", -4, -8, 4);
  MapKit::Platform("AmbulanceBay", -13, 12, 6, 6, 1.0f, "Stone");
  MapKit::Ramp("BayRamp", -13, 5.2f, 0, 4, 1.0f, 3, "Stone");

  engine::GameObject& spawns = MapKit::Level(LevelManager::SCENE_TUTORIAL);
  MapKit::PlayerSpawn(spawns, "PlayerSpawn", -1, -17, 0);

  MapKit::EnemySpawn("EnemySpawnClinicBack", 0, 15, 180, 8);
  MapKit::EnemySpawn("EnemySpawnShedWest", -18, -3, 90, 9);
  MapKit::EnemySpawn("EnemySpawnShedEast", 18, -3, 270, 9);
  MapKit::EnemySpawn("EnemySpawnClinicDoor", 3, 14, 180, 5, true);

  MapKit::ItemSpawn("ItemBay", -13, 13, 1.0f);
  MapKit::ItemSpawn("ItemYard", 0, -3);
  MapKit::ItemSpawn("ItemCar", 8, -10);
  MapKit::ItemSpawn("ItemClinicBack", 10, 16);
  MapKit::ItemSpawn("ItemCorner", -17, -16);

  MapKit::Barrel(-8, 0);
  MapKit::Barrel(9, 1);
  MapKit::Barrel(16, -15);
}
