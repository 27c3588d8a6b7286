/*
 * Answers the "OnClick" message by hiding the help panel, then resumes the mission; with no
 * mission registered the panel still closes.
 */
#include "player/input/UIKeyboardHelp.h"

#include "engine/GameObject.h"
#include "player/manager/MissionSession.h"

const engine::MessageTable* UIKeyboardHelp::Messages() const {
  static const auto table = engine::MessageTable::Of<UIKeyboardHelp>({
      {"OnClick", &UIKeyboardHelp::OnClick},
  });
  return &table;
}

void UIKeyboardHelp::OnClick() {
  gameObject().SetActive(false);
  if (MissionSession* mission = MissionSession::Current()) mission->ResumeGame(false);
}
