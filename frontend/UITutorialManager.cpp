/*
 * Leads the player through a scripted list of steps, each of which is presented, waits for its
 * action and gives way to the next. BeginTutorial or ContinueTutorial fills tutorialQueue;
 * NextTutorialStep moves its front into currentStep, and ProcessTutorialItem lifts the widget to
 * press and shows the text and arrow. ReceiveAction accepts only the current step's ID, cleans up
 * and starts the next round. Both raise presentation_, so delayed coroutines can tell that their
 * step is over. The saved settings hold the step to resume at and whether the store part has
 * begun.
 */
#include "frontend/UITutorialManager.h"

#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/save/TypedJson.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "frontend/MenuServices.h"
#include "missions/quests/QuestManager.h"
#include "ui/TweenPosition.h"
#include "ui/UIBoxCollider.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"
#include "ui/UITweener.h"
#include "ui/UIWidget.h"

#include <algorithm>
#include <cmath>

using Tazmir::Tutorial::TutorialID;
using Tazmir::Tutorial::TutorialMessageLocation;
using Tazmir::Tutorial::WidgetDepth;
using Keys = SaveManager::SaveSettings;

namespace {

using HintMap = TypedJson::StringMap<bool>;

// A value goes out through the text hook. Without a value, or without that hook, the plain hook
// gets the event name alone.
void DesignEvent(const std::string& event, const std::string& value) {
  MenuServices& services = MenuServices::Current();
  if (!value.empty() && services.designEventText) {
    services.designEventText(event, value);
  } else if (services.designEvent) {
    services.designEvent(event, std::nullopt);
  }
}

// The first listed root stands for the whole interface. It is null when there is none, which both
// callers check.
ui::UIRoot* FirstRoot() {
  const std::vector<ui::UIRoot*> roots = ui::UIRoot::List(false);
  return roots.empty() ? nullptr : roots.front();
}

}  // namespace

const std::map<std::string, bool>& UITutorialManager::HINTS() {
  static const std::map<std::string, bool> hints{{"MSG_TUT_EQUIP", false}, {"MSG_TUT_MULTI", false}};
  return hints;
}

void UITutorialManager::OnEnable() {
  tutFinished = SaveManager::GetBool(Keys::TUT_FINISHED, false);
  if (tutFinished) {
    if (engine::GameObject* panel = objMessagePopup.Get()) panel->SetActive(false);
  }
  // Nothing else reports the confirmation of the equip window, so the tutorial listens to it.
  if (ui::UIButton* confirm = btnEquipPositive ? btnEquipPositive->GetComponent<ui::UIButton>() : nullptr) {
    // OnEnable can run many times with the same button; remembering the hooked one keeps a press
    // from being reported twice. The handler looks the tutorial up at the time of the press, so it
    // holds no pointer to this object.
    if (hookedConfirm_.Get() != confirm) {
      hookedConfirm_ = confirm;
      confirm->onClick.Add([] { ReportStorePart(TutorialID::IN_MENU_CLICK_OK_EQUIP_WINDOW); });
    }
  }
}

// QueueFrom reads the script without a check, so each method that calls it calls this first. The
// script is built once and then kept.
void UITutorialManager::EnsureScript() {
  if (!tutman) tutman = std::make_unique<Tazmir::Tutorial::TutorialManager>();
}

// Copies the steps from index to the end, so popping the queue leaves the script whole. Index 3 of
// a ten-step script queues positions 3 to 9, seven steps.
void UITutorialManager::QueueFrom(std::size_t index) {
  tutorialQueue.clear();
  for (std::size_t i = index; i < tutman->Tutorial.size(); ++i) tutorialQueue.push_back(tutman->Tutorial[i]);
}

void UITutorialManager::BeginTutorial() {
  if (DISABLE_TUT) return;
  EnsureScript();
  tutFinished = SaveManager::GetBool(Keys::TUT_FINISHED, false);
  if (tutFinished) return;
  QueueFrom(0);
  // The first step is presented at once, without the delay of NextTutorialStep. The script must
  // hold at least one step, since front() of an empty queue is undefined.
  currentStep = tutorialQueue.front();
  tutorialQueue.pop_front();
  ProcessTutorialItem();
}

