/*
 * Declares the leaderboard panel, which holds the paging state and the rows on screen; rows come
 * from Refresh, and the message table exposes the four navigation methods by name.
 */
#pragma once

#include "core/widgets/UIBaseStore.h"
#include "engine/Ref.h"
#include "services/cloud/CloudTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui
class UILeaderboardItem;

// The leaderboard panel: one page of 25 rows of the global, country or friends board.
class UILeaderboard : public UIBaseStore {
 public:
  // The numeric values matter: Type is cast to int when a board is requested from
  // LeaderboardManager.
  enum class LeaderboardType { Global = 0, Country = 1, Friends = 2, Tournament = 3 };

  engine::Ref<ui::UISprite> sprCountry;
  engine::Ref<ui::UILabel> lblTitle;
  engine::Ref<ui::UISprite> icon;
  engine::Ref<ui::UILabel> lblWait;
  engine::Ref<ui::UILabel> lblExpire;
  bool IsTournament = false;
  std::vector<engine::Ref<UILeaderboardItem>> leaderBoardItems;
  // Zero-based offset of the page, moved in steps of LeaderboardManager::MAX_RESULTS.
  int CurrentPos = 0;
  bool ShowMyPos = false;
  LeaderboardType Type = LeaderboardType::Global;
  // The registered template rows are built from.
  std::string rowTemplate;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void ShowNext();
  void ShowPrevious();
  void ShowFirst();
  void ShowMine();
  void Refresh(const std::optional<std::vector<services::LeaderboardEntry>>& entries);
  void SetTitle();
  void SetEmpty();
  void Clear();
  UILeaderboardItem* CreateItem();

  const engine::MessageTable* Messages() const override;
};
