/*
 * Declares a leaderboard row whose two SetLeaderboardItem overloads fill different sets of labels,
 * chosen by the argument types.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <cstdint>
#include <string>

namespace ui {
class UILabel;
class UISprite;
class UITexture;
}  // namespace ui

// One row of a leaderboard page.
class UILeaderboardItem : public engine::Component {
 public:
  engine::Ref<ui::UILabel> lblRank;
  engine::Ref<ui::UILabel> lblPlayerName;
  engine::Ref<ui::UILabel> lblLVL;
  engine::Ref<ui::UILabel> lblScore;
  engine::Ref<ui::UILabel> lblEarnings;
  engine::Ref<ui::UITexture> texCountry;
  engine::Ref<ui::UISprite> sprVIP;
  engine::Ref<ui::UISprite> sprBg;
  engine::Ref<ui::UISprite> sprHighlight;
  // Id of the player in this row, passed to the popup menu on a click together with playerName.
  std::string DravekID;
  std::string playerName;

  // A numeric score as fourth argument selects this overload, which also stores the id and name
  // for OnClick.
  void SetLeaderboardItem(const std::string& rank, const std::string& id, const std::string& name, std::int64_t score);
  void SetLeaderboardItem(const std::string& rank, const std::string& name, const std::string& country, bool vip,
                          const std::string& level, const std::string& score, const std::string& earnings);
  void SetHighlight(bool on);
  bool IsHighlighted() const;
  void OnClick();

  const engine::MessageTable* Messages() const override;
};
