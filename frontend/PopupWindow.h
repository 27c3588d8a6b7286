#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "frontend/PopupType.h"

#include <functional>
#include <string>

namespace ui {
class UILabel;
class TweenAlpha;
}  // namespace ui

// The component of every popup window object. A fill records the kind and what the window's
// buttons need later, initialises those buttons for the kind and fills the labels.
class PopupWindow : public engine::Component {
 public:
  // Recorded by the fills for the buttons.
  ::PopupType PopupType = ::PopupType::NOTICE;
  bool ShowBtnOK = false;
  bool ExitGameFromRetry = false;
  std::function<void()> RetryAction;

  engine::Ref<ui::UILabel> lblTitle;
  engine::Ref<ui::UILabel> lblMessage;
  // The fade-in; looked up on the window itself when unset.
  engine::Ref<ui::TweenAlpha> tweenAlpha;

  // Initialises every popup button below the given object, inactive ones included, for this window.
  void SetParent(engine::GameObject& parent);

  void ShowPopupNotice(::PopupType kind, const std::string& message, const std::string& title, bool showOK);
  void ShowPopupConnectionNotice(::PopupType kind, const std::string& message, const std::string& title,
                                 bool exitGame, std::function<void()> retry);

  // Plays the click sound and deactivates the window.
  void Close();

  void OnEnable() override;

 private:
  void SetTexts(const std::string& message, const std::string& title);
};
