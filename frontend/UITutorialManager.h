#pragma once

#include "core/Singleton.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frontend/TutorialItem.h"
#include "frontend/TutorialManager.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class UIButton;
class UILabel;
class UISprite;
class UITweener;
class TweenPosition;
}  // namespace ui

// Runs the guided tutorial's script: presents one step at a time, waits for the step's ID to be
// reported where the player acts, completes it and moves on. Progress crosses scene changes
// through save-store keys.
class UITutorialManager : public Singleton<UITutorialManager> {
 public:
  using TutorialID = Tazmir::Tutorial::TutorialID;
  using TutorialItem = Tazmir::Tutorial::TutorialItem;

  static constexpr float TASK_DELAY = 0.25f;
  static constexpr float CENTER_DELAY = 0.9f;
  static constexpr int CHANGE_DEPTH = 300;
  static constexpr std::string_view MSG_TAP = "TutorialMsg";
  static constexpr float ROT_LOOK_RIGHT = -180.0f;
  static constexpr float ROT_LOOK_LEFT = 0.0f;
  static constexpr float ROT_LOOK_UP = -90.0f;
  static constexpr float ROT_LOOK_DOWN = 90.0f;
  static const std::map<std::string, bool>& HINTS();

  // Scene references.
  engine::Ref<engine::GameObject> container;
  engine::Ref<engine::GameObject> background;
  engine::Ref<ui::UISprite> sprArrow;
  engine::Ref<ui::TweenPosition> tweenArrow;
  engine::Ref<engine::GameObject> objMessagePopup;
  engine::Ref<ui::UILabel> lblMessage;
  engine::Ref<engine::GameObject> childPanel;
  engine::Ref<ui::UITweener> tweenPanel;
  engine::Ref<engine::GameObject> btnMapMission;
  engine::Ref<engine::GameObject> btnFight;
  engine::Ref<engine::GameObject> btnEquipPositive;
  bool DISABLE_TUT = false;

  std::deque<TutorialItem> tutorialQueue;
  std::optional<TutorialItem> currentStep;
  std::unique_ptr<Tazmir::Tutorial::TutorialManager> tutman;
  bool tutFinished = false;
  bool WasPanelActive = false;
  engine::Vector3 initRot{0, 0, 0};
  engine::Vector3 currentRot{0, 0, 0};
  float requiredMinimumY = 15.0f;
  bool leftMatch = false;
  bool rightMatch = false;
  engine::Ref<engine::GameObject> cntEquipItem;
  std::optional<std::vector<engine::Ref<ui::UIButton>>> buttons;

  void BeginTutorial();
  void ContinueTutorial();
  void FinishTutorial();
  void ResetTutorial();
  static bool CheckPartStore();
  void ReceiveAction(TutorialID id);
  // Reports from the screens: the store part's reporters only while its part is pending, the
  // others while the tutorial is unfinished. Nothing happens without a tutorial in the scene.
  static void ReportStorePart(TutorialID id);
  static void Report(TutorialID id);
  // Whether the tutorial of this scene is unfinished and at its store part.
  static bool InStorePart();

  void ShowPanel();
  void HidePanel();
  void ShowBackground();
  void HideBackground();
  void EnableAllButtons();
  void DisableAllButtons();
  void SetInitialRotation(float x, float y, float z);
  void CheckRotationDifference();
  void SetHintShown(const std::string& key);
  static bool WasHintShown(const std::string& key);
  void TapToContinue(engine::GameObject& clicked);
  void DEBUG_PART_STORE();

  const TutorialItem* CurrentStep() const { return currentStep ? &*currentStep : nullptr; }

  void ProcessTutorialItem();
  void SetMessage(const std::string& text);
  void SetArrow(engine::GameObject& target, bool underTarget, float rotation);
  void SetMessageLocation();
  int GetLastStepIndex() const;

  void OnEnable() override;

 private:
  void EnsureScript();
  void QueueFrom(std::size_t index);
  void SetButtons(bool enabled);
  void PanelTail();
  void Lift(engine::GameObject* target, bool overrideDepth = false, const std::string& overrideName = {});
  void PutBack();
  void HideLifted();
  void SaveNextStep();
  void CoverStore(bool hideModel);
  static engine::GameObject* FindActive(std::string_view name);
  static std::map<std::string, bool> LoadHints();

  engine::Routine NextTutorialStep();
  engine::Routine TimedComplete(TutorialID id, float seconds);
  engine::Routine CenterOnAfter(std::string name);
  engine::Routine TimedSetOverrideDepth();

  // Raised on every presentation, so that a timer of an earlier step never completes a later one.
  int presentation_ = 0;
  engine::Ref<ui::UIButton> hookedConfirm_;
};
