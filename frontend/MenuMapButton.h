#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "frontend/MenuQuest.h"

#include <string>

namespace ui {
class UILabel;
class UISprite;
class UIButton;
}  // namespace ui

// A button of the menu's mission map: carries one solo quest of its type, coloured by the
// quest's difficulty; a click selects the quest (or, without one, builds the map again).
class MenuMapButton : public engine::Component {
 public:
  enum class MapElementType { QUEST = 0, OTHER = 1 };

  MenuQuest::Type Quest = MenuQuest::Type::KILL_AMOUNT;
  MapElementType ButtonType = MapElementType::QUEST;
  std::string MissionID;
  engine::Color WHITE = engine::Color::White();
  // Scene references.
  engine::Ref<ui::UILabel> lblTitle;
  engine::Ref<ui::UISprite> background;
  // The particle colour the map shows around the button (the effect itself is the scene's).
  engine::Color ParticleColor = engine::Color::White();

  void Init();
  void ResetOthers();
  void SetColor(const engine::Color& color);
  void SetParticleColor(const engine::Color& color);
  void SetMissionButton(const std::string& missionID, const std::string& title, const engine::Color& color);
  void OnClick();

  const engine::MessageTable* Messages() const override;

 private:
  engine::Vector3 baseScale_{1, 1, 1};
};
