#pragma once

#include "core/GameType.h"
#include "core/Singleton.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <memory>
#include <string>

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
  void ExitToMainMenu(const std::string& picture);
  engine::Routine ReportProgressCoroutine(std::shared_ptr<engine::AsyncOperation> operation);

 private:
  void SetPicture(const std::string& picture);
  engine::Routine LoadMainMenuLater();
  engine::Routine BackButtonCountdown(std::string message, bool finalState);
};
