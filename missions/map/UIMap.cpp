/*
 * Keeps the list of map buttons and sends them back to rest as a group. The entries are references
 * that may have gone empty, so each loop skips those.
 */
#include "missions/map/UIMap.h"

#include "missions/map/UIMapElement.h"
#include "ui/TweenAlpha.h"

#include <algorithm>

void UIMap::Start() {
  if (ui::TweenAlpha* alpha = missionAlpha.Get()) {
    alpha->ResetToBeginning();
    alpha->PlayForward();
  }
}

void UIMap::AddItem(UIMapElement& el) {
  // Compares addresses, so a button that registers again leaves the list as it was.
  const bool known = std::any_of(elements.begin(), elements.end(), [&](const engine::Ref<UIMapElement>& e) { return e.Get() == &el; });
  if (!known) elements.emplace_back(el);
}

void UIMap::ResetOthers(std::string_view excpetionID) {
  for (const auto& ref : elements) {
    UIMapElement* el = ref.Get();
    if (!el || el->MissionID == excpetionID) continue;
    el->ResetScale();
    el->ResetTween();
  }
}

void UIMap::HideAllExceptTutorial() {
  for (const auto& ref : elements) {
    UIMapElement* el = ref.Get();
    if (!el || el->ButtonType == MapElementType::TUTORIAL) continue;
    el->ResetScale();
    el->ResetTween();
    el->Deaktivierung();
  }
}
