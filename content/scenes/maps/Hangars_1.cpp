#include "content/scenes/maps/MapKit.h"
#include "content/scenes/maps/Maps.h"
#include "missions/LevelManager.h"

// An airfield's back lot: three hangars in a row to the north, an apron with fuel trucks and
// sandbags to the south where the player arrives, a container stack on the east side and a
// container deck on the west reached by a ramp. Zombies come from behind the hangars and from
// behind the containers.
void BuildHangars_1Scene(engine::Scene& /*scene*/) {
  MapKit::Ground(80, 60, "Stone", "Metal");
  MapKit::Block("HangarWest", -22, 14, 18, 14, 10, "Metal");
  MapKit::Block("HangarMiddle", 0, 14, 18, 14, 10, "Metal");
  MapKit::Block("HangarEast", 22, 14, 18, 14, 10, "Metal");
  MapKit::Block("ContainersEast", 33, -8, 3, 12, 5.2f, "Metal");
  MapKit::Block("FuelTruckWest", -12, -6, 8, 3, 3, "Metal", 20);
  MapKit::Block("FuelTruckEast", 12, -4, 8, 3, 3, "Metal", -15);
  MapKit::Cover("SandbagsWest", -4, -12, 4, 0, "Dirt");
  MapKit::Cover("SandbagsEast", 6, -13, 4, 0, "Dirt");
  MapKit::Cover("SandbagsGap", 0, 2, 3, 0, "Dirt");
  MapKit::Platform("ContainerDeck", -30, -6, 6, 8, 2.6f, "Metal");
  MapKit::Ramp("DeckRamp", -30, -16.8f, 0, 7, 2.6f, 3, "Metal");

  MapKit::FlagLocations(-36, 22, 36, 22);

  engine::GameObject& spawns = MapKit::Level(LevelManager::SCENE_HANGARS);
  MapKit::PlayerSpawn(spawns, "PlayerSpawnApron", -2, -26, 0);
  MapKit::PlayerSpawn(spawns, "PlayerSpawnApron2", 3, -26, 0);

  MapKit::EnemySpawn("EnemySpawnBehindWest", -22, 25, 180, 7);
  MapKit::EnemySpawn("EnemySpawnBehindMiddle", 0, 25, 180, 6);
  MapKit::EnemySpawn("EnemySpawnBehindEast", 22, 25, 180, 7);
  MapKit::EnemySpawn("EnemySpawnContainers", 37, -8, 270, 8);
  MapKit::EnemySpawn("EnemySpawnHangarDoor", 4, 24, 180, 5, true);

  MapKit::ItemSpawn("ItemContainerDeck", -30, -5, 2.6f);
  MapKit::ItemSpawn("ItemGapWest", -11, 14);
  MapKit::ItemSpawn("ItemGapEast", 11, 14);
  MapKit::ItemSpawn("ItemBehindHangars", -12, 27);
  MapKit::ItemSpawn("ItemFieldCorner", 36, -26);
  MapKit::ItemSpawn("ItemApron", -10, -14);

  MapKit::Barrel(-11, 4);
  MapKit::Barrel(11, 4);
  MapKit::Barrel(-26, -14);
  MapKit::Barrel(30, -20);
}
