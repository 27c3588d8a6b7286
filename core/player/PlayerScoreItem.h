#pragma once

#include "engine/Obscured.h"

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

  // The record's type name in the save store's JSON, registered once.
  static void RegisterJson();
};
