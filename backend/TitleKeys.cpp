/*
 * Turns the title data received at login into typed static fields. Parse looks up each key through
 * small helpers that yield 0, false or an empty optional when the value is absent or does not
 * read, so one bad entry does not stop the rest. Its return value tells whether the required
 * fields are usable. The fields are shared by the whole process and overwritten by the next Parse;
 * ResetForTests clears them and is registered with the engine's global state.
 */
#include "backend/TitleKeys.h"

#include "core/save/SaveManager.h"
#include "core/save/TypedJson.h"
#include "engine/Culture.h"
#include "engine/GlobalState.h"
#include "engine/Log.h"

#include <algorithm>
#include <cctype>

namespace {

using Map = std::map<std::string, std::string>;

// The view points into the map's own string, so it is valid only while that entry lives unchanged.
// An empty value is still found, unlike a missing key.
std::optional<std::string_view> Find(const Map& map, std::string_view key) {
  const auto it = map.find(std::string(key));
  if (it == map.end()) return std::nullopt;
  return std::string_view(it->second);
}

void MissingNumber(std::string_view key) {
  engine::Log::Warning("CacheTitleData: title key " + std::string(key) + " is missing or not a number");
}

// Missing and unreadable values both log a warning and give 0, so callers can't tell them from a
// real 0.
int Int(const Map& map, std::string_view key) {
  const auto text = Find(map, key);
  const auto value = text ? engine::Culture::Invariant().ParseInt(*text) : std::nullopt;
  if (!value) MissingNumber(key);
  return value.value_or(0);
}

float Float(const Map& map, std::string_view key) {
  const auto text = Find(map, key);
  const auto value = text ? engine::Culture::Invariant().ParseFloat(*text) : std::nullopt;
  if (!value) MissingNumber(key);
  return value.value_or(0.0f);
}

// Only "true" counts, in any letter case and with blanks or tabs around it: " True " is true, "1"
// is false. A missing key is false without a warning.
bool Flag(const Map& map, std::string_view key) {
  std::string text(Find(map, key).value_or(""));
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto first = text.find_first_not_of(" \t");
  const auto last = text.find_last_not_of(" \t");
  return first != std::string::npos && text.substr(first, last - first + 1) == "true";
}

// A value of another type than expected counts as missing.
template <class T>
std::optional<T> Record(const Map& map, std::string_view key) {
  const auto text = Find(map, key);
  if (!text) return std::nullopt;
  return SaveManager::Deserialize<T>(*text);
}

// The achievement records belong to the store, which reads them from this text; here the text
// only has to be a list of records that each carry a text ID.
std::optional<std::string> AchievementList(const Map& map, std::string_view key) {
  const auto text = Find(map, key);
  if (!text) return std::nullopt;
  // With exceptions off, broken text gives a discarded value, which is neither object nor array
  // and so fails the array check below.
  const TypedJson::Json json = TypedJson::Json::parse(*text, nullptr, false);
  const TypedJson::Json* values = &json;
  // A typed list arrives wrapped in an object with a type tag and its values; a bare array is
  // accepted as well.
  if (json.is_object()) {
    const auto type = json.find(TypedJson::TYPE);
    const auto list = json.find(TypedJson::VALUES);
    if (type == json.end() || !type->is_string() || !type->get<std::string>().starts_with("List[[") ||
        list == json.end())
      return std::nullopt;
    values = &*list;
  }
  if (!values->is_array()) return std::nullopt;
  // An empty list passes, as no element fails the check.
  for (const auto& element : *values) {
    const auto id = element.is_object() ? element.find("ID") : element.end();
    if (!element.is_object() || id == element.end() || !id->is_string()) return std::nullopt;
  }
  return std::string(*text);
}

}  // namespace

// A key that Parse reads belongs in this list too, or the login never requests it.
const std::vector<std::string>& TitleKeys::RequestedKeys() {
  static const std::vector<std::string> keys = {
      std::string(CASH),          std::string(GOLD),           std::string(HEALTH),
      std::string(ACHIVS),        std::string(VERSION),        std::string(DAILY_REW),
      std::string(AI_DATA),       std::string(ACTION_REW),     std::string(AD_CHANCE),
      std::string(AD_TIME),       std::string(MAX_ENEMIES),    std::string(SINGLE_SCORE_TABLE),
      std::string(MULTI_SCORE_TABLE), std::string(QUEST_REWARDS_LOWER), std::string(QUEST_REWARDS_UPPER),
      std::string(LVL_DATA),      std::string(INVENTORY_NEW),  std::string(CUSTOMIZATION),
      std::string(EXPIRABLE_DIV), std::string(LAST_REGION_CONNECT), std::string(LEVEL_UP_GOLD),
      std::string(LEVEL_UP_CASH), std::string(HEADSHOT_BOOST), std::string(BARELL_HP),
      std::string(MATCH_USE_SKILL), std::string(COUNTDOWN_ITEM), std::string(AMMO_ADD),
      std::string(MAX_BOSSES_MULTI), std::string(BOSS_TIME_MULTI), std::string(ROUND_DURATION),
      std::string(DIFF_TO_ENEMY), std::string(AI_MULTI_DMG),
  };
  return keys;
}

