/*
 * Declares the player card, a singleton that keeps the statistics of the card being shown so that
 * they can be displayed again for another game type.
 */
#pragma once

#include "core/GameType.h"
#include "core/Singleton.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class TweenAlpha;
class UILabel;
class UISprite;
}  // namespace ui
class UIProfileStatItem;
class UIRank;
class UIStoreItem;
class BaseItem;

// The player card: level and experience, score, country, join date, two favourite weapons and
// ten statistic rows of solo or multiplayer games.
class UIProfilePanel : public Singleton<UIProfilePanel> {
 public:
  using CardData = std::map<std::string, std::string>;
  // Seconds that StopLoading waits before it clears IsLoading.
  static constexpr float LOADING_GUARD = 5.0f;

  bool IsLoading = false;
  // True when the card belongs to the player of this device; together with being in the main menu
  // it makes the name edit button visible.
  bool IsMine = false;
  engine::Ref<engine::GameObject> btnEditName;
  engine::Ref<UIStoreItem> favWeapon1;
  engine::Ref<UIStoreItem> favWeapon2;
  engine::Ref<ui::TweenAlpha> alpha;
  engine::Ref<UIRank> rankModule;
  engine::Ref<ui::UILabel> lblPlayerScore;
  engine::Ref<ui::UILabel> lblJoined;
  engine::Ref<ui::UILabel> lblCountry;
  engine::Ref<ui::UISprite> sprCountry;
  engine::Ref<ui::UISprite> sprVIP;
  engine::Ref<engine::GameObject> container;
  std::vector<engine::Ref<UIProfileStatItem>> items;
  // Parsed from total_stats. Empty when no card is open or its statistics couldn't be read, which
  // is what ShowStats(GameType) checks.
  std::optional<std::map<std::string, std::string>> totals;
  GameType currentType = GameType::LOCAL;

  void Start() override;
  void Update() override;
  void ShowStats(const CardData& cardData, GameType type);
  void ShowStats(GameType type);
  std::optional<std::string> GetKey(const CardData& map, const std::string& key) const;
  static std::shared_ptr<BaseItem> GetWeapon(const std::string& id);
  static std::string Comma(const std::string& text);
  static std::string Localized(std::string_view statistic);
  void ShowEditPopup();
  void Close();
  engine::Routine StopLoading();

  const engine::MessageTable* Messages() const override;
};
