#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "store/Achievement.h"

#include <optional>
#include <vector>

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui
class UIAchievementsPanel;

// One card of the achievements or daily-challenge panel: title with progress, description,
// the current tier's reward, the tier stars and the claim button.
class UIAchievementItem : public engine::Component {
 public:
  enum class PanelView { IN_PROGRESS = 0, COMPLETED = 1, COLLECT_REWARD = 2 };

  Achievements::Achievement Achievement;
  engine::Ref<UIAchievementsPanel> parent;
  engine::Ref<ui::UISprite> sprAchievIcon;
  engine::Ref<ui::UILabel> lblAchievTitle;
  engine::Ref<ui::UILabel> lblDescription;
  engine::Ref<ui::UISprite> sprProgress;
  engine::Ref<engine::GameObject> sprRewardCash;
  engine::Ref<engine::GameObject> sprRewardGold;
  engine::Ref<ui::UILabel> lblRewardCash;
  engine::Ref<ui::UILabel> lblRewardGold;
  engine::Ref<engine::GameObject> btnClaimReward;
  engine::Ref<ui::UILabel> lblBtnClaimReward;
  engine::Ref<engine::GameObject> lblCompleted;
  engine::Ref<ui::UISprite> sprStar;
  std::optional<std::vector<engine::Ref<ui::UISprite>>> stars;
  // Local position of the last star placed.
  engine::Vector3 lastpos{0, 0, 0};

  PanelView View() const { return view_; }

  void Init(UIAchievementsPanel& panel, const Achievements::Achievement& achievement);
  void SetItem(const Achievements::Achievement& achievement, bool challenge);
  void CollectReward();

 private:
  void BuildStars(int tiers);
  void ColourStars(Achievements::Achievement& achievement);
  PanelView view_ = PanelView::IN_PROGRESS;
};