// Gives the script position of the saved step, or -1 when nothing is saved, the script is not
// built, the name does not parse or no step has that ID. Because the step is saved by name, it is
// still found when its position in the script changes.
int UITutorialManager::GetLastStepIndex() const {
  const std::optional<std::string> saved = SaveManager::GetString(Keys::CUR_TUTORIAL_STEP);
  if (!saved || !tutman) return -1;
  const std::optional<TutorialID> id = Tazmir::Tutorial::ParseTutorialID(*saved);
  if (!id) return -1;
  for (std::size_t i = 0; i < tutman->Tutorial.size(); ++i)
    if (tutman->Tutorial[i].ID == *id) return static_cast<int>(i);
  return -1;
}

void UITutorialManager::ContinueTutorial() {
  if (DISABLE_TUT) return;
  EnsureScript();
  tutFinished = SaveManager::GetBool(Keys::TUT_FINISHED, false);
  if (tutFinished) return;
  int index = GetLastStepIndex();
  if (index < 0) {
    // A lost or unreadable step resumes at the start of the part the player is in rather than
    // leaving the tutorial with nothing to present.
    const TutorialID part = CheckPartStore() ? TutorialID::IN_MENU_CLICK_STORE_BTN : TutorialID::IN_MENU_INTRO_PLOT;
    engine::Log::Warning("Continue tutorial: no saved step, resuming at " + std::string(ToName(part)));
    for (std::size_t i = 0; i < tutman->Tutorial.size(); ++i)
      if (tutman->Tutorial[i].ID == part) {
        index = static_cast<int>(i);
        break;
      }
  }
  engine::Log::Info("Continue tutorial: cur index " + std::to_string(index));
  QueueFrom(static_cast<std::size_t>(index));
  // The coroutine takes its step from the front of the queue, which is why the queue starts at the
  // resumed step itself and not at the one after it.
  StartCoroutine(NextTutorialStep());
}

// The finished flag makes later calls of BeginTutorial and ContinueTutorial return early, so the
// saved step has no further use and is deleted with the queue's key.
void UITutorialManager::FinishTutorial() {
  if (DISABLE_TUT) return;
  SaveManager::SetBool(Keys::TUT_PART_STORE, false);
  SaveManager::SetBool(Keys::TUT_FINISHED, true);
  SaveManager::DeleteKey(Keys::CUR_TUTORIAL_STEP);
  SaveManager::DeleteKey(Keys::CUR_TUTORIAL_QUEUE);
  tutFinished = true;
  DesignEvent("TutorialFinished", "");
  engine::Log::Info(std::string("TUTORIAL finished ") + (SaveManager::GetBool(Keys::TUT_FINISHED) ? "TRUE" : "FALSE"));
}

void UITutorialManager::ResetTutorial() {
  if (DISABLE_TUT) return;
  // Only the tutorial's own progress goes: wiping the whole store would leave a default player
  // record to be saved and pushed over the account.
  for (std::string_view key : {Keys::TUT_FINISHED, Keys::TUT_PART_STORE, Keys::CUR_TUTORIAL_STEP,
                               Keys::CUR_TUTORIAL_QUEUE, Keys::TUT_HINTS})
    SaveManager::DeleteKey(key);
  QuestManager::ResetQuestProgress();
  QuestManager::ResetCompletedQuests();
  // This needs currentStep, so it has to come before the reset below; otherwise the lifted widget
  // would stay in the tutorial's layer.
  PutBack();
  tutFinished = false;
  tutorialQueue.clear();
  currentStep.reset();
  // A waiting TimedComplete or TimedSetOverrideDepth sees the new number and ends. A waiting
  // NextTutorialStep finds the queue empty and just enables the buttons.
  ++presentation_;
  HidePanel();
  HideBackground();
  if (ui::UISprite* arrow = sprArrow.Get()) arrow->gameObject().SetActive(false);
}

bool UITutorialManager::CheckPartStore() { return SaveManager::GetBool(Keys::TUT_PART_STORE, false); }

// A scene without a tutorial manager counts as outside the store part, whatever the saved flag
// says.
bool UITutorialManager::InStorePart() {
  const UITutorialManager* tutorial = engine::FindObjectOfType<UITutorialManager>();
  return tutorial && !tutorial->tutFinished && CheckPartStore();
}

// The items tab and the equip confirmation report each press, also long after the tutorial.
// Outside an unfinished store part the press is dropped here; within it, ReceiveAction still
// ignores it unless it completes the current step.
void UITutorialManager::ReportStorePart(TutorialID id) {
  UITutorialManager* tutorial = engine::FindObjectOfType<UITutorialManager>();
  if (tutorial && !tutorial->tutFinished && CheckPartStore()) tutorial->ReceiveAction(id);
}