bool TitleKeys::Parse(const std::map<std::string, std::string>& map) {
  // Registration comes first, since the Record calls below read these types.
  SpawnAction::RegisterJson();
  PlayerScoreItem::RegisterJson();

  CachedSpawnEnemies = Record<std::vector<SpawnAction>>(map, AI_DATA);
  CachedMultiScores = Record<std::vector<PlayerScoreItem>>(map, MULTI_SCORE_TABLE);
  CachedAchivs = AchievementList(map, ACHIVS);
  // Cleared first because it is assigned only on full success; otherwise values from an earlier
  // Parse would survive. One unknown name drops the whole table: "EASY" beside "BOSS" leaves
  // EnemyNumbers empty.
  EnemyNumbers.reset();
  if (const auto ranges = Record<TypedJson::StringMap<EnemyRange>>(map, DIFF_TO_ENEMY)) {
    std::map<Difficulty, EnemyRange> byDifficulty;
    bool known = true;
    for (const auto& [name, range] : *ranges) {
      const auto difficulty = ParseDifficulty(name);
      if (!difficulty) {
        known = false;
        break;
      }
      byDifficulty[*difficulty] = range;
    }
    if (known) EnemyNumbers = std::move(byDifficulty);
  }
  CachedAIMultiData = Record<std::vector<AILevelData>>(map, AI_MULTI_DMG);

  CachedMaxEnemies = Int(map, MAX_ENEMIES);
  CachedHeadshotBoost = Float(map, HEADSHOT_BOOST);
  ExpirableDivider = Int(map, EXPIRABLE_DIV);
  CachedBarrelHP = Float(map, BARELL_HP);
  CachedHP = Int(map, HEALTH);
  CachedCash = Int(map, CASH);
  CachedGold = Int(map, GOLD);
  CachedCountdown = Int(map, COUNTDOWN_ITEM);
  CachedMaxBossesMulti = Int(map, MAX_BOSSES_MULTI);
  AdChance = Int(map, AD_CHANCE);
  AdTime = Int(map, AD_TIME);
  CachedBossTimeMulti = Int(map, BOSS_TIME_MULTI);
  RoundDuration = Int(map, ROUND_DURATION);
  CachedAmmoAdd = Int(map, AMMO_ADD);
  MatchUseSkill = Flag(map, MATCH_USE_SKILL);
  ConnectRegion = std::string(Find(map, LAST_REGION_CONNECT).value_or(""));
  CachedActionReward = Int(map, ACTION_REW);

  // Int gives 0 for a missing number, so the tests for at least 1 catch that too.
  // CachedAIMultiData and the other numbers are not required. The fields stay assigned even when
  // this is false.
  return CachedHP >= 1 && CachedCash >= 1 && CachedGold >= 1 && EnemyNumbers && CachedAchivs && CachedMultiScores &&
         CachedSpawnEnemies;
}

void TitleKeys::ResetForTests() {
  CachedCash = CachedGold = CachedHP = 0;
  CachedAchivs.reset();
  CachedSpawnEnemies.reset();
  CachedActionReward = 0;
  AdChance = 0;
  AdTime = 0;
  CachedMaxEnemies = 0;
  CachedMultiScores.reset();
  ExpirableDivider = 0;
  ConnectRegion.clear();
  CachedHeadshotBoost = CachedBarrelHP = 0;
  MatchUseSkill = false;
  CachedCountdown = CachedAmmoAdd = CachedMaxBossesMulti = CachedBossTimeMulti = 0;
  RoundDuration = 0;
  EnemyNumbers.reset();
  CachedAIMultiData.reset();
}

namespace {
// Registered while static objects are initialised; the constant exists only for that side effect.
[[maybe_unused]] const bool kReset = engine::GlobalState::Register("title keys", [] { TitleKeys::ResetForTests(); });
}  // namespace
