#pragma once

#include "core/GameType.h"
#include "core/widgets/UIBaseStore.h"
#include "engine/Ref.h"

#include <optional>
#include <vector>

namespace ui {
class UILabel;
}
namespace engine {
class Transform;
}
namespace Achievements {
class AchievementManager;
}
class UIAchievementItem;
class UITabManager;

// The achievements screen of one game type, or (IsChallengePanel) today's daily challenges;
// completed tiers' rewards are collected here one at a time.
class UIAchievementsPanel : public UIBaseStore {
 public:
  bool IsChallengePanel = false;
  engine::Ref<ui::UILabel> lblCompleted;
  std::optional<std::vector<engine::Ref<UIAchievementItem>>> scrollViewItems;
  engine::Ref<UITabManager> tabs;

  void ShowView(::GameType gameType);
  void RefreshAchievements();
  void Clear();
  void CollectReward(UIAchievementItem* sender, engine::Transform* anchor);

  void OnEnable() override;

 private:
  void Fill(::GameType gameType);
  void UpdateHeader();
  static Achievements::AchievementManager* Manager();
};
