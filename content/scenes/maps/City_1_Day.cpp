#include "content/scenes/maps/MapKit.h"
#include "content/scenes/maps/Maps.h"
#include "missions/LevelManager.h"

// A city crossroads by day: four blocks of buildings around the crossing, back alleys along the
// walls, and a crashed bus closing the north street. The player arrives in the south street;
// zombies come out of the back alleys and from behind the bus. A market deck in the east street
// is reached by a ramp.
void BuildCity_1_DayScene(engine::Scene& /*scene*/) {
  MapKit::Ground(80, 80, "Stone", "Stone");
  MapKit::Block("BlockNorthWest", -24, 24, 24, 24, 14, "Stone");
  MapKit::Block("BlockNorthEast", 24, 24, 24, 24, 18, "Stone");
  MapKit::Block("BlockSouthWest", -24, -24, 24, 24, 12, "Stone");
  MapKit::Block("BlockSouthEast", 24, -24, 24, 24, 16, "Stone");
  MapKit::Block("CrashedBus", 0, 24, 24, 3, 3.5f, "Metal");
  MapKit::Block("TaxiWreck", -5, 4, 2, 4.5f, 1.6f, "Metal", 35);
  MapKit::Block("PoliceCar", 6, -6, 2, 4.8f, 1.6f, "Metal", -20);
  MapKit::Cover("RoadBarrier", -3, -14, 5, 0, "Stone");
  MapKit::Cover("Newsstand", 9, 9, 3, 90, "Wood");
  MapKit::Platform("MarketDeck", 26, 0, 8, 5, 1.2f, "Wood");
  MapKit::Ramp("MarketRamp", 17.2f, 0, 90, 5, 1.2f, 3, "Wood");

  engine::GameObject& spawns = MapKit::Level(LevelManager::SCENE_CITY_1);
  MapKit::PlayerSpawn(spawns, "PlayerSpawnSouthStreet", -2, -32, 0);
  MapKit::PlayerSpawn(spawns, "PlayerSpawnSouthStreet2", 3, -32, 0);

  MapKit::EnemySpawn("EnemySpawnAlleyNorthWest", -38, 38, 135, 7);
  MapKit::EnemySpawn("EnemySpawnAlleyNorthEast", 38, 38, 225, 7);
  MapKit::EnemySpawn("EnemySpawnBehindBus", 0, 32, 180, 6);
  MapKit::EnemySpawn("EnemySpawnAlleyEast", 38, -14, 270, 8);
  MapKit::EnemySpawn("EnemySpawnAlleyWest", -38, -14, 90, 8);
  MapKit::EnemySpawn("EnemySpawnSubway", -8, 34, 180, 5, true);

  MapKit::ItemSpawn("ItemMarketDeck", 27, 1, 1.2f);
  MapKit::ItemSpawn("ItemCrossing", 0, 0);
  MapKit::ItemSpawn("ItemWestStreet", -30, 3);
  MapKit::ItemSpawn("ItemNorthAlley", 20, 38);
  MapKit::ItemSpawn("ItemSouthEastAlley", 38, -30);
  MapKit::ItemSpawn("ItemBusStop", -9, 18);

  MapKit::Barrel(-10, -8);
  MapKit::Barrel(10, 14);
  MapKit::Barrel(-20, 8);
  MapKit::Barrel(20, -8);
}
