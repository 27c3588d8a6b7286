/*
 * Ties a button on the mission map to one solo quest and passes its click to the menu. Init
 * empties the button and records its resting scale, SetMissionButton then stores the quest id with
 * its title and colour, and OnClick hands that id to MenuManager. An empty id is the sign that no
 * quest has been assigned.
 */
#include "frontend/MenuMapButton.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "frontend/MenuManager.h"
#include "frontend/UITutorialManager.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

const engine::MessageTable* MenuMapButton::Messages() const {
  static const auto table = engine::MessageTable::Of<MenuMapButton>({{"OnClick", &MenuMapButton::OnClick}});
  return &table;
}

void MenuMapButton::Init() {
  MissionID.clear();
  // ResetOthers restores this scale later, so Init has to run while the button has its normal
  // size.
  baseScale_ = transform().localScale();
  if (!background) background = GetComponent<ui::UISprite>();
}

void MenuMapButton::ResetOthers() {
  const MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  if (!menu) return;
  for (const engine::Ref<MenuMapButton>& ref : menu->MapElements)
    if (MenuMapButton* other = ref.Get(); other && other != this) other->transform().SetLocalScale(other->baseScale_);
}

void MenuMapButton::SetColor(const engine::Color& color) {
  if (ui::UISprite* sprite = background.Get()) sprite->SetColor(color);
  // The button component holds a default colour of its own, so it gets the same one as the sprite.
  if (ui::UIButton* button = GetComponent<ui::UIButton>()) button->SetDefaultColor(color);
}

void MenuMapButton::SetParticleColor(const engine::Color& color) { ParticleColor = color; }

void MenuMapButton::SetMissionButton(const std::string& missionID, const std::string& title,
                                     const engine::Color& color) {
  // An empty id is logged but still stored, so a later click runs the menu's Init instead of
  // selecting a quest.
  if (missionID.empty()) engine::Log::Error("SetMissionButton: empty mission id on " + gameObject().name());
  MissionID = missionID;
  if (ui::UILabel* label = lblTitle.Get()) label->SetText(title);
  SetColor(color);
}

void MenuMapButton::OnClick() {
  MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  if (!menu) return;
  if (MissionID.empty()) {
    menu->StartCoroutine(menu->Init());
    return;
  }
  menu->SelectQuest(*this, MissionID, true);
  UITutorialManager::Report(Tazmir::Tutorial::TutorialID::IN_MENU_BEGIN_MISSION);
}
