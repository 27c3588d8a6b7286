#pragma once

#include "missions/quests/QuestType.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The story texts a generated quest shows as its description: string-table keys by map scene
// and by quest kind.
class Plots {
 public:
  Plots() = delete;

  static constexpr std::string_view PLOT_KEY_PREFIX = "PLOT_";
  static constexpr std::string_view PROTECT_FOOD = "PLOT_PROTECT_FOOD";
  static constexpr std::string_view GUARD_ENTRANCE_BUNKER = "PLOT_GUARD_ENTRANCE_BUNKER";
  static constexpr std::string_view GUARD_ENTRANCE_BUNKER_2 = "PLOT_GUARD_ENTRANCE_BUNKER_2";
  static constexpr std::string_view CITY_DEFEND_ALL_SIDES = "PLOT_CITY_DEFEND_ALL_SIDES";
  static constexpr std::string_view COLLECT_SUPPLIES = "PLOT_COLLECT_SUPPLIES";
  static constexpr std::string_view CITY_CLEAR = "PLOT_CITY_CLEAR";
  static constexpr std::string_view HOSPITAL = "PLOT_HOSPITAL";

  // Scene -> its story keys, in order.
  static const std::vector<std::pair<std::string_view, std::vector<std::string_view>>>& SCENES_TO_PLOTS();
  // Quest kind -> its story keys.
  static const std::vector<std::pair<QuestType, std::vector<std::string_view>>>& QUEST_TO_PLOTS();

  // One key of the scene's (or kind's) list, drawn with equal chances, as its localised text.
  // A scene or kind without a list gives the empty text (logged).
  static std::string GetLocalizedRandomPlotByScene(std::string_view scene);
  static std::string GetLocalizedRandomPlotByQuestType(QuestType type);
  // Every localised text whose key starts with "PLOT_".
  static std::vector<std::string> GetAllPlots();

 private:
  static std::string RandomOf(std::span<const std::string_view> keys);
};
