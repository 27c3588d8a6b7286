#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <optional>
#include <string>
#include <string_view>

namespace ui {
class UIButton;
class UILabel;
class UISprite;
}  // namespace ui
class UITabManager;

// One tab of a tab bar, identified by its object's name: the name decides what the tab opens.
class UITab : public engine::Component {
 public:
  static constexpr std::string_view BG = "Background";
  static constexpr std::string_view BG2 = "Background/Sprite 2";

  engine::Ref<ui::UISprite> bg;
  engine::Ref<ui::UILabel> lbl;
  engine::Ref<ui::UIButton> btn;
  engine::Ref<UITabManager> parent;
  bool IsActive = false;
  std::optional<std::string> origText;
  // Scene settings.
  bool isCountryTab = false;
  engine::Ref<ui::UISprite> countryFlag;
  int RegionTab = 0;

  // Called by the bar when it gathers the tab.
  void InitTab();
  void OnClick();
  void Activate();
  void ActivateWithoutExecute();
  void Deactivate();
  void SetText(const std::string& text);
  void AppendTextToTab(const std::string& text);
  void SetCountryFlag(const std::string& spriteName);

  const engine::MessageTable* Messages() const override;

 private:
  void SetColor(bool active);
  void ExecuteAction();
};
