#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <utility>
#include <vector>

namespace ui {
class UILabel;
class UISprite;
class UITexture;
}  // namespace ui

enum class ChooserType { Map = 0, GameMode = 1 };

// A left-right picker of the create view: the maps or the modes.
class UIChooser : public engine::Component {
 public:
  ChooserType Type = ChooserType::Map;
  // Key and value in insertion order.
  std::vector<std::pair<std::string, std::string>> items;
  int SelectedIndex = 0;
  std::pair<std::string, std::string> SelectedItem;
  engine::Ref<ui::UILabel> lblItemName;
  engine::Ref<ui::UISprite> sprItemIcon;
  engine::Ref<ui::UITexture> texItem;

  // Keeps the index, so a picker filled again steps one entry to the left.
  void SetItems(std::vector<std::pair<std::string, std::string>> table);
  void MoveLeft();
  void MoveRight();
  void SetSelected();
  const engine::MessageTable* Messages() const override;
};
