#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UIWidget.h"

#include <string>
#include <vector>

// One statistic row: name, value bar and text, upgrade gain, and a highlight that starts pulsing
// 3 s after the row is enabled.
class UIStatItem : public engine::Component {
 public:
  engine::Ref<ui::UILabel> lblWeapStat;
  engine::Ref<ui::UISprite> sprPrg;
  engine::Ref<ui::UISprite> sprPrgUpg;
  engine::Ref<ui::UILabel> lblStatDesc;
  engine::Ref<ui::UILabel> lblStatUpg;
  std::vector<engine::Ref<ui::UIWidget>> alphas;
  float min = 0.0f;
  float max = 1.0f;
  float rate = 2.5f;  // radians per second
  bool tween = false;

  // value in [0, 1] fills the bar.
  void SetStat(const std::string& statName, float value, const std::string& text);
  void SetStat(const std::string& gainText);
  void PlayTween();
  void StopResetTween();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  engine::Routine StartPulse();
  engine::RoutineHandle pending_;
};