void UITutorialManager::Report(TutorialID id) {
  UITutorialManager* tutorial = engine::FindObjectOfType<UITutorialManager>();
  if (tutorial && !tutorial->tutFinished) tutorial->ReceiveAction(id);
}

// Widget stays set afterwards, because HideLifted and the slot step still read its Parent once the
// object is back in place.
void UITutorialManager::PutBack() {
  if (currentStep && currentStep->Widget) currentStep->Widget->ResetChildren();
}

void UITutorialManager::HideLifted() {
  if (!currentStep || !currentStep->Widget) return;
  if (engine::GameObject* lifted = currentStep->Widget->Parent.Get()) lifted->SetActive(false);
}

// The current step has already left the queue, so the front is the step after it, and that is
// where ContinueTutorial resumes. An empty queue is saved as FINISH_TUTORIAL.
void UITutorialManager::SaveNextStep() {
  const TutorialID next = tutorialQueue.empty() ? TutorialID::FINISH_TUTORIAL : tutorialQueue.front().ID;
  SaveManager::SetString(Keys::CUR_TUTORIAL_STEP, ToName(next));
}

// Completes the current step. Any other ID is ignored, so presses out of order and repeated
// reports have no effect. The next flag decides whether the following step is started, and disable
// whether the buttons are locked until it is presented.
void UITutorialManager::ReceiveAction(TutorialID id) {
  if (!currentStep || currentStep->ID != id) return;
  bool next = true;
  bool disable = true;
  switch (id) {
    case TutorialID::IN_MENU_INTRO_PLOT:
    case TutorialID::IN_GAME_INTRO:
    case TutorialID::IN_MENU_SCROLL_TO_WEAPON:
    case TutorialID::IN_MENU_SCROLL_TO_GRENADE:
      HidePanel();
      break;
    case TutorialID::IN_MENU_BEGIN_MISSION:
    case TutorialID::IN_MENU_CLICK_STORE_BTN:
    case TutorialID::IN_MENU_CLICK_SWITCH_TO_ITEMS:
    case TutorialID::IN_MENU_CLICK_BACK:
    case TutorialID::IN_MENU_CONFIRM_BUY:
      // Put back where it belongs: left in the tutorial's layer, the store button and the
      // confirmation's positive button would be gone for the rest of the session.
      PutBack();
      HidePanel();
      break;
    case TutorialID::IN_MENU_FIGHT:
      PutBack();
      SaveNextStep();
      HidePanel();
      // No coroutine goes on from here: the step saved above lets ContinueTutorial take over with
      // the one that follows.
      next = false;
      break;
    case TutorialID::IN_GAME_SWIPE_SCREEN:
      if (MenuServices::Current().setCountRotation) MenuServices::Current().setCountRotation(false);
      HidePanel();
      break;
    case TutorialID::IN_GAME_SHOOT:
    case TutorialID::IN_GAME_RELOAD:
    case TutorialID::IN_GAME_BUY_AMMO:
      PutBack();
      HidePanel();
      break;
    case TutorialID::IN_GAME_KILL_ALL_OUTRO:
      HidePanel();
      SaveNextStep();
      // From here on store presses count as tutorial actions, and a lost step resumes at the store
      // button instead of the introduction.
      SaveManager::SetBool(Keys::TUT_PART_STORE, true);
      next = false;
      disable = false;
      break;
    case TutorialID::IN_MENU_UNLOCK_BUY:
    case TutorialID::IN_MENU_CLICK_BUY_AMMO:
      PutBack();
      HideLifted();
      HidePanel();
      break;
    case TutorialID::IN_MENU_CLICK_EQUIP:
      // The second item is equipped through the same button a few steps later; hidden, it
      // would leave that step nothing to press.
      PutBack();
      HidePanel();
      break;
    case TutorialID::IN_MENU_CLICK_SLOT:
      PutBack();
      // currentStep is reset below, so the slot's object is remembered here for the confirmation
      // step, which hides it.
      if (currentStep->Widget) cntEquipItem = currentStep->Widget->Parent;
      break;
    case TutorialID::IN_MENU_CLICK_OK_EQUIP_WINDOW:
      PutBack();
      if (engine::GameObject* cells = cntEquipItem.Get()) cells->SetActive(false);
      HidePanel();
      // Ends the freeze that the presentation of IN_MENU_CLICK_EQUIP began.
      if (MenuServices::Current().setFreezeUpdate) MenuServices::Current().setFreezeUpdate(false);
      break;
    case TutorialID::IN_GAME_HEALTH:
    case TutorialID::IN_MENU_UPGRADE:
    case TutorialID::IN_MENU_CONFIRM_EQUIP:
    case TutorialID::FINISH_TUTORIAL:
      next = false;
      break;
  }
  DesignEvent("TutorialCompletedStep", std::string(ToName(id)));
  // Cleared before the next step is started, so a second report of the same action during the
  // delay finds no current step.
  currentStep.reset();
  ++presentation_;
  if (next) StartCoroutine(NextTutorialStep());
  // Locking after the coroutine has started does no harm, as it waits before it presents anything.
  // When next is false and disable is true, both calls below run, so the one that enables has to
  // come last.
  if (disable) DisableAllButtons();
  // Without a next presentation nothing would enable the buttons again.
  if (!next) EnableAllButtons();
}

