#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "missions/quests/QuestInfo.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}
namespace ui {
class TweenAlpha;
class UILabel;
class UISprite;
class UITexture;
}  // namespace ui
class WeaponInfo;

// The briefing window of a selected quest: title, story, difficulty, map picture, rewards and
// the recommended weapon, with the play button that hands the quest's map to the loading screen.
class UIPreBattlePanel : public engine::Component {
 public:
  engine::Ref<ui::UILabel> lblBrief;
  engine::Ref<ui::UILabel> lblMissionTitle;
  engine::Ref<ui::UILabel> lblMissionDesc;
  engine::Ref<ui::UILabel> lblDifficulty;
  engine::Ref<ui::UILabel> lblRewardCash;
  engine::Ref<ui::UILabel> lblRewardGold;
  engine::Ref<ui::UILabel> lblRewardXP;
  engine::Ref<ui::UILabel> lblWeaponName;
  engine::Ref<ui::UISprite> lblWeaponIcon;
  engine::Ref<ui::UITexture> texMissionIcon;
  engine::Ref<ui::TweenAlpha> tweenAlpha;
  engine::Ref<engine::GameObject> fightBtn;
  std::optional<QuestInfo> questInfo;
  std::shared_ptr<WeaponInfo> recWeapon;
  // The picture of the quest's map; empty when the map is not a mission scene.
  std::string iconName;

  void SetMissionWindow(const QuestInfo& quest);
  // Starts the mission once: the play button hides itself. A quest whose map is not a mission
  // scene is refused (logged) and nothing loads.
  void Play();
  // Opens the store on the recommended weapon.
  void View();
  void Close();

  const engine::MessageTable* Messages() const override;
  void OnEnable() override;
  // The back key closes the window.
  void LateUpdate() override;

 private:
  void ShowReward(ui::UILabel* label, int amount);
  void StartLoading();

  bool hiddenForMap_ = false;
};
