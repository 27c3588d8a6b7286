#pragma once

#include "engine/Math.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

// The ping icon and label: every 2 s the round trip to the room service in its colour, and the
// disconnect handling while the connection is lost. In the first scene it has the backend
// client check the internet connection instead.
class UIConnectionIndicator : public engine::Component {
 public:
  engine::Ref<ui::UISprite> sprConnIcon;
  engine::Ref<ui::UILabel> lblPing;
  bool update = false;

  static engine::Color GetPingColor(int ping);

  void Init();
  void StartUpdate();
  void StopUpdate();
  engine::Routine UpdateConnection();
  // One check of the routine.
  void Check();

  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::RoutineHandle routine_;
};
