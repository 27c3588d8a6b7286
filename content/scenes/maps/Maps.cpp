#include "content/scenes/maps/Maps.h"

#include "engine/SceneManager.h"
#include "missions/LevelManager.h"

#include <string>

void RegisterMapScenes() {
  engine::SceneManager::RegisterScene(std::string(LevelManager::SCENE_HOSPITAL), BuildHospital_1Scene);
}
