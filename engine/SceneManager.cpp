/*
 * Keeps the process-wide list of scene builders and forwards loading, unloading and callback calls
 * to the current World. FindSceneBuilder links the two by turning a name into its builder and
 * build index. Lookups of loaded scenes build a fresh Scene value from the World's record, and
 * give a default Scene when there is no match.
 */
#include "engine/SceneManager.h"

#include "engine/World.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

struct Registration {
  std::string name;
  SceneManager::Builder builder;
};

std::vector<Registration>& Registry() {
  static std::vector<Registration> registry;
  return registry;
}

}  // namespace

// Writes buildIndex only on a match. The pointer refers into the registry vector, so registering
// another name can invalidate it.
const SceneManager::Builder* FindSceneBuilder(std::string_view name, int* buildIndex) {
  const auto& registry = Registry();
  for (std::size_t i = 0; i < registry.size(); ++i)
    if (registry[i].name == name) {
      if (buildIndex) *buildIndex = static_cast<int>(i);
      return &registry[i].builder;
    }
  return nullptr;
}

void SceneManager::RegisterScene(std::string name, Builder builder) {
  // A known name keeps its position and so its build index: registering A, B, then A again leaves
  // A at 0 and B at 1, with A's builder replaced.
  for (Registration& r : Registry())
    if (r.name == name) {
      r.builder = std::move(builder);
      return;
    }
  Registry().push_back({std::move(name), std::move(builder)});
}

bool SceneManager::HasScene(std::string_view name) { return FindSceneBuilder(name, nullptr) != nullptr; }

std::vector<std::string> SceneManager::RegisteredScenes() {
  std::vector<std::string> names;
  for (const Registration& r : Registry()) names.push_back(r.name);
  return names;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { World::Current().LoadScene(name, mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  return World::Current().LoadSceneAsync(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  return World::Current().UnloadSceneAsync(name);
}

Scene SceneManager::GetActiveScene() {
  World& world = World::Current();
  const SceneRecord* record = world.FindScene(world.activeScene());
  return record ? world.SceneValue(*record) : Scene{};
}

std::string SceneManager::GetActiveSceneName() {
  // Uses CurrentOrNull so that asking without an engine gives an empty name.
  const World* world = World::CurrentOrNull();
  return world ? world->activeSceneName() : std::string();
}

bool SceneManager::SetActiveScene(const Scene& scene) { return World::Current().SetActiveScene(scene.handle); }

Scene SceneManager::GetSceneByName(std::string_view name) {
  World& world = World::Current();
  // If a scene is loaded twice under one name, the first in the list is returned.
  for (const auto& record : world.loadedScenes())
    if (record->name == name) return world.SceneValue(*record);
  return Scene{};
}

int SceneManager::sceneCount() { return static_cast<int>(World::Current().loadedScenes().size()); }

Scene SceneManager::GetSceneAt(int index) {
  World& world = World::Current();
  const auto& scenes = world.loadedScenes();
  // The index counts loaded scenes and is unrelated to the build index.
  if (index < 0 || index >= static_cast<int>(scenes.size())) return Scene{};
  return world.SceneValue(*scenes[static_cast<std::size_t>(index)]);
}

int SceneManager::AddSceneLoaded(std::function<void(const Scene&, LoadSceneMode)> callback) {
  return World::Current().AddSceneLoaded(std::move(callback));
}

void SceneManager::RemoveSceneLoaded(int id) { World::Current().RemoveSceneLoaded(id); }

}  // namespace engine
