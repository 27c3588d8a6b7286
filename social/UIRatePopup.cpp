/*
 * Asks for a rating and records the answer. Each of the three button methods sends its own
 * analytics event and ends in Hide, which switches the popup off after a short delay. The saved
 * ask_later counter links them: Later raises it, and Rate45 reports it.
 */
#include "social/UIRatePopup.h"

#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "engine/GameObject.h"
#include "social/AnalyticsManager.h"
#include "social/Delayed.h"
#include "social/UISocialManager.h"
#include "ui/UILabel.h"

namespace {

void SetText(const engine::Ref<ui::UILabel>& label, const char* text) {
  if (ui::UILabel* l = label.Get()) l->SetText(text);
}

}  // namespace

void UIRatePopup::OnEnable() {
  SetText(lblTitle, RATE);
  SetText(lblMessage, ASK);
  SetText(lblRate13, RATE_13);
  SetText(lblRate45, RATE_45);
  SetText(lblLater, LATER);
}

void UIRatePopup::Hide() {
  // The routine runs on the manager, whose object stays active after this popup is switched off.
  engine::Ref<engine::GameObject> popup(&gameObject());
  // Without a manager the popup runs the routine itself. The callback captures a Ref to the object
  // instead of this, and checks it, because the popup may be gone when the delay ends.
  UISocialManager* social = UISocialManager::Instance();
  engine::Component* host = social ? static_cast<engine::Component*>(social) : this;
  host->StartCoroutine(Delayed(HIDE_DELAY, [popup] {
    if (engine::GameObject* object = popup.Get()) object->SetActive(false);
  }));
}

void UIRatePopup::Rate13() {
  UISocialManager::RedirectToSupport();
  AnalyticsManager::NewDesignEvent("RateApp13");
  Helpers::DebugLog("Rate 1-3 Option picked");
  Hide();
}

void UIRatePopup::Rate45() {
  SaveManager::SetBool("was_rated", true);
  // Sends how many times the player chose Later before rating; after two postponements the value
  // is 2, and without any it is 0.
  AnalyticsManager::NewDesignEvent("RateApp45", SaveManager::GetInt("ask_later", 0));
  Helpers::DebugLog("Rate 4-5 Option picked");
  Hide();
}

void UIRatePopup::Later() {
  AnalyticsManager::NewDesignEvent("RateAppRemind");
  // A missing counter reads as 0, so the first postponement stores 1.
  SaveManager::SetInt("ask_later", SaveManager::GetInt("ask_later", 0) + 1);
  SaveManager::SetBool("show_popup_now", false);
  Helpers::DebugLog("Remind Option picked");
  Hide();
}

const engine::MessageTable* UIRatePopup::Messages() const {
  static const auto table = engine::MessageTable::Of<UIRatePopup>({
      {"Rate13", &UIRatePopup::Rate13},
      {"Rate45", &UIRatePopup::Rate45},
      {"Later", &UIRatePopup::Later},
  });
  return &table;
}
