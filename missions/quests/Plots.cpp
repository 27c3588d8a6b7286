/*
 * Picks and localises the story text of a quest. A scene or quest kind is looked up in a table
 * built on first use, RandomOf draws one key from the list found, and LocMan turns that key into
 * text at the time of the call. A lookup that finds no keys logs a warning and returns an empty
 * string.
 */
#include "missions/quests/Plots.h"

#include "core/Helpers.h"
#include "core/text/LocMan.h"
#include "engine/Log.h"

const std::vector<std::pair<std::string_view, std::vector<std::string_view>>>& Plots::SCENES_TO_PLOTS() {
  static const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> table = {
      {"City_1_Day", {PROTECT_FOOD, CITY_DEFEND_ALL_SIDES, CITY_CLEAR}},
      {"Military_1", {PROTECT_FOOD, CITY_DEFEND_ALL_SIDES, CITY_CLEAR}},
      {"Hangars_1", {CITY_DEFEND_ALL_SIDES}},
      {"Hospital_1", {COLLECT_SUPPLIES, HOSPITAL}},
      {"Motel_1", {CITY_DEFEND_ALL_SIDES}},
      {"Trailer_Park_1", {CITY_DEFEND_ALL_SIDES}},
  };
  return table;
}

const std::vector<std::pair<QuestType, std::vector<std::string_view>>>& Plots::QUEST_TO_PLOTS() {
  static const std::vector<std::pair<QuestType, std::vector<std::string_view>>> table = {
      {QuestType::COLLECT, {COLLECT_SUPPLIES}},
  };
  return table;
}

// The list must not be empty: with no keys the upper bound would be -1 and there would be nothing
// to index, so both callers test for that first.
std::string Plots::RandomOf(std::span<const std::string_view> keys) {
  return LocMan::Get(keys[static_cast<std::size_t>(Helpers::RandomRange(0, static_cast<int>(keys.size()) - 1))]);
}

std::string Plots::GetLocalizedRandomPlotByScene(std::string_view scene) {
  for (const auto& [name, keys] : SCENES_TO_PLOTS())
    if (name == scene && !keys.empty()) return RandomOf(keys);
  engine::Log::Warning("Plots: no story texts for the scene \"" + std::string(scene) + "\"");
  return {};
}

std::string Plots::GetLocalizedRandomPlotByQuestType(QuestType type) {
  for (const auto& [kind, keys] : QUEST_TO_PLOTS())
    if (kind == type && !keys.empty()) return RandomOf(keys);
  engine::Log::Warning("Plots: no story texts for the quest type " + std::to_string(static_cast<int>(type)));
  return {};
}

std::vector<std::string> Plots::GetAllPlots() { return LocMan::GetRangeByPrefix(PLOT_KEY_PREFIX); }