engine::Routine UITutorialManager::NextTutorialStep() {
  co_await engine::WaitForSeconds(TASK_DELAY);
  // ReceiveAction has locked the buttons and normally a presentation unlocks them. The two paths
  // that present nothing, an empty queue and FINISH_TUTORIAL, therefore have to do it themselves.
  if (tutorialQueue.empty()) {
    EnableAllButtons();
    co_return;
  }
  currentStep = tutorialQueue.front();
  tutorialQueue.pop_front();
  if (currentStep->ID != TutorialID::FINISH_TUTORIAL) {
    ProcessTutorialItem();
  } else {
    EnableAllButtons();
  }
}

// Completes a step that needs no press. If the timer starts at presentation 7 and the step ends
// early, the number is 8 by the time the wait is over and nothing is reported.
engine::Routine UITutorialManager::TimedComplete(TutorialID id, float seconds) {
  const int presentation = presentation_;
  co_await engine::WaitForSeconds(seconds);
  if (presentation == presentation_) ReceiveAction(id);
}

void UITutorialManager::ShowPanel() {
  engine::GameObject* panel = objMessagePopup.Get();
  if (!panel) return;
  panel->SetActive(true);
  if (ui::UITweener* tween = tweenPanel.Get()) {
    // Rewound first, so the panel animates at each step and not just the first time it is shown.
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}

// WasPanelActive tells whether this call hid a visible panel, so a second call in a row sets it
// back to false.
void UITutorialManager::HidePanel() {
  engine::GameObject* panel = objMessagePopup.Get();
  if (panel && panel->activeSelf()) {
    WasPanelActive = true;
    panel->SetActive(false);
  } else {
    WasPanelActive = false;
  }
}

void UITutorialManager::ShowBackground() {
  if (engine::GameObject* dim = background.Get()) dim->SetActive(true);
}

void UITutorialManager::HideBackground() {
  if (engine::GameObject* dim = background.Get()) dim->SetActive(false);
}

void UITutorialManager::SetButtons(bool enabled) {
  // The buttons are gathered once, at the first call, and reused. A button created later is not in
  // the list and keeps its state; a reference that no longer resolves is skipped.
  if (!buttons) {
    buttons.emplace();
    if (ui::UIRoot* root = FirstRoot())
      for (ui::UIButton* button : root->gameObject().GetComponentsInChildren<ui::UIButton>(true))
        buttons->emplace_back(button);
  }
  for (const engine::Ref<ui::UIButton>& ref : *buttons)
    if (ui::UIButton* button = ref.Get()) button->SetIsEnabled(enabled);
}

void UITutorialManager::EnableAllButtons() { SetButtons(true); }
void UITutorialManager::DisableAllButtons() { SetButtons(false); }

// Both rotations get the same value, so the measured turn starts at 0.
void UITutorialManager::SetInitialRotation(float x, float y, float z) {
  initRot = {x, y, z};
  currentRot = initRot;
}

void UITutorialManager::CheckRotationDifference() {
  // The yaw difference is taken the short way round, so a start near 0 or 360 degrees can be
  // matched in both directions.
  const float d = engine::Mathf::DeltaAngle(initRot.y, currentRot.y);
  // With a start yaw of 350 and a current yaw of 20, d is 30, so left is 0 and right is 30. One
  // call can thus match one side at most, and the flags carry the result over to later calls. The
  // clamp means that a required turn above 90 degrees could not be reached.
  const float left = std::clamp(d, -90.0f, 0.0f);
  const float right = std::clamp(d, 0.0f, 90.0f);
  if (std::fabs(left) >= requiredMinimumY) leftMatch = true;
  if (right >= requiredMinimumY) rightMatch = true;
  // Once both sides match, each further call gets here again; ReceiveAction ignores it unless the
  // swipe step is the current one.
  if (leftMatch && rightMatch) ReceiveAction(TutorialID::IN_GAME_SWIPE_SCREEN);
}

// Reading can also write: when nothing readable is saved, the defaults are stored and returned.
std::map<std::string, bool> UITutorialManager::LoadHints() {
  std::map<std::string, bool> hints;
  if (const std::optional<HintMap> stored =
          SaveManager::Deserialize<HintMap>(SaveManager::GetString(Keys::TUT_HINTS))) {
    for (const auto& [key, shown] : *stored) hints[key] = shown;
    return hints;
  }
  hints = HINTS();
  HintMap defaults;
  for (const auto& [key, shown] : hints) defaults[key] = shown;
  if (const std::optional<std::string> text = SaveManager::Serialize(defaults))
    SaveManager::SetString(Keys::TUT_HINTS, *text);
  return hints;
}

void UITutorialManager::SetHintShown(const std::string& key) {
  std::map<std::string, bool> hints = LoadHints();
  const auto it = hints.find(key);
  // A key that is not in the saved map is ignored, not added.
  if (it == hints.end()) return;
  it->second = true;
  HintMap stored;
  // The hints are stored as one text, so marking a single hint rewrites the whole map.
  for (const auto& [k, shown] : hints) stored[k] = shown;
  if (const std::optional<std::string> text = SaveManager::Serialize(stored))
    SaveManager::SetString(Keys::TUT_HINTS, *text);
}

// An unknown key counts as not shown.
bool UITutorialManager::WasHintShown(const std::string& key) {
  const std::map<std::string, bool> hints = LoadHints();
  const auto it = hints.find(key);
  return it != hints.end() && it->second;
}

// A step that asks for a tap moves on from here straight to NextTutorialStep. Clicks on objects
// with another name, or during a step that asks for something else, are ignored.
void UITutorialManager::TapToContinue(engine::GameObject& clicked) {
  if (!currentStep || currentStep->ActionToComplete != Tazmir::Tutorial::RequiredAction::TAP) return;
  if (clicked.name() != MSG_TAP) return;
  HidePanel();
  StartCoroutine(NextTutorialStep());
}

// Makes the save look as if the mission part were done and trims the queue to start at the store
// button. Nothing is presented here; ContinueTutorial picks up the saved step.
void UITutorialManager::DEBUG_PART_STORE() {
  EnsureScript();
  QueueFrom(0);
  while (!tutorialQueue.empty() && tutorialQueue.front().ID != TutorialID::IN_MENU_CLICK_STORE_BTN)
    tutorialQueue.pop_front();
  SaveManager::SetString(Keys::CUR_TUTORIAL_STEP, ToName(TutorialID::IN_MENU_CLICK_STORE_BTN));
  SaveManager::SetBool(Keys::TUT_PART_STORE, true);
}

// ---- Presentation ----

engine::GameObject* UITutorialManager::FindActive(std::string_view name) {
  // A step may name no object, and an empty name must not match an unnamed one.
  if (name.empty()) return nullptr;
  for (engine::Transform* transform : engine::FindObjectsOfType<engine::Transform>(false))
    if (transform->gameObject().name() == name && transform->gameObject().activeInHierarchy())
      return &transform->gameObject();
  return nullptr;
}

void UITutorialManager::Lift(engine::GameObject* target, bool overrideDepth, const std::string& overrideName) {
  if (!currentStep) return;
  // A missing target is logged and Widget stays as it was. The presentation goes on, so the player
  // still gets the message.
  if (!target) {
    engine::Log::Error("ProcessTutorialItem: widget list is 0");
    return;
  }
  auto highlight = std::make_shared<WidgetDepth>(*target, CHANGE_DEPTH, overrideDepth);
  highlight->OverrideDepthObjectName = overrideName;
  // Stored in the step before the depth changes, since PutBack reaches the highlight only through
  // currentStep.
  currentStep->Widget = highlight;
  engine::GameObject* layer = container.Get();
  if (layer) highlight->SetDepth(layer->transform());
}

void UITutorialManager::CoverStore(bool hideModel) {
  MenuServices& services = MenuServices::Current();
  if (services.setStoreOverlay) services.setStoreOverlay(StoreScreen::MAIN, true);
  if (hideModel && services.hideCurrentWeaponModel) services.hideCurrentWeaponModel();
}

// The last call releases the buttons that ReceiveAction locked. A presentation that skipped it
// would leave the player with nothing to press.
void UITutorialManager::PanelTail() {
  ShowPanel();
  SetMessageLocation();
  EnableAllButtons();
}

// Presents the current step: its case sets the freezes, lifts the widget and aims the arrow. Cases
// that break share the message and panel at the end, while those that return have called PanelTail
// themselves or show nothing.
void UITutorialManager::ProcessTutorialItem() {
  if (!currentStep) return;
  // Raised before a timer is started below, so that the timer captures the number of this
  // presentation.
  ++presentation_;
  const TutorialID id = currentStep->ID;
  engine::Log::Info("Current item id: " + std::string(ToName(id)));
  MenuServices& services = MenuServices::Current();
  auto freeze = [&](bool controls, bool fire, bool reload, bool buyAmmo) {
    if (services.setFreezes) services.setFreezes(controls, fire, reload, buyAmmo);
  };
  auto hideArrow = [&] {
    if (ui::UISprite* arrow = sprArrow.Get()) arrow->gameObject().SetActive(false);
  };
  // Reads the widget that Lift has stored, so Lift has to come first in each case; without a
  // widget the arrow is left as it is.
  auto arrowOnLifted = [&](float rotation) {
    if (currentStep->Widget)
      if (engine::GameObject* lifted = currentStep->Widget->Parent.Get()) SetArrow(*lifted, false, rotation);
  };
  auto setFrozen = [&](bool frozen) {
    if (services.setFreezeUpdate) services.setFreezeUpdate(frozen);
  };
  const std::string target = currentStep->GUIItemName;
  switch (id) {
    case TutorialID::IN_MENU_INTRO_PLOT:
      StartCoroutine(TimedComplete(id, 3.0f));
      hideArrow();
      break;
    case TutorialID::IN_MENU_BEGIN_MISSION:
      Lift(btnMapMission.Get());
      arrowOnLifted(ROT_LOOK_RIGHT);
      break;
    case TutorialID::IN_MENU_FIGHT:
      Lift(btnFight.Get());
      arrowOnLifted(ROT_LOOK_RIGHT);
      break;
    case TutorialID::IN_GAME_SWIPE_SCREEN:
      // Only the controls stay free while the step waits for a turn to both sides; fire, reload
      // and buying ammo are frozen.
      freeze(false, true, true, true);
      hideArrow();
      HideBackground();
      SetMessage(currentStep->Message);
      // Cleared before counting is switched on, so turns made earlier do not count for this step.
      leftMatch = rightMatch = false;
      if (services.setCountRotation) services.setCountRotation(true);
      PanelTail();
      return;
    case TutorialID::IN_GAME_INTRO:
      freeze(true, false, false, false);
      hideArrow();
      SetMessage(currentStep->Message);
      StartCoroutine(TimedComplete(id, 2.0f));
      PanelTail();
      return;
    case TutorialID::IN_GAME_SHOOT:
      freeze(false, false, true, true);
      Lift(FindActive("btnShoot"));
      ShowBackground();
      arrowOnLifted(ROT_LOOK_RIGHT);
      break;
    case TutorialID::IN_GAME_RELOAD:
      freeze(false, true, false, true);
      Lift(FindActive("btnReload"));
      ShowBackground();
      arrowOnLifted(ROT_LOOK_RIGHT);
      break;
    case TutorialID::IN_GAME_BUY_AMMO:
      freeze(false, true, true, false);
      Lift(FindActive("btnBuyAmmo"), true, "Sprite");
      ShowBackground();
      arrowOnLifted(ROT_LOOK_RIGHT);
      break;
    case TutorialID::IN_GAME_KILL_ALL_OUTRO:
      // Releases all four freezes, which the in-game steps before it set in different
      // combinations.
      freeze(false, false, false, false);
      StartCoroutine(TimedComplete(id, 2.0f));
      hideArrow();
      break;
    case TutorialID::IN_MENU_CLICK_STORE_BTN:
      Lift(FindActive("btnStore"));
      arrowOnLifted(ROT_LOOK_RIGHT);
      break;
    case TutorialID::IN_MENU_SCROLL_TO_WEAPON:
      StartCoroutine(CenterOnAfter(target));
      CoverStore(true);
      hideArrow();
      break;
    case TutorialID::IN_MENU_UNLOCK_BUY:
      Lift(FindActive(target));
      CoverStore(true);
      ShowBackground();
      arrowOnLifted(ROT_LOOK_RIGHT);
      break;
    case TutorialID::IN_MENU_CLICK_EQUIP:
      setFrozen(true);
      Lift(FindActive("btnEquip"));
      CoverStore(true);
      ShowBackground();
      arrowOnLifted(ROT_LOOK_DOWN);
      break;
    case TutorialID::IN_MENU_CLICK_SLOT:
      Lift(FindActive(target), true, "sprIcon");
      ShowBackground();
      arrowOnLifted(ROT_LOOK_RIGHT);
      // After a short wait the slot's depth is applied once more, and the arrow moves from the
      // slot to its background child.
      StartCoroutine(TimedSetOverrideDepth());
      break;
    case TutorialID::IN_MENU_CLICK_OK_EQUIP_WINDOW:
      Lift(btnEquipPositive.Get());
      ShowBackground();
      arrowOnLifted(ROT_LOOK_RIGHT);
      break;
    case TutorialID::IN_MENU_CLICK_BUY_AMMO:
      ShowBackground();
      CoverStore(true);
      setFrozen(false);
      Lift(FindActive("btnBuyAmmo"));
      arrowOnLifted(ROT_LOOK_RIGHT);
      break;
    case TutorialID::IN_MENU_CLICK_SWITCH_TO_ITEMS:
      setFrozen(true);
      CoverStore(false);
      Lift(FindActive("btnTabItems"));
      ShowBackground();
      arrowOnLifted(ROT_LOOK_RIGHT);
      break;
    case TutorialID::IN_MENU_SCROLL_TO_GRENADE:
      // Releases the freeze set by the switch to the items tab before the list is centred on the
      // card.
      setFrozen(false);
      StartCoroutine(CenterOnAfter(target));
      hideArrow();
      break;
    case TutorialID::IN_MENU_CLICK_BACK:
      ShowBackground();
      Lift(FindActive("btnCloseStore"));
      arrowOnLifted(ROT_LOOK_RIGHT);
      break;
    case TutorialID::IN_MENU_CONFIRM_BUY:
      Lift(FindActive("btnPositive"));
      ShowBackground();
      CoverStore(true);
      arrowOnLifted(ROT_LOOK_DOWN);
      break;
    case TutorialID::IN_GAME_HEALTH:
    case TutorialID::IN_MENU_UPGRADE:
    case TutorialID::IN_MENU_CONFIRM_EQUIP:
      PanelTail();
      return;
    case TutorialID::FINISH_TUTORIAL:
      return;
  }
  SetMessage(currentStep->Message);
  PanelTail();
}

// The name is taken by value because the coroutine goes on after ProcessTutorialItem has returned
// and its local string is gone.
engine::Routine UITutorialManager::CenterOnAfter(std::string name) {
  co_await engine::WaitForSeconds(CENTER_DELAY);
  engine::GameObject* card = FindActive(name);
  if (!card) {
    // The store names its cards after the item and its pack or duration ("frag_grenade_x5"),
    // so the first card of that item is the one to show.
    for (engine::Transform* transform : engine::FindObjectsOfType<engine::Transform>(false)) {
      // The added underscore keeps longer item names out: "frag_grenade" finds "frag_grenade_x5"
      // but not "frag_grenades_x5".
      if (transform->gameObject().name().starts_with(name + "_")) {
        card = &transform->gameObject();
        break;
      }
    }
  }
  if (!card) {
    engine::Log::Warning("Tutorial: no store card named " + name);
    co_return;
  }
  if (MenuServices::Current().centerOnObject) MenuServices::Current().centerOnObject(card->transform());
}

engine::Routine UITutorialManager::TimedSetOverrideDepth() {
  const int presentation = presentation_;
  co_await engine::WaitForSeconds(0.2f);
  // Another step may have become current during the wait, so a set currentStep is not enough; the
  // number shows whether it is still the same presentation.
  if (presentation != presentation_ || !currentStep) co_return;
  if (!currentStep->Widget) {
    engine::Log::Error("TimedSetOverrideDepth: widget is null!");
    co_return;
  }
  WidgetDepth& highlight = *currentStep->Widget;
  highlight.OverrideDepth = true;
  highlight.OverrideDepthObjectName = "sprIcon";
  if (engine::GameObject* layer = container.Get()) highlight.SetDepth(layer->transform());
  if (engine::GameObject* under = highlight.GetChildByName("Background 1")) SetArrow(*under, true, ROT_LOOK_DOWN);
}

void UITutorialManager::SetMessage(const std::string& text) {
  engine::Log::Info("SETTING MESSAGE: " + text + " currentstep ID: " +
                    std::string(currentStep ? ToName(currentStep->ID) : std::string_view{}));
  if (ui::UILabel* label = lblMessage.Get()) label->SetText(text);
}

// Puts the arrow beside the target and starts its tween. The arrow stays hidden while it gets its
// parent, position and rotation, so the moves in between are not seen.
void UITutorialManager::SetArrow(engine::GameObject& target, bool underTarget, float rotation) {
  ui::UISprite* arrow = sprArrow.Get();
  if (!arrow) return;
  engine::GameObject& arrowObject = arrow->gameObject();
  arrowObject.SetActive(false);
  const float quarterDpi = engine::Application::screenDpi() / 4.0f;
  float d = 0.0f;
  const ui::UIBoxCollider* collider = target.GetComponent<ui::UIBoxCollider>();
  // The size comes from the target's own collider, then from a child's, then from the widget's
  // width. If none is found, d stays 0, and the arrow sits on the target and does not travel.
  if (!collider) collider = target.GetComponentInChildren<ui::UIBoxCollider>(false);
  if (collider) {
    // Half the width plus a quarter inch of screen: a collider 100 wide at 160 dpi gives 50 + 40 =
    // 90.
    d = collider->size.x / 2.0f + quarterDpi;
  } else if (const ui::UIWidget* widget = target.GetComponent<ui::UIWidget>()) {
    d = static_cast<float>(widget->width()) / 2.0f + quarterDpi;
  }
  if (d <= 0.0f) engine::Log::Info("SetArrow: subtract is 0");
  engine::GameObject* layer = container.Get();
  // The target's local position fits the arrow only if both have the same parent, so a target that
  // is not used as the parent is expected to sit in the container, where Lift puts it.
  arrowObject.transform().SetParent(underTarget || !layer ? &target.transform() : &layer->transform(), true);
  engine::Vector3 at = underTarget ? engine::Vector3{0, 0, 0} : target.transform().localPosition();
  engine::Vector3 tweenTo = at;
  // Comparing floats exactly works because the callers pass the ROT_ constants themselves. Any
  // other angle would leave the arrow on the target without travel.
  if (rotation == ROT_LOOK_RIGHT || rotation == ROT_LOOK_LEFT) {
    // With d = 90 and a target at x = 300, ROT_LOOK_RIGHT starts the arrow at 210 and moves it to
    // 120, while ROT_LOOK_LEFT starts it at 390 and moves it to 300.
    at.x += rotation == ROT_LOOK_RIGHT ? -d : d;
    tweenTo = at;
    tweenTo.x -= d;
  } else if (rotation == ROT_LOOK_DOWN || rotation == ROT_LOOK_UP) {
    // The offset is still taken from the width. With d = 90 and a target at y = 50, ROT_LOOK_DOWN
    // starts the arrow at 140 and moves it to 230.
    at.y += rotation == ROT_LOOK_DOWN ? d : -d;
    tweenTo = at;
    tweenTo.y += d;
  }
  arrowObject.transform().SetLocalPosition(at);
  arrowObject.transform().SetLocalEulerAngles({0, 0, rotation});
  if (ui::TweenPosition* tween = tweenArrow.Get()) {
    // The end points are set before the rewind, so the tween starts from the new position and not
    // from that of the previous step.
    tween->from = at;
    tween->to = tweenTo;
    tween->ResetToBeginning();
    tween->PlayForward();
  }
  arrowObject.SetActive(true);
}

void UITutorialManager::SetMessageLocation() {
  ui::UIRoot* root = FirstRoot();
  if (!root) {
    engine::Log::Error("root view null");
    return;
  }
  // The child panel is moved when there is one, otherwise the whole popup. Only y changes; x and z
  // keep the values they have in the scene.
  engine::GameObject* panel = childPanel.Get() ? childPanel.Get() : objMessagePopup.Get();
  if (!panel || !currentStep) return;
  engine::Vector3 position = panel->transform().localPosition();
  switch (currentStep->MessageLocation) {
    // An active height of 720 puts the panel at 180 for TOP and 45 for MIDDLE, while BOTTOM is the
    // same at any height.
    case TutorialMessageLocation::TOP: position.y = static_cast<float>(root->activeHeight() / 4); break;
    case TutorialMessageLocation::MIDDLE: position.y = static_cast<float>(root->activeHeight() / 16); break;
    case TutorialMessageLocation::BOTTOM: position.y = -200.0f; break;
  }
  panel->transform().SetLocalPosition(position);
}
