/*
 * Ties each map's scene name to the function that builds it. The builders are handed over, not
 * called, so registering creates no objects.
 */
#include "content/scenes/maps/Maps.h"

#include "engine/SceneManager.h"
#include "missions/LevelManager.h"

#include <string>

// A new map needs its builder declared in the header and a line here. The builders pass the same
// LevelManager constant to MapKit::Level, so a name paired with the wrong builder would load a map
// with another map's picture.
void RegisterMapScenes() {
  engine::SceneManager::RegisterScene(std::string(LevelManager::SCENE_HOSPITAL), BuildHospital_1Scene);
  engine::SceneManager::RegisterScene(std::string(LevelManager::SCENE_HANGARS), BuildHangars_1Scene);
  engine::SceneManager::RegisterScene(std::string(LevelManager::SCENE_MOTEL), BuildMotel_1Scene);
  engine::SceneManager::RegisterScene(std::string(LevelManager::SCENE_TRAILER_PARK), BuildTrailer_Park_1Scene);
  engine::SceneManager::RegisterScene(std::string(LevelManager::SCENE_TUTORIAL), BuildTutorialScene);
  engine::SceneManager::RegisterScene(std::string(LevelManager::SCENE_TUTORIAL_2), BuildTutorial_2Scene);
  engine::SceneManager::RegisterScene(std::string(LevelManager::SCENE_CITY_1), BuildCity_1_DayScene);
  engine::SceneManager::RegisterScene(std::string(LevelManager::SCENE_BUNKER_1), BuildBunker_1Scene);
  engine::SceneManager::RegisterScene(std::string(LevelManager::SCENE_MILITARY), BuildMilitary_1Scene);
}
