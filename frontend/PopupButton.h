#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "frontend/PopupType.h"

#include <string>
#include <string_view>

class PopupSlotItem;
class PopupWindow;

// The component on every button of a popup window. Its kind comes from the scene and is set
// again from the window's kind and the button's object name each time the window is filled.
class PopupButton : public engine::Component {
 public:
  static constexpr std::string_view BTN_POSITIVE = "btnPositive";
  static constexpr std::string_view BTN_NEGATIVE = "btnNegative";

  PopupButtonType BtnType = PopupButtonType::OK;
  engine::Ref<PopupWindow> Parent;
  bool IsHint = false;
  std::string Hint;
  engine::Ref<PopupSlotItem> SlotParent;

  void InitButton(PopupWindow& window);
  // The caption of the first label on or below the button, from the kind.
  void InitLocale();
  void OnClick();
  void ClosePopup();

  const engine::MessageTable* Messages() const override;

 private:
  void ClickOK(PopupWindow& window);
  void ClickConfirmExit(PopupWindow& window);
  void ClickBuy(PopupWindow& window);
};
