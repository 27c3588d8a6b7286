#pragma once

#include "core/widgets/UIRankStars.h"

#include <string>

// A list of statistic rows built like a star row, growing downward in steps of 40 units. Rows
// are shown and hidden one by one.
class UIStats : public UIRankStars {
 public:
  engine::Vector3 GetNewPosition() override;
  void HideAll() override {}

  void SetStatActive(int index, bool shown);
  void SetStat(int index, const std::string& statName, float value, const std::string& text);
  // The gain, shown after a "+".
  void SetStat(int index, const std::string& gainText);

 private:
  engine::GameObject* Row(int index);
};
