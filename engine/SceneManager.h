#pragma once

#include "engine/AsyncOperation.h"
#include "engine/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LoadSceneMode { Single, Additive };

// Scenes are content: builder functions registered by name that create the scene's objects.
// Static calls act on the current Engine.
class SceneManager {
 public:
  using Builder = std::function<void(Scene& scene)>;
  // Registration is process-wide (content registers once); the order of registration gives
  // the build index.
  static void RegisterScene(std::string name, Builder builder);
  static bool HasScene(std::string_view name);
  static std::vector<std::string> RegisteredScenes();

  // Single loads destroy every object not kept across loads, then build the scene; additive
  // loads add it. LoadScene takes effect at the end of the current frame (or at once when
  // called outside a frame); a builder's objects get Awake / OnEnable together afterwards.
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Progress rises over frames and stops at 0.9 until allowSceneActivation; the load completes
  // on a later frame than the call. Loads and unloads run one after another in call order.
  // nullptr, with an error, for a scene that is not registered.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  // nullptr, with a warning, when the scene is not loaded or is the only loaded scene.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

  // Objects kept across loads live in a scene named "DontDestroyOnLoad" that is not counted or
  // listed here.
  static Scene GetActiveScene();
  // The active scene's name; unlike the other calls, safe from worker threads.
  static std::string GetActiveSceneName();
  static bool SetActiveScene(const Scene& scene);
  static Scene GetSceneByName(std::string_view name);
  static int sceneCount();
  static Scene GetSceneAt(int index);

  // Called after a scene has been built and its objects woken.
  static int AddSceneLoaded(std::function<void(const Scene&, LoadSceneMode)> callback);
  static void RemoveSceneLoaded(int id);
};

}  // namespace engine
