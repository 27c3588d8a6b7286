#include "social/UIRemotePlayerPopupMenu.h"

#include "backend/TextFormat.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "ui/UILabel.h"

void UIRemotePlayerPopupMenu::ShowError(const std::string& name) {
  if (ui::UILabel* label = lblError.Get()) {
    label->SetText(TextFormat::Format(LocMan::Get("UI_MSG_FAILED_TO_CHANGE_NAME"), {name}));
    label->gameObject().SetActive(true);
  }
}

engine::Routine UIRemotePlayerPopupMenu::ShowOK() {
  if (ui::UILabel* label = lblError.Get()) label->gameObject().SetActive(false);
  if (engine::GameObject* mark = okMark.Get()) mark->SetActive(true);
  co_await engine::WaitForSeconds(0.4f);
  gameObject().SetActive(false);
}
