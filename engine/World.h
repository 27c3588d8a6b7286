#pragma once

// The state of one Engine: objects, scenes, the lifecycle, time, hooks and services. Private to
// the engine core; the public classes reach it through World::Current().

#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneManager.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Transform;

// Debug builds check that engine objects are touched on the main thread only.
void AssertMainThreadInDebug(const char* what);

// The registered builder of a scene and its build index; nullptr when none is registered.
const SceneManager::Builder* FindSceneBuilder(std::string_view name, int* buildIndex);

// By name, or by path of names (see GameObject::Find), across loaded scenes.
GameObject* FindObjectByNameOrPath(std::string_view nameOrPath, bool includeInactive);

struct SceneRecord {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  std::vector<GameObject*> roots;
  bool clearing = false;  // every root is being destroyed: detaching skips the root list
};

struct TimeState {
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  double realtime = 0.0;
  double levelLoadTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float smoothDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  bool inFixedStep = false;
  std::chrono::steady_clock::time_point startedAt;
  std::chrono::steady_clock::time_point lastFrameAt;
};

class World {
 public:
  explicit World(const EngineOptions& options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of the current Engine; aborts with a message when there is none.
  static World& Current();
  static World* CurrentOrNull() { return current_; }
  static void SetCurrent(World* world) { current_ = world; }

  // Destroys every object, then the routines and the services.
  void Shutdown();

  // --- frame ---
  void Step(float unscaledDelta);
  bool inFrame() const { return inFrame_; }
  float RealDeltaSinceLastFrame();

  // --- objects ---
  GameObject& CreateObject(std::string name);
  void OnAttached(Component& component);
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  void SetActive(GameObject& object, bool active);
  void SetEnabled(Component& component, bool enabled);
  // Moves a transform under a new parent (nullptr: a root of its scene) and applies the
  // activation changes that follow. The caller keeps or recomputes the pose.
  bool Reparent(Transform& child, Transform* parent);
  void KeepAcrossLoads(GameObject& root);

  void Destroy(Object& object, float delaySeconds);
  void DestroyImmediate(Object& object);

  // Whether a component of the object may handle the physics event (see Component), without
  // copying its component list.
  static bool AnyHandles(const GameObject& object, Component::PhysicsEvent event);

  // Every loaded scene's roots, the kept scene first.
  std::vector<GameObject*> AllRoots() const;
  SceneRecord* FindScene(int handle);
  const SceneRecord* FindScene(int handle) const;

  // --- scenes ---
  void LoadScene(std::string_view name, LoadSceneMode mode);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  const std::vector<std::unique_ptr<SceneRecord>>& loadedScenes() const { return scenes_; }
  int activeScene() const { return activeScene_; }
  // The active scene's name, readable from any thread.
  std::string activeSceneName() const;
  bool SetActiveScene(int handle);
  int AddSceneLoaded(std::function<void(const Scene&, LoadSceneMode)> callback);
  void RemoveSceneLoaded(int id);
  Scene SceneValue(const SceneRecord& record) const;

  // --- application ---
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  void SetPaused(bool paused);

  // --- hooks and services ---
  enum class HookKind { FixedStep, PreUpdate, LateFrame };
  int AddHook(HookKind kind, Engine::Hook hook);
  void RemoveHook(int id);
  void* FindService(std::type_index type) const;
  void* AddService(std::type_index type, std::shared_ptr<void> service);

  RoutineScheduler& routines() { return *scheduler_; }
  TimeState& time() { return time_; }
  const EngineOptions& options() const { return options_; }

 private:
  struct PendingLoad {
    enum class Kind { Load, Unload } kind = Kind::Load;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> operation;
  };
  struct DelayedDestroy {
    Ref<Object> object;
    double dueAt = 0.0;
  };
  // Runnable components in creation order. A component that stops being runnable stays until
  // the next flush, skipped; one that becomes runnable takes its place by creation order at
  // once, so that it still runs this frame when the loop has not passed it yet.
  struct UpdateList {
    std::vector<Component*> items;
    std::size_t at = 0;  // the entry the loop is calling
    bool running = false;
    bool moved = false;  // entries went in while the loop ran
  };
  struct HookEntry {
    int id = 0;
    HookKind kind = HookKind::FixedStep;
    Engine::Hook hook;
    bool removed = false;
  };

  // Lifecycle steps.
  void WakeIfActive(Component& component);
  void EnableNow(Component& component);
  void DisableNow(Component& component);
  void SetRunnable(Component& component, bool runnable);
  static void Enlist(UpdateList& list, unsigned char bit, Component& component);
  void RefreshActivity(GameObject& object, bool parentActive);
  void RunStarts();
  template <bool Component::*Wants, class Call>
  void RunList(UpdateList& list, Call call);
  void RunHooks(HookKind kind);
  void AdvanceTime(float unscaledDelta);
  void BroadcastToAwake(const std::function<void(Component&)>& call);

  // Destruction.
  void RequestDestroy(Object& object);
  void DestroyDue();
  void DestroyNow(Object& object);
  void DestroyObjectNow(GameObject& root);
  void DestroyComponentNow(Component& component);
  void DetachFromHierarchy(GameObject& object);
  void FlushGraveyard();

  // Scenes.
  SceneRecord& EnsureKeptScene();
  void DoLoad(const std::string& name, LoadSceneMode mode);
  void DoUnload(SceneRecord& record);
  void ClearScene(SceneRecord& record);
  void RunPendingLoads();
  void AdvanceAsyncLoads();
  void SetSceneOfSubtree(GameObject& object, int handle);

  static World* current_;

  EngineOptions options_;
  TimeState time_;
  std::unique_ptr<RoutineScheduler> scheduler_;

  std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<SceneRecord>> scenes_;  // load order
  std::unique_ptr<SceneRecord> kept_;
  void SetActiveHandle(int handle);
  int activeScene_ = 0;
  mutable std::mutex activeNameMutex_;
  std::string activeSceneName_;
  int nextSceneHandle_ = 1;
  std::vector<int> buildingScenes_;

  // Entries leave only when the graveyard is flushed.
  UpdateList updateList_;
  UpdateList lateUpdateList_;
  UpdateList fixedUpdateList_;
  bool listsDirty_ = false;
  std::uint64_t nextOrder_ = 0;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Component>> pendingWake_;
  int buildDepth_ = 0;

  std::vector<Ref<Object>> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  // Destroyed objects stay allocated until no frame loop can still hold them.
  std::vector<std::unique_ptr<GameObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;

  std::vector<PendingLoad> pendingLoads_;  // LoadScene calls made inside a frame or a load
  std::vector<PendingLoad> asyncLoads_;    // in order; only the first advances
  bool loading_ = false;
  std::vector<std::pair<int, std::function<void(const Scene&, LoadSceneMode)>>> sceneLoaded_;
  int nextCallbackId_ = 1;

  // Shared so that a hook added or removed while hooks run never moves the one running.
  std::vector<std::shared_ptr<HookEntry>> hooks_;
  int nextHookId_ = 1;
  bool hooksDirty_ = false;

  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<void>> serviceOrder_;

  bool inFrame_ = false;
  bool shutDown_ = false;
  bool quitRequested_ = false;
  bool paused_ = false;
};

}  // namespace engine
