#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "missions/map/MapElementType.h"
#include "missions/quests/QuestType.h"

#include <string>

namespace engine {
class ParticleSystem;
}
namespace ui {
class TweenScale;
class UIButton;
class UILabel;
class UISprite;
}  // namespace ui
class UIMap;

// A button of the mission map. The menu assigns it a quest; the button keeps its look (scale
// tween, colours, glow) and hands its clicks to the menu.
class UIMapElement : public engine::Component {
 public:
  static constexpr float BASE_SCALE = 0.6353273f;

  MapElementType ButtonType = MapElementType::QUEST;
  static inline const engine::Color RED = engine::Color::FromBytes(146, 5, 5, 255);
  static inline const engine::Color GREY = engine::Color::FromBytes(58, 58, 58, 255);
  static inline const engine::Color WHITE = engine::Color::FromBytes(255, 255, 255, 255);
  // The quest kind the button stands for; read by the menu.
  QuestType Quest = QuestType::KILL_AMOUNT;
  std::string MissionID;
  engine::Ref<ui::UILabel> titleLbl;
  engine::Ref<ui::UIButton> thisBtn;
  engine::Ref<ui::UISprite> backgroundSprite;
  engine::Ref<engine::ParticleSystem> particle;
  engine::Ref<UIMap> parent;
  engine::Ref<ui::TweenScale> tweenScale;

  // Forgets the quest, finds the tween, the glow and the map, and registers with the map.
  void Init();
  void SetMissionButton(const std::string& id, const std::string& title, const engine::Color& color);
  // The background's colour and the button's normal colour.
  void SetColor(const engine::Color& color);
  void SetParticleColor(const engine::Color& color);
  void ResetOthers();
  void ResetScale();
  void ResetTween();
  void SetParticleEffect(bool /*enabled*/) {}
  void PlayTween() {}
  void OnClick();
  // Without a quest, the menu's initialisation runs again.
  void InitQuests();
  void Aktivierung();
  void Deaktivierung();
  bool IsActive() const;

  const engine::MessageTable* Messages() const override;
  void OnEnable() override;

 private:
  bool initialised_ = false;
};
