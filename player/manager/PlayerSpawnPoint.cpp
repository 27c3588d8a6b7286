#include "player/manager/PlayerSpawnPoint.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"

void PlayerSpawnPoint::Awake() {
  const std::string active = engine::SceneManager::GetActiveSceneName();
  // The points of a map outlive the additive load of the gameplay scene.
  if (active != "Game" && active != "MainMenu" && !transform().parent()) engine::DontDestroyOnLoad(gameObject());
  if (destroyCam && transform().childCount() > 0) engine::Destroy(transform().GetChild(0)->gameObject());
}
