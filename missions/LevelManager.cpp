/*
 * Answers which scene is active, keeps the loaded map's name in one mutex-guarded slot, and runs
 * the map component's life cycle. Awake prepares the map: it stands up the spawn points, records
 * the scene's name, then starts loading the gameplay scene on top. Start removes a component that
 * finds itself in the main menu, and OnDestroy clears the recorded name if Awake had set it. The
 * table look-ups share one linear search and touch no engine state.
 */
#include "missions/LevelManager.h"

#include "core/Extension.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "missions/MissionMenuHooks.h"
#include "player/input/SmoothMouseLook.h"

#include <mutex>

namespace {

// Compares keys exactly and returns a copy of the first match, so a duplicate key further down a
// table would be ignored.
template <class Table>
auto Lookup(const Table& table, std::string_view key) -> std::optional<typename Table::value_type::second_type> {
  for (const auto& [name, value] : table)
    if (name == key) return value;
  return std::nullopt;
}

// The name may be read or written only while the lock is held.
struct LastScene {
  std::mutex lock;
  std::optional<std::string> name;
};

// A function-local static is built on first use, and the language makes that safe across threads.
LastScene& Last() {
  static LastScene last;
  return last;
}

// Without a running engine the answer is false, and the scene manager is not asked.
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
  // Returns a copy made under the lock, so the caller's string is unaffected by a later change.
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

// ---- The map's component ----------------------------------------------------------------------

void LevelManager::Awake() {
  const std::string active = engine::SceneManager::GetActiveSceneName();
  // Returning here leaves started_ false, so OnDestroy will not clear a name that this component
  // did not record.
  if (active == SCENE_GAME || DEBUG_SCENE) return;
  if (TO_DESTROY) engine::Destroy(*TO_DESTROY);
  SetSpawnPoints();
  engine::Log::Info("SceneManager: scene loaded: " + active);
  SetLastLoadedScene(active);
  started_ = true;
  // Only a root object is kept by this call; one with a parent is left alone.
  if (!transform().parent()) engine::DontDestroyOnLoad(gameObject());
  gameLoad_ = engine::SceneManager::LoadSceneAsync(SCENE_GAME, engine::LoadSceneMode::Additive);
}

void LevelManager::Start() {
  // One that survived into the menu has no map left to serve.
  if (IsMainMenu()) engine::Destroy(gameObject());
}

void LevelManager::OnDestroy() {
  // Guarded by started_, so a component that stopped early in Awake cannot erase another map's
  // name.
  if (started_) SetLastLoadedScene(std::nullopt);
}

void LevelManager::DestroyLoadingUI() {
  if (sceneCam) engine::Destroy(sceneCam->gameObject());
  if (loadingUI) engine::Destroy(*loadingUI);
}

void LevelManager::SetSpawnPoints() {
  // Counts as solo when the menu hooks or their game type callback are absent.
  const bool local = !MissionMenuHooks::Available() || !MissionMenuHooks::Current().loadingGameType ||
                     MissionMenuHooks::Current().loadingGameType() == GameType::LOCAL;
  if (!local || !NormalSpawn) return;
  std::vector<engine::Transform*> points;
  // Walks depth first and takes nested objects too. It is a std::function because the lambda has
  // to call itself.
  const std::function<void(engine::Transform&)> collect = [&](engine::Transform& parent) {
    for (int i = 0; i < parent.childCount(); ++i) {
      engine::Transform* child = parent.GetChild(i);
      points.push_back(child);
      collect(*child);
    }
  };
  // The list is filled before the unparenting below, which takes apart the hierarchy the walk
  // follows.
  collect(NormalSpawn->transform());
  for (engine::Transform* point : points) point->gameObject().SetActive(true);
  Extension::UnparentChildren(NormalSpawn->transform(), true);
  // Standing alone at the root, the points outlive the gameplay scene's load like the map does.
  engine::DontDestroyOnLoad(*NormalSpawn);
  for (engine::Transform* point : points) engine::DontDestroyOnLoad(point->gameObject());
}

void LevelManager::SetCameraRotationLimits() {
  if (SmoothMouseLook* look = engine::FindObjectOfType<SmoothMouseLook>()) look->SetInitialLookAt(lookAtY);
}

void LevelManager::SetLastloadedScene(std::string name) { SetLastLoadedScene(std::move(name)); }

engine::Camera* LevelManager::SpectateCamera() const { return spectateCam.Get(); }
