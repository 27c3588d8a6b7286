/*
 * Turns a click on a map button into a call on the menu's hooks, and keeps the button's scale and
 * colours. Init links the button to its tween, its glow and the UIMap on its parent object, then
 * SetMissionButton gives it the quest id that later clicks hand on. The map in turn calls
 * ResetScale and ResetTween when the buttons must go back to rest.
 */
#include "missions/map/UIMapElement.h"

#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "missions/MissionMenuHooks.h"
#include "missions/map/UIMap.h"
#include "ui/TweenScale.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

const engine::MessageTable* UIMapElement::Messages() const {
  static const auto table = engine::MessageTable::Of<UIMapElement>({
      {"OnClick", &UIMapElement::OnClick},
      {"Aktivierung", &UIMapElement::Aktivierung},
      {"Deaktivierung", &UIMapElement::Deaktivierung},
  });
  return &table;
}

void UIMapElement::OnEnable() {
  // Init clears MissionID, so it must not run on every enable: a button hidden and shown again
  // would lose its quest. Init sets the flag too, so calling it directly before the first enable
  // also makes this return early.
  if (initialised_) return;
  initialised_ = true;
  Init();
}

void UIMapElement::Init() {
  initialised_ = true;
  MissionID.clear();
  tweenScale = GetComponent<ui::TweenScale>();
  ResetScale();
  if (ui::TweenScale* tween = tweenScale.Get()) {
    tween->from = engine::Vector3(BASE_SCALE);
    // The tween grows the button by a fifth, from 0.635 to about 0.762.
    tween->to = engine::Vector3(BASE_SCALE * 1.2f);
  }
  particle = GetComponentInChildren<engine::ParticleSystem>(true);
  engine::Transform* up = transform().parent();
  // Only the direct parent is searched for the map; a button nested deeper gets none, and its
  // ResetOthers then does nothing.
  parent = up ? up->gameObject().GetComponent<UIMap>() : nullptr;
  if (gameObject().activeInHierarchy())
    if (UIMap* map = parent.Get()) map->AddItem(*this);
}

void UIMapElement::SetMissionButton(const std::string& id, const std::string& title, const engine::Color& color) {
  if (id.empty()) engine::Log::Error("UIMapElement: fatal error, id is null or empty!");
  MissionID = id;
  if (MissionID.empty()) engine::Log::Error("UIMapElement: fatal error, MissionID is null or empty!");
  if (ui::UILabel* label = titleLbl.Get()) {
    label->SetText(title);
    label->SetColor(color);
  }
}

void UIMapElement::SetColor(const engine::Color& color) {
  if (ui::UISprite* sprite = backgroundSprite.Get()) {
    sprite->SetColor(color);
    sprite->MarkAsChanged();
  }
  if (ui::UIButton* button = thisBtn.Get()) {
    button->SetDefaultColor(color);
    // Hands the button its own current state back, so the colour change does not alter which state
    // it is in.
    button->SetState(button->state(), true);
  }
}

void UIMapElement::SetParticleColor(const engine::Color& color) {
  if (engine::ParticleSystem* system = particle.Get()) system->main().startColor = color;
}

void UIMapElement::ResetOthers() {
  if (UIMap* map = parent.Get()) map->ResetOthers(MissionID);
}

void UIMapElement::ResetScale() { transform().SetLocalScale(engine::Vector3(BASE_SCALE)); }

void UIMapElement::ResetTween() {
  ui::TweenScale* tween = tweenScale.Get();
  if (!tween) return;
  tween->ResetToBeginning();
  // The tween is rewound before it is stopped, so it does not rest half way.
  tween->SetEnabled(false);
}

void UIMapElement::OnClick() {
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::SHOTGUN_UI_CLICK, 1.0f);
  // Runs before the switch, so a button without a quest asks the menu to initialise again before
  // its id is handed on.
  InitQuests();
  MissionMenuHooks& hooks = MissionMenuHooks::Current();
  switch (ButtonType) {
    case MapElementType::TUTORIAL:
      if (hooks.selectQuest) hooks.selectQuest(*this, MissionID, true);
      break;
    case MapElementType::STORE:
      if (hooks.showHideStore) hooks.showHideStore();
      break;
    case MapElementType::QUEST: {
      const ui::UILabel* label = titleLbl.Get();
      Helpers::DebugLog("UIMapElement Click: title: " + (label ? label->text() : std::string()) + " ID: " + MissionID);
      if (hooks.selectQuest) hooks.selectQuest(*this, MissionID, true);
      break;
    }
    default:
      break;
  }
  // An empty hook counts as a finished tutorial, so the action is reported only when the hook
  // exists and answers false.
  const bool tutorialFinished = !hooks.tutorialFinished || hooks.tutorialFinished();
  if (!tutorialFinished && hooks.tutorialAction) hooks.tutorialAction(MissionMenuHooks::IN_MENU_BEGIN_MISSION);
}

void UIMapElement::InitQuests() {
  if (!MissionID.empty()) return;
  if (const auto& restart = MissionMenuHooks::Current().restartMenuInit) restart();
}

void UIMapElement::Aktivierung() { gameObject().SetActive(true); }

void UIMapElement::Deaktivierung() { gameObject().SetActive(false); }

bool UIMapElement::IsActive() const { return gameObject().activeSelf(); }
