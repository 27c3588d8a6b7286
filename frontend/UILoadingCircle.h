#pragma once

#include "core/Singleton.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <memory>
#include <string>

namespace engine {
class AsyncOperation;
}
namespace ui {
class UILabel;
class UISpriteAnimation;
}  // namespace ui

// The busy spinner shown while the backend works, in a full and a small form; it also carries
// the percent label while the first scene hands over to the main menu.
class UILoadingCircle : public Singleton<UILoadingCircle> {
 public:
  engine::Ref<engine::GameObject> container;
  engine::Ref<engine::GameObject> mini;
  engine::Ref<ui::UISpriteAnimation> sprCricle;
  engine::Ref<ui::UISpriteAnimation> sprCricleMini;
  engine::Ref<ui::UILabel> lblProgress;
  engine::Ref<ui::UILabel> lblWait;

  // Static so that static callers can test it; it outlives the spinner's object.
  static inline bool IsActive = false;
  bool isMini = false;
  std::shared_ptr<engine::AsyncOperation> async;

  void LoadMainMenuWithProgress();
  void Show();
  void ShowMini();
  void ShowTimed(float timeout);
  void Hide();
  void HideTimed(float delay);
  static void AutoHide();
  void SetWaitText(const std::string& text);
  engine::Routine ReportProgressCoroutine(std::shared_ptr<engine::AsyncOperation> operation);

  void Start() override;

 private:
  void Animate();
  engine::Routine HideAfter(float seconds);
  // The pending timed hide; a new show cancels it, so it never hides a later showing.
  engine::RoutineHandle timedHide_;
  void CancelTimedHide();
};
