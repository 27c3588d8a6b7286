#include "content/scenes/maps/MapKit.h"
#include "content/scenes/maps/Maps.h"
#include "missions/LevelManager.h"

// An open-topped bunker: a walled central hall with staggered doorways inside a ring corridor,
// four side rooms in the corners, and a raised gun emplacement reached by a ramp. The player
// starts in the hall; zombies come from the corner rooms.
void BuildBunker_1Scene(engine::Scene& /*scene*/) {
  MapKit::Ground(60, 60, "Stone", "Stone");
  constexpr float h = MapKit::WALL_HEIGHT;
  // The hall, x and z from -10 to 10, each wall with one doorway near a corner.
  MapKit::Box("HallNorthA", {-2.5f, h / 2, 10}, {15, h, 1}, "Stone");   // doorway x 5..8
  MapKit::Box("HallNorthB", {9, h / 2, 10}, {2, h, 1}, "Stone");
  MapKit::Box("HallSouthA", {2.5f, h / 2, -10}, {15, h, 1}, "Stone");   // doorway x -8..-5
  MapKit::Box("HallSouthB", {-9, h / 2, -10}, {2, h, 1}, "Stone");
  MapKit::Box("HallEast", {10, h / 2, 0}, {1, h, 21}, "Stone");
  MapKit::Box("HallWest", {-10, h / 2, 0}, {1, h, 21}, "Stone");
  // Baffles in front of the doorways keep the corridor out of sight.
  MapKit::Box("BaffleNorth", {6.5f, h / 2, 13}, {7, h, 1}, "Stone");
  MapKit::Box("BaffleSouth", {-6.5f, h / 2, -13}, {7, h, 1}, "Stone");
  // Corner rooms, open towards the ring corridor.
  MapKit::Box("RoomNorthWestWall", {-20, h / 2, 18}, {12, h, 1}, "Stone");
  MapKit::Box("RoomNorthEastWall", {20, h / 2, 18}, {12, h, 1}, "Stone");
  MapKit::Box("RoomSouthWestWall", {-20, h / 2, -18}, {12, h, 1}, "Stone");
  MapKit::Box("RoomSouthEastWall", {20, h / 2, -18}, {12, h, 1}, "Stone");
  MapKit::Block("AmmoCrates", 4, 3, 3, 2, 1.2f, "Wood");
  MapKit::Cover("HallSandbags", -5, 5, 3, 0, "Dirt");
  MapKit::Platform("GunEmplacement", 22, 0, 6, 6, 1.5f, "Stone");
  MapKit::Ramp("EmplacementRamp", 22, -8.8f, 0, 6, 1.5f, 2.5f, "Stone");

  engine::GameObject& spawns = MapKit::Level(LevelManager::SCENE_BUNKER_1);
  MapKit::PlayerSpawn(spawns, "PlayerSpawnHall", -4, -5, 0);

  MapKit::EnemySpawn("EnemySpawnRoomNorthWest", -22, 24, 180, 7);
  MapKit::EnemySpawn("EnemySpawnRoomNorthEast", 22, 24, 180, 7);
  MapKit::EnemySpawn("EnemySpawnRoomSouthWest", -22, -24, 0, 8);
  MapKit::EnemySpawn("EnemySpawnRoomSouthEast", 22, -24, 0, 8);
  MapKit::EnemySpawn("EnemySpawnVent", -26, 0, 90, 5, true);

  MapKit::ItemSpawn("ItemEmplacement", 23, 1, 1.5f);
  MapKit::ItemSpawn("ItemHall", 5, -5);
  MapKit::ItemSpawn("ItemCorridorWest", -15, -4);
  MapKit::ItemSpawn("ItemRoomNorthEast", 26, 26);
  MapKit::ItemSpawn("ItemRoomSouthWest", -26, -26);
  MapKit::ItemSpawn("ItemCorridorNorth", -4, 15);

  MapKit::Barrel(7, 6);
  MapKit::Barrel(-15, 12);
  MapKit::Barrel(15, -13);
}
