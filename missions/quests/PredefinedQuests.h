/*
 * Groups fixed quest ids and titles with three reward presets, which are reached through static
 * getters returning shared constant objects.
 */
#pragma once

#include "core/player/Reward.h"

#include <string_view>

// Fixed quest ids, titles and rewards of the first missions.
class PredefinedQuests {
 public:
  static constexpr std::string_view QUESTS_TUT = "tutorial_0";
  // Ends in an underscore without a number, so QuestInfo::GetQuestNumber gives -1 until digits are
  // appended.
  static constexpr std::string_view QUESTS_TUT_2 = "tutorial_";
  static constexpr std::string_view QUESTS_MAIN = "main_";
  static constexpr std::string_view STR_MISSION = "MISSION ";
  static constexpr std::string_view STR_TUTORIAL = "TUTORIAL MISSION";
  static constexpr std::string_view STR_TUTORIAL_2 = "MISSION ";

  int cnt = 0;

  class Rewards {
   public:
    Rewards() = delete;
    static const Reward& EASY_REWARD();
    static const Reward& MEDIUM_REWARD();
    static const Reward& HARD_REWARD();
  };
};

// Reward presets.
class PredefinedRewards {};
