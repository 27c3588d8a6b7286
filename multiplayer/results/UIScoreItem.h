#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace ui {
class TweenAlpha;
class UILabel;
class UISprite;
}  // namespace ui
class UITweenNumber;

// One row of the player's own match results: the event's name and icon, and its count,
// experience and cash counted up.
class UIScoreItem : public engine::Component {
 public:
  engine::Ref<ui::UILabel> lblName;
  engine::Ref<UITweenNumber> lblValue, lblScore, lblCash;
  engine::Ref<ui::UISprite> sprIcon;
  engine::Ref<ui::TweenAlpha> alpha;

  void SetItem(const std::string& name, const std::string& icon, int value, int score, int cash);
};
