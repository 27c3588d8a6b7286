#pragma once

#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "player/input/LevelCameraSettings.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

// The map scene's level manager. Its static side names the system's scenes, holds the tables
// keyed by map scene and answers which scene is active. The component on each map remembers the
// map, stands the solo player spawn points on their own, keeps itself across loads and loads the
// gameplay scene on top of the map.
class LevelManager : public engine::Component, public LevelCameraSettings {
 public:
  bool DEBUG_SCENE = false;
  engine::Ref<engine::GameObject> TO_DESTROY;
  engine::Ref<engine::GameObject> NormalSpawn;
  engine::Ref<engine::GameObject> CollectableItems;
  engine::Ref<engine::Camera> sceneCam;
  engine::Ref<engine::Camera> spectateCam;
  engine::Ref<engine::GameObject> loadingUI;
  engine::Color cameraClearColor = engine::Color::Black();
  int cameraCullDistance = 0;
  float RotationMinX = 0.0f;
  float RotationMaxX = 0.0f;
  float lookAtY = 0.0f;

  void DestroyLoadingUI();
  // Solo only: every object under NormalSpawn is activated and stands at the scene's root, kept
  // across the gameplay scene's load.
  void SetSpawnPoints();
  void SetCameraRotationLimits();
  void SetLastloadedScene(std::string name);
  engine::Camera* SpectateCamera() const;
  // The gameplay scene's load, once the map has started it.
  std::shared_ptr<engine::AsyncOperation> GameLoad() const { return gameLoad_; }

  // LevelCameraSettings
  float LookAtY() const override { return lookAtY; }
  float CameraCullDistance() const override { return static_cast<float>(cameraCullDistance); }
  engine::Color CameraClearColor() const override { return cameraClearColor; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static constexpr std::string_view SCENE_GAME = "Game";
  static constexpr std::string_view SCENE_INIT_SCENE = "LoadMainScene";
  static constexpr std::string_view SCENE_MATCHMAKING_SCENE = "MatchmakingScene";
  static constexpr std::string_view SCENE_MAINMENU = "MainMenu";
  static constexpr std::string_view SCENE_CITY_1 = "City_1_Day";
  static constexpr std::string_view SCENE_HOSPITAL = "Hospital_1";
  static constexpr std::string_view SCENE_BUNKER_1 = "Bunker_1";
  static constexpr std::string_view SCENE_MILITARY = "Military_1";
  static constexpr std::string_view SCENE_HANGARS = "Hangars_1";
  static constexpr std::string_view SCENE_MOTEL = "Motel_1";
  static constexpr std::string_view SCENE_TRAILER_PARK = "Trailer_Park_1";
  static constexpr std::string_view SCENE_TUTORIAL = "Tutorial";
  static constexpr std::string_view SCENE_TUTORIAL_2 = "Tutorial_2";
  static constexpr std::string_view SCENE_TEST = "Test";
  static constexpr std::string_view SPLASH_IMG = "city_1_day";

  // The solo mission maps, in the order the quest generator draws from.
  static constexpr std::array<std::string_view, 4> SCENES{SCENE_HOSPITAL, SCENE_HANGARS, SCENE_MOTEL,
                                                          SCENE_TRAILER_PARK};

  // Map scene -> ambience clip.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> AMBIENCE{{
      {SCENE_CITY_1, "Ambience"},
      {SCENE_HOSPITAL, "AbandonedChurch_ZA01.4"},
      {SCENE_BUNKER_1, "AbandonedChurch_ZA01.4"},
      {SCENE_HANGARS, "Ambience"},
      {SCENE_MOTEL, "Ambience"},
      {SCENE_TRAILER_PARK, "Ambience"},
      {SCENE_TUTORIAL, "Ambience"},
      {SCENE_TUTORIAL_2, "Ambience"},
  }};

  // Ambience clip -> volume.
  static constexpr std::array<std::pair<std::string_view, float>, 2> VOLUME{{
      {"Ambience", 1.0f},
      {"AbandonedChurch_ZA01.4", 0.7f},
  }};

  // Map scene -> name of the map picture.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> ICON_NAMES{{
      {SCENE_HOSPITAL, "hospital_1"},
      {SCENE_HANGARS, "hangars_1"},
      {SCENE_MOTEL, "motel_1"},
      {SCENE_TRAILER_PARK, "trailer_park_1"},
      {SCENE_TUTORIAL, "Hospital_2"},
      {SCENE_TUTORIAL_2, "city_1_day"},
  }};

  // Look-ups in the tables; none for a name they do not hold.
  static std::optional<std::string_view> GetAmbience(std::string_view scene);
  static std::optional<float> GetVolume(std::string_view clip);
  static std::optional<std::string_view> GetIconName(std::string_view scene);

  // The map scene now loaded; none outside a map. Set when a map starts, cleared when its level
  // manager goes. Any thread may read it.
  static std::optional<std::string> LastLoadedScene();
  static void SetLastLoadedScene(std::optional<std::string> scene);

  // Tests of the active scene's name, compared exactly (case included). An additive scene such
  // as "Game" over a map leaves the map active.
  static bool IsInitScene();
  static bool IsMainMenu();
  static bool IsMatchmakingScene();
  static bool IsGame();
  // The active scene's name; empty when no engine runs.
  static std::string GetActiveScene();

  // Loads the first scene, single.
  static void LoadInitScene();
  // Unloads a loaded scene over frames; nullptr (logged by the engine) when it cannot be.
  static std::shared_ptr<engine::AsyncOperation> UnloadScene(std::string_view name);
  static std::string_view GetDefaultScene() { return SCENE_TEST; }

 private:
  std::shared_ptr<engine::AsyncOperation> gameLoad_;
  bool started_ = false;
};
