#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "frontend/PopupType.h"

#include <string_view>

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

// The popup that asks the player to share the game or like its social page.
class UIFBSharer : public engine::Component {
 public:
  // Settings: the share dialog's address, the game's id at the social network, its store page.
  static constexpr std::string_view SHARE_DIALOG_SETTING = "share_dialog_url";
  static constexpr std::string_view SHARE_APP_ID_SETTING = "share_app_id";
  static constexpr std::string_view STORE_PAGE_SETTING = "gp_app_url";
  static constexpr float HIDE_DELAY = 0.5f;

  PopupType CurrentPopup = PopupType::FB_SHARE;
  engine::Ref<ui::UILabel> lblTitle;
  engine::Ref<ui::UILabel> lblMessage;
  engine::Ref<ui::UILabel> lblBtnPositive;
  engine::Ref<ui::UILabel> lblBtnLater;
  engine::Ref<ui::UISprite> sprIconShare;
  engine::Ref<ui::UISprite> sprIconLike;

  void OnEnable() override;
  void DoSocialAction();
  void Later();

  const engine::MessageTable* Messages() const override;

 private:
  void Hide();
};
