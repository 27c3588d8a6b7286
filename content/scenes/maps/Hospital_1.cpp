#include "content/scenes/maps/MapKit.h"
#include "content/scenes/maps/Maps.h"
#include "missions/LevelManager.h"

// A hospital block with two wings around a front courtyard. The player arrives at the south
// gate; zombies come from the back yard and from behind the wings. The loading dock on the west
// side is reached by a ramp.
void BuildHospital_1Scene(engine::Scene& /*scene*/) {
  MapKit::Ground(60, 60, "Stone", "Stone");
  MapKit::Block("Hospital", 0, 8, 24, 12, 9, "Stone");
  MapKit::Block("EastWing", 20, -5, 6, 14, 7, "Stone");
  MapKit::Block("WestStorage", -20, -6, 6, 14, 6, "Metal");
  MapKit::Block("Ambulance", 8, -8, 2.5f, 6, 2.5f, "Metal", 15);
  MapKit::Cover("CourtyardWall", -6, -11, 5);
  MapKit::Cover("GateWall", 10, -16, 4, 90);
  MapKit::Cover("BenchRow", -2, 0, 4, 0, "Wood");
  MapKit::Platform("LoadingDock", -20, 14, 8, 6, 1.5f, "Stone");
  MapKit::Ramp("DockRamp", -20, 5.7f, 0, 5.5f, 1.5f, 3, "Metal");

  MapKit::FlagLocations(-26, 24, 26, 24);

  engine::GameObject& spawns = MapKit::Level(LevelManager::SCENE_HOSPITAL);
  MapKit::PlayerSpawn(spawns, "PlayerSpawnGate", -4, -24, 0);
  MapKit::PlayerSpawn(spawns, "PlayerSpawnGate2", 2, -24, 0);

  MapKit::EnemySpawn("EnemySpawnBackWest", -6, 22, 180, 6);
  MapKit::EnemySpawn("EnemySpawnBackEast", 7, 23, 180, 7);
  MapKit::EnemySpawn("EnemySpawnEastWing", 26, -5, 270, 8);
  MapKit::EnemySpawn("EnemySpawnWestStorage", -26, -5, 90, 8);
  MapKit::EnemySpawn("EnemySpawnMorgue", 0, 25, 180, 5, true);

  MapKit::ItemSpawn("ItemDock", -21, 15, 1.5f);
  MapKit::ItemSpawn("ItemCourtyard", 0, -6);
  MapKit::ItemSpawn("ItemEastYard", 21, 8);
  MapKit::ItemSpawn("ItemBackYardWest", -15, 25);
  MapKit::ItemSpawn("ItemBackYardEast", 16, 24);
  MapKit::ItemSpawn("ItemGate", -24, -22);

  MapKit::Barrel(-13, -2);
  MapKit::Barrel(13, 0);
  MapKit::Barrel(-14.5f, 12);
  MapKit::Barrel(24, -14);
}
