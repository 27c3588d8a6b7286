/*
 * Looks the handle up in the current World on every call, so a Scene whose handle is no longer
 * found, or used without a World, reports invalid, unloaded and rootless.
 */
#include "engine/Scene.h"

#include "engine/World.h"

namespace engine {
namespace {
const SceneRecord* RecordOf(const Scene& scene) {
  const World* world = World::CurrentOrNull();
  return world ? world->FindScene(scene.handle) : nullptr;
}
}  // namespace

bool Scene::IsValid() const { return RecordOf(*this) != nullptr; }
bool Scene::isLoaded() const { return RecordOf(*this) != nullptr; }

// Returns a copy of the pointer list, not a live view.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  const SceneRecord* record = RecordOf(*this);
  return record ? record->roots : std::vector<GameObject*>{};
}

int Scene::rootCount() const {
  const SceneRecord* record = RecordOf(*this);
  return record ? static_cast<int>(record->roots.size()) : 0;
}

}  // namespace engine
