#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/UISprite.h"

// One star of a rank row.
class UIRankStarItem : public engine::Component {
 public:
  engine::Ref<ui::UISprite> starEnabled;

  // White when lit, black otherwise.
  void SetStar(bool lit);
};
