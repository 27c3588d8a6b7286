/*
 * Destroys its object in Awake when the lastLoadedScene hook names a scene.
 */
#include "core/DeleteOnSceneChange.h"

#include "core/GameHooks.h"
#include "engine/GameObject.h"

void DeleteOnSceneChange::Awake() {
  const auto& lastLoadedScene = GameHooks::Current().lastLoadedScene;
  // The hook is tested before it is called, since calling an empty std::function throws.
  if (!lastLoadedScene || lastLoadedScene().empty()) return;
  engine::Destroy(gameObject());
}
