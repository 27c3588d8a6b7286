#include "missions/LevelManager.h"

#include "engine/Engine.h"
#include "engine/SceneManager.h"

#include <mutex>

namespace {

template <class Table>
auto Lookup(const Table& table, std::string_view key) -> std::optional<typename Table::value_type::second_type> {
  for (const auto& [name, value] : table)
    if (name == key) return value;
  return std::nullopt;
}

struct LastScene {
  std::mutex lock;
  std::optional<std::string> name;
};

LastScene& Last() {
  static LastScene last;
  return last;
}

bool ActiveSceneIs(std::string_view name) {
  if (!engine::Engine::HasCurrent()) return false;
  return engine::SceneManager::GetActiveSceneName() == name;
}

}  // namespace

std::optional<std::string_view> LevelManager::GetAmbience(std::string_view scene) { return Lookup(AMBIENCE, scene); }

std::optional<float> LevelManager::GetVolume(std::string_view clip) { return Lookup(VOLUME, clip); }

std::optional<std::string_view> LevelManager::GetIconName(std::string_view scene) {
  return Lookup(ICON_NAMES, scene);
}

std::optional<std::string> LevelManager::LastLoadedScene() {
  LastScene& last = Last();
  std::lock_guard lock(last.lock);
  return last.name;
}

void LevelManager::SetLastLoadedScene(std::optional<std::string> scene) {
  LastScene& last = Last();
  std::lock_guard lock(last.lock);
  last.name = std::move(scene);
}

bool LevelManager::IsInitScene() { return ActiveSceneIs(SCENE_INIT_SCENE); }
bool LevelManager::IsMainMenu() { return ActiveSceneIs(SCENE_MAINMENU); }
bool LevelManager::IsMatchmakingScene() { return ActiveSceneIs(SCENE_MATCHMAKING_SCENE); }
bool LevelManager::IsGame() { return ActiveSceneIs(SCENE_GAME); }

std::string LevelManager::GetActiveScene() {
  if (!engine::Engine::HasCurrent()) return {};
  return engine::SceneManager::GetActiveSceneName();
}

void LevelManager::LoadInitScene() {
  engine::SceneManager::LoadScene(SCENE_INIT_SCENE, engine::LoadSceneMode::Single);
}

std::shared_ptr<engine::AsyncOperation> LevelManager::UnloadScene(std::string_view name) {
  return engine::SceneManager::UnloadSceneAsync(name);
}
