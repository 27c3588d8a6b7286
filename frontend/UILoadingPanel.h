#pragma once

#include "core/GameType.h"
#include "core/Singleton.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class AsyncOperation;
}
namespace ui {
class UILabel;
class UIProgressBar;
class UITexture;
class TweenAlpha;
}  // namespace ui

// The full-screen loading screen shown while a scene changes, with the status lines that
// match set-up and matchmaking write into it.
class UILoadingPanel : public Singleton<UILoadingPanel> {
 public:
  static constexpr int COUNTDOWN = 15;

  engine::Ref<engine::GameObject> container;
  engine::Ref<engine::GameObject> collisionBlocker;
  engine::Ref<ui::UIProgressBar> prgLoading;
  engine::Ref<ui::UILabel> lblPercent;
  engine::Ref<ui::UILabel> lblStatus;
  engine::Ref<ui::UITexture> texMissionImage;
  engine::Ref<engine::GameObject> btnBack;
  engine::Ref<ui::TweenAlpha> fadeIn;

  bool IsActive = false;
  int WaitCnt = 0;
  bool WaitCountdown = false;
  std::shared_ptr<engine::AsyncOperation> async;

  // The map whose picture shows when the panel has none, and the kind of game being loaded.
  static inline std::string LoadImage;
  static inline GameType LoadingGameType = GameType::LOCAL;

  void Activate(bool animate);
  void Deactivate();
  void SetStatus(const std::string& text);
  void SetStatus(const std::string& text, const engine::Color& color);
  void SetProgress(float percent);
  void StopWaitCountdown();
  // Shows the message with the count once a second while WaitCountdown stays set (the caller
  // sets WaitCnt and WaitCountdown first); at 0 the back button takes the final state.
  void SetBackButton(const std::string& message, bool finalState);
  // Shows the panel and, in the menu, loads the selected mission's map 1.5 s later.
  void LoadLevel(const std::string& picture);
  // Shows the panel and loads the match's scene (in the menu, or for the next game).
  void LoadMultiplayerGame(const std::string& picture, const std::string& scene);
  void ExitToMainMenu(const std::string& picture);
  // The map picture of the way back to the menu, for a caller that loads the menu itself.
  void ShowExitPicture(const std::string& picture);
  // The scene the panel may load under that name: a map the level manager lists, or the scene
  // between two matches; none for anything else, which is refused.
  static std::optional<std::string_view> ListedScene(std::string_view name);
  // Points the briefing's mission start and the mission's loading status and way back at the
  // live panel.
  static void FillMissionHooks();
  engine::Routine ReportProgressCoroutine(std::shared_ptr<engine::AsyncOperation> operation);

  void Awake() override;

 private:
  void SetPicture(const std::string& picture);
  void ShowForLoad(const std::string& picture);
  engine::Routine LoadMissionLater();
  // Starts the asynchronous load of a listed scene and follows it; false (logged) when the name
  // is not one.
  bool StartLoad(std::string_view scene);
  engine::Routine LoadMainMenuLater();
  engine::Routine BackButtonCountdown(std::string message, bool finalState);
};
