#pragma once

#include "engine/Obscured.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One score event: a row of a player's score table, or an entry of the event table from title
// data that says what one event is worth.
class PlayerScoreItem {
 public:
  enum class ScoreItem {
    HEADSHOT = 0,
    ZOMBIE_KILL = 1,
    ASSIST = 2,
    ENEMY_KILL = 3,
    MELEE_KILL = 4,
    BOSS_DAMAGE = 5,
    BOSS_KILL = 6,
    BARRELL_KILL = 7,
  };

  ScoreItem Type = ScoreItem::HEADSHOT;
  engine::ObscuredInt ItemValue;
  engine::ObscuredInt ScoreXP;
  engine::ObscuredInt CashReward;

  // Per kind: the pop-up title key, the results-row key and the icon sprite.
  static const std::map<ScoreItem, std::string>& SCORE_TITLE_LOCALE();
  static const std::map<ScoreItem, std::string>& SCORE_TOTALS_LOCALE();
  static const std::map<ScoreItem, std::string>& SCORE_ICONS();

  PlayerScoreItem() = default;
  explicit PlayerScoreItem(ScoreItem type) : Type(type) {}

  // One more event of this row's kind: the count rises by one; the other's experience and cash
  // are added, each moved by Randomize.
  void AddItem(const PlayerScoreItem& other);
  // The value moved by a random -4..4; never below 0, so an event is never worth a loss.
  static int Randomize(int value);

  static int GetTotalScore(const std::vector<PlayerScoreItem>& list);
  static int GetTotalCash(const std::vector<PlayerScoreItem>& list);
  // Kills of zombies, enemies and bosses.
  static int GetTotalKills(const std::vector<PlayerScoreItem>& list);
  static std::vector<PlayerScoreItem> GetDefaultZombieGameTable();
  static std::vector<PlayerScoreItem> GetDefaultNonZombieGameTable();

  // The event table from title data, read through a source the start-up sets.
  using TableSource = std::function<std::vector<PlayerScoreItem>()>;
  static void SetScoreTableSource(TableSource source);
  static std::optional<PlayerScoreItem> GetScoreItemByType(ScoreItem type);
  // The same entry counted as one event.
  static std::optional<PlayerScoreItem> GetScoreItemIncrement(ScoreItem type);

  // The record's type name in the save store's JSON, registered once.
  static void RegisterJson();
};
