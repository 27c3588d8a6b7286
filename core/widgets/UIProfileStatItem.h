#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/UILabel.h"

#include <string>

// A name-and-value row of the player card's statistics.
class UIProfileStatItem : public engine::Component {
 public:
  std::string StatName;
  engine::Ref<ui::UILabel> lblName;
  engine::Ref<ui::UILabel> lblValue;

  void SetStat(const std::string& name, const std::string& value);
};
