#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

#include <string>

// The level and experience display of the menu header and the player card.
class UIRank : public engine::Component {
 public:
  engine::Ref<ui::UILabel> lblXP;
  engine::Ref<ui::UILabel> lblPlayerName;
  engine::Ref<ui::UILabel> lblLVL;
  engine::Ref<ui::UISprite> sprPrg;  // the experience bar

  void SetRank(int level, int experience, int nextLevelExperience, const std::string& playerName);
  void SetPlayerName(const std::string& playerName);
};
