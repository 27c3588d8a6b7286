/*
 * Runs the rewarded-video button: Start sets up the glow and the caption, and a click asks the
 * scene's AdsManager for the menu video.
 */
#include "store/UIAdButton.h"

#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "store/AdsManager.h"
#include "store/StoreText.h"
#include "ui/UILabel.h"

#include <string>

const engine::MessageTable* UIAdButton::Messages() const {
  // Built once on the first call and shared by all buttons; it ties the message name "OnClick" to
  // the method.
  static const auto table = engine::MessageTable::Of<UIAdButton>({{"OnClick", &UIAdButton::OnClick}});
  return &table;
}

void UIAdButton::Start() {
  InitParticle();
  SetParticleEffect(true);
  SetCaption();
}

void UIAdButton::SetCaption() {
  // Goes by the object's name, so a button with another name keeps its own caption. Renaming the
  // object stops the text from being filled.
  if (gameObject().name() != BTN_REWARDED_VIDEO) return;
  engine::Transform* child = transform().Find(LBL_TITLE);
  ui::UILabel* label = child ? child->gameObject().GetComponent<ui::UILabel>() : nullptr;
  if (!label) return;
  // The gold the video really pays, also when the title value is missing.
  const std::string gold = std::to_string(AdsManager::MenuVideoReward());
  label->SetText(StoreText::Format(LocMan::Get("UI_FREE_GOLD"),
                                   {Helpers::GetColoredString(SaveManager::Colors::COLOR_GOLD, gold)}));
}

void UIAdButton::Aktivierung() { gameObject().SetActive(true); }

void UIAdButton::Deaktivierung() { gameObject().SetActive(false); }

void UIAdButton::OnClick() {
  SoundManagerWrapper::PlayClickSound();
  // Without an AdsManager in the scene the click only makes its sound.
  if (AdsManager* ads = engine::FindObjectOfType<AdsManager>()) ads->ShowRewardedAdMenu();
}
