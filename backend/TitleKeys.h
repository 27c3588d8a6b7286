#pragma once

#include "backend/SpawnAction.h"
#include "engine/Obscured.h"
#include "core/player/PlayerScoreItem.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The title-data keys and the values parsed from them at login; everything else is read
// later from the cache (CloudManager::GetTitleDataCached).
class TitleKeys {
 public:
  TitleKeys() = delete;

  static constexpr std::string_view CASH = "cash";
  static constexpr std::string_view GOLD = "gold";
  static constexpr std::string_view HEALTH = "health";
  static constexpr std::string_view ACHIVS = "achivs";
  static constexpr std::string_view VERSION = "cur_ver";
  static constexpr std::string_view DAILY_REW = "daily_rew";
  static constexpr std::string_view AI_DATA = "aidat";
  static constexpr std::string_view ACTION_REW = "action_rew";
  static constexpr std::string_view AD_CHANCE = "ad_show_chance";
  static constexpr std::string_view AD_TIME = "ad_show_time";
  static constexpr std::string_view MAX_ENEMIES = "max_enemies";
  static constexpr std::string_view SINGLE_SCORE_TABLE = "single_scores";
  static constexpr std::string_view MULTI_SCORE_TABLE = "multi_scores";
  static constexpr std::string_view QUEST_REWARDS_LOWER = "quest_rewards_lower";
  static constexpr std::string_view QUEST_REWARDS_UPPER = "quest_rewards_upper";
  static constexpr std::string_view LVL_DATA = "lvl_up_data";
  static constexpr std::string_view INVENTORY_NEW = "inventory_new";
  static constexpr std::string_view CUSTOMIZATION = "customization";
  static constexpr std::string_view EXPIRABLE_DIV = "expirable_divider";
  static constexpr std::string_view LAST_REGION_CONNECT = "region_connect";
  static constexpr std::string_view LEVEL_UP_GOLD = "level_up_gold";
  static constexpr std::string_view LEVEL_UP_CASH = "level_up_cash";
  static constexpr std::string_view HEADSHOT_BOOST = "headshot_boost";
  static constexpr std::string_view BARELL_HP = "barell_hp";
  static constexpr std::string_view MATCH_USE_SKILL = "match_use_skill";
  static constexpr std::string_view COUNTDOWN_ITEM = "countdown_item";
  static constexpr std::string_view AMMO_ADD = "ammo_add";
  static constexpr std::string_view MAX_BOSSES_MULTI = "max_boss_multi";
  static constexpr std::string_view BOSS_TIME_MULTI = "boss_time_multi";
  static constexpr std::string_view ROUND_DURATION = "round_duration_minutes";
  static constexpr std::string_view DIFF_TO_ENEMY = "diff_to_enemy";
  static constexpr std::string_view AI_MULTI_DMG = "ai_multi_dmg";
  // Declared, never requested.
  static constexpr std::string_view RESET = "reset";
  static constexpr std::string_view LEVEL_UP_LOWER = "level_up_lower";
  static constexpr std::string_view LEVEL_UP_UPPER = "level_up_upper";
  static constexpr std::string_view PRIMARY_AD_NETWOK = "primary_ad_network";

  // Every key the login requests, in order.
  static const std::vector<std::string>& RequestedKeys();

  static inline int CachedCash = 0;
  static inline int CachedGold = 0;
  static inline int CachedHP = 0;
  // The achievement list's text (a list of the store's achievement records), checked to be
  // one; the achievements read their records from it.
  static inline std::optional<std::string> CachedAchivs;
  static inline std::optional<std::vector<SpawnAction>> CachedSpawnEnemies;
  static inline engine::ObscuredInt CachedActionReward;
  static inline int AdChance = 0;
  static inline engine::ObscuredInt AdTime;
  static inline int CachedMaxEnemies = 0;
  static inline std::optional<std::vector<PlayerScoreItem>> CachedMultiScores;
  static inline int ExpirableDivider = 0;
  static inline std::string ConnectRegion;
  static inline float CachedHeadshotBoost = 0;
  static inline float CachedBarrelHP = 0;
  static inline engine::ObscuredBool MatchUseSkill;
  static inline int CachedCountdown = 0;
  static inline int CachedAmmoAdd = 0;
  static inline int CachedMaxBossesMulti = 0;
  static inline int CachedBossTimeMulti = 0;
  static inline engine::ObscuredInt RoundDuration;
  static inline std::optional<std::map<Difficulty, EnemyRange>> EnemyNumbers;
  static inline std::optional<std::vector<AILevelData>> CachedAIMultiData;
  static inline std::string PrimaryAdNetwork;

  // Parses the map's values into the fields above, in the fixed order. Numbers are read in
  // the invariant culture, as the operators write them, whatever the device's culture. True
  // when the values every reader needs are there: health, cash and gold of at least 1, and the
  // enemy numbers, achievements, score table and enemy list. Values that are absent or do not
  // read leave their field empty or 0 (each reader has a fallback).
  static bool Parse(const std::map<std::string, std::string>& titleData);

  // Forgets every parsed value (tests).
  static void ResetForTests();
};
