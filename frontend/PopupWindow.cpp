#include "frontend/PopupWindow.h"

#include "core/SoundManagerWrapper.h"
#include "engine/GameObject.h"
#include "frontend/PopupButton.h"
#include "ui/TweenAlpha.h"
#include "ui/UILabel.h"

void PopupWindow::SetParent(engine::GameObject& parent) {
  for (PopupButton* button : parent.GetComponentsInChildren<PopupButton>(true)) button->InitButton(*this);
}

void PopupWindow::SetTexts(const std::string& message, const std::string& title) {
  if (ui::UILabel* label = lblTitle.Get()) label->SetText(title);
  if (ui::UILabel* label = lblMessage.Get()) label->SetText(message);
}

void PopupWindow::ShowPopupNotice(::PopupType kind, const std::string& message, const std::string& title,
                                  bool showOK) {
  PopupType = kind;
  // The OK rule of the buttons reads it.
  ShowBtnOK = showOK;
  SetParent(gameObject());
  if (kind == ::PopupType::LVL_REQUIRED || kind == ::PopupType::NOTICE || kind == ::PopupType::OUTDATED_VERSION)
    SetTexts(message, title);
}

void PopupWindow::ShowPopupConnectionNotice(::PopupType kind, const std::string& message, const std::string& title,
                                            bool exitGame, std::function<void()> retry) {
  PopupType = kind;
  SetTexts(message, title);
  ExitGameFromRetry = exitGame;
  RetryAction = std::move(retry);
  SetParent(gameObject());
}

void PopupWindow::Close() {
  SoundManagerWrapper::PlayClickSound();
  gameObject().SetActive(false);
}

void PopupWindow::OnEnable() {
  if (!tweenAlpha) tweenAlpha = GetComponent<ui::TweenAlpha>();
  if (ui::TweenAlpha* tween = tweenAlpha.Get()) {
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}
